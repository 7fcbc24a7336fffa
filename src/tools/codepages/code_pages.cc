// Code-page alias table and the locale look-ups behind codepages (see code_pages.h).
#include "tools/codepages/code_pages.h"

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <langinfo.h>
#include <locale.h>
#include <sstream>

namespace korvane {
namespace {

// Each entry lists the names of one code page, framed and separated by semicolons; the first name is
// the CCSID. Order matters: the first entry that contains the key wins.
constexpr std::string_view kAliasTable[] = {
    ";037;IBM037;CP037;",
    ";500;IBM500;CP500;",
    ";437;IBM437;CP437;ASCII;USASCII;646;",
    ";819;IBM819;CP819;ISO88591;",
    ";850;IBM850;CP850;",
    ";1208;UTF8;UTF-8;CP1208;",
    ";1252;WINDOWS1252;WIN1252;CP1252;",
};

// Codeset names of the C library that stand for a name of the alias table (keyed by search key).
struct CodesetAlias {
  std::string_view key;
  std::string_view table_name;
};
constexpr CodesetAlias kCodesetAliases[] = {
    {";ANSIX3.41968;", "ASCII"},  // the C and POSIX locales
    {";ANSIX3.41986;", "ASCII"},
    {";ISO646US;", "ASCII"},
    {";LATIN1;", "ISO88591"},
};

constexpr const char* kCLocaleCodeset = "ANSI_X3.4-1968";

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

// A shell value: surrounding double or single quotes removed.
std::string Unquote(std::string value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

std::string CodePageSearchKey(std::string_view text) {
  std::string key = ";";
  for (char c : text) {
    if (IsBlank(c) || c == '-' || c == '_') continue;
    key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  key += ';';
  return key;
}

int CodedCharSetIdFromText(std::string_view text) {
  const std::string key = CodePageSearchKey(text);
  if (key == ";;") return 0;
  for (std::string_view entry : kAliasTable) {
    if (entry.find(key) == std::string_view::npos) continue;
    int ccsid = 0;
    for (size_t i = 1; i < entry.size() && entry[i] != ';'; ++i) ccsid = ccsid * 10 + (entry[i] - '0');
    return ccsid;
  }
  return 0;
}

std::string CodePageOfCodeset(std::string_view codeset) {
  const std::string key = CodePageSearchKey(codeset);
  std::string_view name = codeset;
  for (const CodesetAlias& alias : kCodesetAliases) {
    if (alias.key == key) name = alias.table_name;
  }
  const int ccsid = CodedCharSetIdFromText(name);
  return ccsid == 0 ? std::string() : std::to_string(ccsid);
}

std::optional<std::string> LocaleNameFromConfig(std::string_view config_text) {
  // Later assignments of a name win, as in a shell; LC_ALL wins over LC_CTYPE over LANG.
  std::optional<std::string> lc_all, lc_ctype, lang;
  std::istringstream in{std::string(config_text)};
  for (std::string line; std::getline(in, line);) {
    std::string text = Trim(line);
    if (text.empty() || text[0] == '#') continue;
    if (text.rfind("export ", 0) == 0) text = Trim(std::string_view(text).substr(7));
    const size_t eq = text.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = Trim(std::string_view(text).substr(0, eq));
    std::string value = Unquote(Trim(std::string_view(text).substr(eq + 1)));
    if (value.empty()) continue;
    if (name == "LC_ALL") lc_all = value;
    else if (name == "LC_CTYPE") lc_ctype = value;
    else if (name == "LANG") lang = value;
  }
  if (lc_all) return lc_all;
  if (lc_ctype) return lc_ctype;
  return lang;
}

std::string CodesetOfLocale(const std::string& locale_name) {
  if (locale_name.empty() || locale_name == "C" || locale_name == "POSIX") return kCLocaleCodeset;
  if (locale_t loc = newlocale(LC_CTYPE_MASK, locale_name.c_str(), static_cast<locale_t>(nullptr))) {
    std::string codeset = nl_langinfo_l(CODESET, loc);
    freelocale(loc);
    if (!codeset.empty()) return codeset;
  }
  // Not installed: the codeset is the part after the "." ("de_DE.ISO-8859-1"), up to any "@modifier".
  const size_t dot = locale_name.find('.');
  if (dot == std::string::npos) return kCLocaleCodeset;
  std::string codeset = locale_name.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  return codeset.empty() ? kCLocaleCodeset : codeset;
}

std::string SystemDefaultCodesetFrom(const std::vector<std::string>& config_files) {
  for (const std::string& path : config_files) {
    std::ifstream file(path);
    if (!file) continue;
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (std::optional<std::string> name = LocaleNameFromConfig(text)) return CodesetOfLocale(*name);
  }
  return kCLocaleCodeset;
}

std::string SystemDefaultCodeset() {
  return SystemDefaultCodesetFrom({"/etc/default/locale", "/etc/locale.conf"});
}

std::string UserDefaultCodeset() {
  if (std::setlocale(LC_ALL, "") == nullptr) {
    // The environment names a locale that is not installed: read its codeset from the name.
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* name = std::getenv(var);
      if (name != nullptr && *name != '\0') return CodesetOfLocale(name);
    }
    return kCLocaleCodeset;
  }
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && *codeset != '\0' ? codeset : kCLocaleCodeset;
}

std::string SystemDefaultCodePage() { return CodePageOfCodeset(SystemDefaultCodeset()); }
std::string UserDefaultCodePage() { return CodePageOfCodeset(UserDefaultCodeset()); }

}  // namespace korvane
