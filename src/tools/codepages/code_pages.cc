// Code-page alias table and the locale look-ups behind codepages (see code_pages.h).
#include "tools/codepages/code_pages.h"

#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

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

namespace {

std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

LocaleEnvironment ProcessLocaleEnvironment() { return {Env("LC_ALL"), Env("LC_CTYPE"), Env("LANG")}; }

std::string LocaleNameOf(const LocaleEnvironment& env) {
  for (const std::optional<std::string>* setting : {&env.lc_all, &env.lc_ctype, &env.lang}) {
    if (*setting && !(*setting)->empty()) return **setting;
  }
  return "C";
}

std::string DefaultCodePageText(const LocaleEnvironment& env) {
  return CodePageOfCodeset(CodesetOfLocale(LocaleNameOf(env)));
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

std::string SystemDefaultCodePage() { return DefaultCodePageText(ProcessLocaleEnvironment()); }
std::string UserDefaultCodePage() { return CodePageOfCodeset(UserDefaultCodeset()); }

}  // namespace korvane
