// Default code pages of the machine, as codepages prints them and as KorvaneS derives its default
// LocalCodedCharSetId from them.
//
// Linux has no OEM code page; a locale has a codeset ("UTF-8", "ISO-8859-1", "ANSI_X3.4-1968"). The
// codeset is mapped onto the code-page alias table below, whose first name of each entry is the code
// page's decimal number: UTF-8 gives 1208, ISO-8859-1 819, ASCII and the C and POSIX locales 437. A
// codeset the table does not know gives no code page (an empty text, or 0 as a number).
//
// The system default comes from the system's configured locale (/etc/default/locale, then
// /etc/locale.conf: LC_ALL, then LC_CTYPE, then LANG), the C locale when none is configured; the user
// default from the process locale (the environment's LC_ALL, LC_CTYPE and LANG). Nothing here keeps
// state; the user default sets the process locale (setlocale(LC_ALL, "")), as a program does at start.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

/// The search key of a code-page text: ";" + its characters other than white space, "-" and "_",
/// upper-cased, + ";" ("cp-1252" gives ";CP1252;").
std::string CodePageSearchKey(std::string_view text);

/// The CCSID of the first alias-table entry that contains the search key of `text`, or 0.
int CodedCharSetIdFromText(std::string_view text);

/// The decimal code page of a locale codeset ("UTF-8" gives "1208"), or "" when the table has none.
std::string CodePageOfCodeset(std::string_view codeset);

/// The locale name that a locale configuration file sets (shell assignments, LC_ALL over LC_CTYPE over
/// LANG, quotes removed, comments ignored), or nothing when it sets none.
std::optional<std::string> LocaleNameFromConfig(std::string_view config_text);

/// The codeset of a locale name: asked of the C library when the locale is installed, else the part
/// after its ".", else (the C and POSIX locales, or a name without one) "ANSI_X3.4-1968".
std::string CodesetOfLocale(const std::string& locale_name);

/// The codeset of the system's configured locale: the first of the configuration files that exists
/// and sets a locale decides; the C locale when none does.
std::string SystemDefaultCodesetFrom(const std::vector<std::string>& config_files);
std::string SystemDefaultCodeset();

/// The codeset of the process locale, after setlocale(LC_ALL, "").
std::string UserDefaultCodeset();

/// The system and user default code pages as decimal texts ("" when the table has none).
std::string SystemDefaultCodePage();
std::string UserDefaultCodePage();

}  // namespace korvane
