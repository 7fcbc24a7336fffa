// The default LocalCodedCharSetId: the code page of the locale the program runs in.
//
// The locale is the one the environment names (LC_ALL, then LC_CTYPE, then LANG, the first that is
// set and not empty; the C locale when none is). Its codeset is mapped onto the code-page alias table
// of harness's code-page library (tools/codepages): UTF-8 gives 1208, ISO-8859-1 819, ASCII and the C
// and POSIX locales 437. The process locale itself is never changed, so formatting stays in the C
// locale whatever the environment says.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

struct MCB;

/// The locale settings of an environment, as far as the code page goes.
struct LocaleEnvironment {
  std::optional<std::string> lc_all;
  std::optional<std::string> lc_ctype;
  std::optional<std::string> lang;
};

/// The settings of the process environment.
LocaleEnvironment ProcessLocaleEnvironment();

/// The name of the locale that the settings choose ("C" when none is set).
std::string LocaleNameOf(const LocaleEnvironment& env);

/// The code page of the chosen locale as a decimal text ("437", "1208"), or "" when the alias table
/// knows its codeset not.
std::string DefaultCodePageText(const LocaleEnvironment& env);

/// The CCSID of the process locale's code page, or 0. On a match it logs I218 with the code-page text
/// and the number.
int GetDefaultCodedCharSetId(MCB& mcb);
int GetDefaultCodedCharSetId(MCB& mcb, const LocaleEnvironment& env);

}  // namespace korvane
