// Covered by default_ccsid_test.cc.
#include "harness/mq/default_ccsid.h"

#include <cstdlib>

#include "harness/log/catalogue.h"
#include "tools/codepages/code_pages.h"

namespace korvane {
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

int GetDefaultCodedCharSetId(MCB& mcb, const LocaleEnvironment& env) {
  const std::string text = DefaultCodePageText(env);
  const int ccsid = CodedCharSetIdFromText(text);
  if (ccsid != 0) LogMsg(mcb, 218, text, ccsid);
  return ccsid;
}

int GetDefaultCodedCharSetId(MCB& mcb) { return GetDefaultCodedCharSetId(mcb, ProcessLocaleEnvironment()); }

}  // namespace korvane
