/*
 * Checks the code-page look-ups from the bottom up: the search key, the alias-table walk that uses
 * it, the codeset mapping, the step from locale to codeset, and the two defaults built on them.
 * Most cases are rows of a table whose input is streamed into the failure message, so a failing
 * row names itself. The last test works through process state, LC_ALL and the locale chosen from
 * it, while the others pass their input as arguments.
 */
#include "tools/codepages/code_pages.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(CodePageSearchKey, DropsBlanksDashesUnderscoresAndUpperCases) {
  EXPECT_EQ(CodePageSearchKey("cp-1252"), ";CP1252;");
  EXPECT_EQ(CodePageSearchKey(" utf_8 "), ";UTF8;");
  EXPECT_EQ(CodePageSearchKey(""), ";;");
  EXPECT_EQ(CodePageSearchKey("ANSI_X3.4-1968"), ";ANSIX3.41968;");
}

// Keys are framed by semicolons, so a name matches whole or not at all: "50" becomes ";50;", which
// ";500;IBM500;CP500;" does not contain. Blanks alone reduce to ";;" and give 0 before the table
// is read.
TEST(CodedCharSetIdFromText, WalksTheAliasTable) {
  struct Case {
    const char* text;
    int ccsid;
  } cases[] = {
      {"037", 37},        {"IBM037", 37},     {"500", 500},     {"cp500", 500},
      {"437", 437},       {"ascii", 437},     {"US-ASCII", 437}, {"646", 437},
      {"819", 819},       {"ISO-8859-1", 819}, {"iso_8859_1", 819}, {"850", 850},
      {"IBM-850", 850},   {"1208", 1208},     {"UTF-8", 1208},   {"utf8", 1208},
      {"1252", 1252},     {"windows-1252", 1252}, {"cp-1252", 1252},
      // Not in the table, or only part of a name.
      {"932", 0},         {"", 0},            {"   ", 0},        {"UTF", 0},
      {"50", 0},          {"ISO-8859-15", 0}, {"EOT", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CodedCharSetIdFromText(c.text), c.ccsid) << c.text;
}

// "ANSI_X3.4-1968" takes two steps: its key ";ANSIX3.41968;" is replaced by "ASCII", which the
// alias table then resolves to 437. "IBM037" gives "37" because the number passes through an int,
// which drops the leading zero.
TEST(CodePageOfCodeset, MapsLocaleCodesetsOntoDecimalCodePages) {
  struct Case {
    const char* codeset;
    const char* code_page;
  } cases[] = {
      {"UTF-8", "1208"},          {"utf8", "1208"},        {"ISO-8859-1", "819"},
      {"ANSI_X3.4-1968", "437"},  {"ANSI_X3.4-1986", "437"}, {"ISO646-US", "437"},
      {"ASCII", "437"},           {"LATIN1", "819"},       {"CP1252", "1252"},
      {"IBM037", "37"},           {"EUC-JP", ""},          {"ISO-8859-15", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CodePageOfCodeset(c.codeset), c.code_page) << c.codeset;
}

TEST(CodesetOfLocale, AsksTheLibraryOrReadsTheName) {
  EXPECT_EQ(CodesetOfLocale("C"), "ANSI_X3.4-1968");
  EXPECT_EQ(CodesetOfLocale("POSIX"), "ANSI_X3.4-1968");
  EXPECT_EQ(CodesetOfLocale(""), "ANSI_X3.4-1968");
  // Holds whether or not this locale is installed, since the library's answer and the text after
  // the dot are the same.
  EXPECT_EQ(CodesetOfLocale("C.UTF-8"), "UTF-8");
  // Locales that are not installed: the codeset comes from the name.
  EXPECT_EQ(CodesetOfLocale("xx_YY.ISO-8859-1"), "ISO-8859-1");
  EXPECT_EQ(CodesetOfLocale("xx_YY.UTF-8@euro"), "UTF-8");
  EXPECT_EQ(CodesetOfLocale("xx_YY"), "ANSI_X3.4-1968");
  EXPECT_EQ(CodesetOfLocale("xx_YY."), "ANSI_X3.4-1968");
}

// The system default is the code page of the environment's locale, with LC_ALL over LC_CTYPE over
// LANG and empty settings passed over.
TEST(DefaultCodePageText, FollowsTheEnvironmentsLocale) {
  // The settings are handed over as a struct, so no case depends on the variables of the machine
  // running the test.
  struct Case {
    LocaleEnvironment env;
    const char* code_page;
  } cases[] = {
      {{std::nullopt, std::nullopt, std::nullopt}, "437"},
      {{"C.UTF-8", "C", "C"}, "1208"},
      {{"", "xx_YY.ISO-8859-1", "C.UTF-8"}, "819"},
      {{std::nullopt, std::nullopt, "C.UTF-8"}, "1208"},
      {{std::nullopt, "", "POSIX"}, "437"},
      {{"xx_YY.EUC-JP", std::nullopt, std::nullopt}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DefaultCodePageText(c.env), c.code_page) << LocaleNameOf(c.env);
}

// The user default follows the process environment; each case sets LC_ALL and asks again.
TEST(UserDefaultCodePage, FollowsTheEnvironment) {
  struct Case {
    const char* lc_all;
    const char* code_page;
  } cases[] = {
      {"C", "437"},
      {"POSIX", "437"},
      {"C.UTF-8", "1208"},
      {"xx_YY.ISO-8859-1", "819"},  // not installed: read from the name
      {"xx_YY.EUC-JP", ""},
  };
  const char* saved = std::getenv("LC_ALL");
  // Copied into a string before the loop, because setenv may invalidate the pointer that getenv
  // returned.
  const std::optional<std::string> restore = saved ? std::optional<std::string>(saved) : std::nullopt;
  for (const Case& c : cases) {
    setenv("LC_ALL", c.lc_all, 1);
    // Each call runs setlocale(LC_ALL, "") again, which is why the new LC_ALL takes effect without
    // a restart.
    EXPECT_EQ(UserDefaultCodePage(), c.code_page) << c.lc_all;
  }
  if (restore) setenv("LC_ALL", restore->c_str(), 1);
  else unsetenv("LC_ALL");
}

}  // namespace
}  // namespace korvane
