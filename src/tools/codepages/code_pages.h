// Default code pages of the machine, as codepages prints them and as KorvaneS derives its default
// LocalCodedCharSetId from them.
//
// Linux has no OEM code page; a locale has a codeset ("UTF-8", "ISO-8859-1", "ANSI_X3.4-1968"). The
// codeset is mapped onto the code-page alias table below, whose first name of each entry is the code
// page's decimal number: UTF-8 gives 1208, ISO-8859-1 819, ASCII and the C and POSIX locales 437. A
// codeset the table does not know gives no code page (an empty text, or 0 as a number).
//
// The system default is the code page from which KorvaneS starts its LocalCodedCharSetId: the locale
// that the environment names (LC_ALL, then LC_CTYPE, then LANG), read without touching the process
// locale, so the utility tells a tester what a run will start from. The user default is the process
// locale's own codeset after setlocale(LC_ALL, ""), as a program sets it at start. Nothing here keeps
// state.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

/// The search key of a code-page text: ";" + its characters other than white space, "-" and "_",
/// upper-cased, + ";" ("cp-1252" gives ";CP1252;").
std::string CodePageSearchKey(std::string_view text);

/// The CCSID of the first alias-table entry that contains the search key of `text`, or 0.
int CodedCharSetIdFromText(std::string_view text);

/// The decimal code page of a locale codeset ("UTF-8" gives "1208"), or "" when the table has none.
std::string CodePageOfCodeset(std::string_view codeset);

/// The codeset of a locale name: asked of the C library when the locale is installed, else the part
/// after its ".", else (the C and POSIX locales, or a name without one) "ANSI_X3.4-1968".
std::string CodesetOfLocale(const std::string& locale_name);

/// The locale settings of an environment, as far as the code page goes.
struct LocaleEnvironment {
  std::optional<std::string> lc_all;
  std::optional<std::string> lc_ctype;
  std::optional<std::string> lang;
};

/// The settings of the process environment.
LocaleEnvironment ProcessLocaleEnvironment();

/// The name of the locale that the settings choose: LC_ALL, then LC_CTYPE, then LANG, the first that
/// is set and not empty; "C" when none is.
std::string LocaleNameOf(const LocaleEnvironment& env);

/// The code page of the chosen locale as a decimal text ("437", "1208"), or "" when the alias table
/// knows its codeset not. KorvaneS derives its default LocalCodedCharSetId from it, and codepages
/// prints it as the system default, so the two always agree.
std::string DefaultCodePageText(const LocaleEnvironment& env);

/// The codeset of the process locale, after setlocale(LC_ALL, "").
std::string UserDefaultCodeset();

/// The system default (DefaultCodePageText of the process environment, without changing the process
/// locale) and the user default (the process locale's own codeset) as decimal texts ("" when the
/// table has none).
std::string SystemDefaultCodePage();
std::string UserDefaultCodePage();

}  // namespace korvane
