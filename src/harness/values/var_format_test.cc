/*
 * Exercises the format checker and the printing functions through their public interface. Two
 * tables drive the checker, one of accepted formats and one of refused formats with the exact
 * reason, so a reworded message or a changed order of checks shows up here. Further tests cover
 * the choice of kind by variable type, the printed results, and refusal by the printing functions
 * themselves. The tests share no state and can run in any order.
 */
#include "harness/values/var_format.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane {
namespace {

// One table row: a format, the kind it is checked against and the expected outcome.
struct FormatCase {
  FormatKind kind;
  const char* format;
  const char* error;  // nullptr: accepted
};

// The rows cover flags, width, precision, length modifiers and doubled percent signs around a
// conversion. "%4095s" sits exactly on the width limit, and its counterpart "%4096d" is in the
// table of refusals.
TEST(VarFormatTest, CheckAcceptsOneConversionOfTheKind) {
  const FormatCase cases[] = {
      {FormatKind::kInteger, "%d", nullptr},
      {FormatKind::kInteger, "%05d", nullptr},
      {FormatKind::kInteger, "<%-+8.3i>", nullptr},
      {FormatKind::kInteger, "%#x and 100%%", nullptr},
      {FormatKind::kInteger, "%hhu", nullptr},
      {FormatKind::kInteger, "%ld", nullptr},
      {FormatKind::kInteger, "%llX", nullptr},
      {FormatKind::kInteger, "% o", nullptr},
      {FormatKind::kFloating, "%lf", nullptr},
      {FormatKind::kFloating, "%10.2f", nullptr},
      {FormatKind::kFloating, "%#g", nullptr},
      {FormatKind::kFloating, "%Le", nullptr},
      {FormatKind::kFloating, "%A", nullptr},
      {FormatKind::kString, "%s", nullptr},
      {FormatKind::kString, "[%-20.8s]", nullptr},
      {FormatKind::kString, "%%%s%%", nullptr},
      {FormatKind::kString, "%4095s", nullptr},
  };
  for (const auto& c : cases) {
    // The format is streamed into the failure message because the loop would otherwise not show
    // which row failed.
    EXPECT_EQ(CheckFormat(c.kind, c.format), std::nullopt) << c.format;
  }
}

// Several rows break more than one rule and so pin the order of checks. "%s%n" must report the
// disallowed "%n" and not a second conversion, and "%d %s" must report the wrong kind.
// "%.99999999999d" has far more digits than the limit needs and still has to be read through to
// its letter.
TEST(VarFormatTest, CheckRefusesEverythingElseWithAReason) {
  const FormatCase cases[] = {
      {FormatKind::kInteger, "", "has no conversion"},
      {FormatKind::kInteger, "plain text", "has no conversion"},
      {FormatKind::kInteger, "100%%", "has no conversion"},
      {FormatKind::kInteger, "%d%d", "has more than one conversion"},
      {FormatKind::kInteger, "%d %s", "conversion \"%s\" does not print an integer value"},
      {FormatKind::kInteger, "%f", "conversion \"%f\" does not print an integer value"},
      {FormatKind::kInteger, "%n", "conversion \"%n\" is not allowed"},
      {FormatKind::kInteger, "%c", "conversion \"%c\" is not allowed"},
      {FormatKind::kInteger, "%p", "conversion \"%p\" is not allowed"},
      {FormatKind::kInteger, "%*d", "uses \"*\" for a width or precision"},
      {FormatKind::kInteger, "%.*d", "uses \"*\" for a width or precision"},
      {FormatKind::kInteger, "%1$d", "uses a positional argument"},
      {FormatKind::kInteger, "%jd", "conversion \"%jd\" has a length modifier that does not fit an integer value"},
      {FormatKind::kInteger, "%zu", "conversion \"%zu\" has a length modifier that does not fit an integer value"},
      {FormatKind::kInteger, "%Ld", "conversion \"%Ld\" has a length modifier that does not fit an integer value"},
      {FormatKind::kInteger, "%#d", "conversion \"%#d\" uses the flag \"#\", which it does not define"},
      {FormatKind::kInteger, "%4096d", "conversion \"%4096d\" has a width or precision above 4095"},
      {FormatKind::kInteger, "%.99999999999d", "conversion \"%.99999999999d\" has a width or precision above 4095"},
      {FormatKind::kInteger, "abc%", "ends inside a conversion"},
      {FormatKind::kInteger, "%-05", "ends inside a conversion"},
      {FormatKind::kFloating, "%d", "conversion \"%d\" does not print a floating-point value"},
      {FormatKind::kFloating, "%hf", "conversion \"%hf\" has a length modifier that does not fit a floating-point value"},
      {FormatKind::kString, "%ls", "conversion \"%ls\" has a length modifier that does not fit a string value"},
      {FormatKind::kString, "%05s", "conversion \"%05s\" uses the flag \"0\", which it does not define"},
      {FormatKind::kString, "%#s", "conversion \"%#s\" uses the flag \"#\", which it does not define"},
      {FormatKind::kString, "%s%n", "conversion \"%n\" is not allowed"},
      {FormatKind::kString, "%d", "conversion \"%d\" does not print a string value"},
  };
  for (const auto& c : cases) {
    // The expected text is wrapped in an optional so that the whole result is compared: an
    // accepted format would give none and fail the row.
    EXPECT_EQ(CheckFormat(c.kind, c.format), std::optional<std::string>(c.error)) << c.format;
  }
}

TEST(VarFormatTest, CheckRefusesAZeroByte) {
  // The explicit length 5 keeps the zero byte and the "%n" after it in the view; built from the
  // bare literal, the view would end after "%s" and be accepted.
  EXPECT_EQ(CheckFormat(FormatKind::kString, std::string_view("%s\0%n", 5)),
            std::optional<std::string>("contains a zero byte"));
}

TEST(VarFormatTest, VarFormatFollowsTheVariableType) {
  EXPECT_EQ(CheckVarFormat(VarType::kNum, "%04d"), std::nullopt);
  EXPECT_EQ(CheckVarFormat(VarType::kRandomNum, "%x"), std::nullopt);
  EXPECT_EQ(CheckVarFormat(VarType::kDouble, "%.3lf"), std::nullopt);
  EXPECT_EQ(CheckVarFormat(VarType::kStr, "<%s>"), std::nullopt);
  // These two formats are valid for some other kind, so the refusal comes from the variable's type
  // alone.
  EXPECT_TRUE(CheckVarFormat(VarType::kStr, "%d").has_value());
  EXPECT_TRUE(CheckVarFormat(VarType::kNum, "%lf").has_value());
  // An object type accepts an empty format because it has none, while "%s" on the MQMD type below
  // is refused with the type's word in the reason.
  EXPECT_EQ(CheckVarFormat(VarType::kList, ""), std::nullopt);
  EXPECT_EQ(CheckVarFormat(VarType::kMqmd, "%s"),
            std::optional<std::string>("is given for a MQMD variable, which has no format"));
}

TEST(VarFormatTest, FormatsThroughTheCheckedFormat) {
  EXPECT_EQ(FormatInteger("%04d", 12).text, "0012");
  EXPECT_EQ(FormatInteger("%05d", 42).text, "00042");
  // The same -1 prints eight digits as an unsigned int and sixteen as an unsigned long, so the
  // next expectation holds where long has 64 bits.
  EXPECT_EQ(FormatInteger("%x", -1).text, "ffffffff");
  EXPECT_EQ(FormatInteger("%lx", -1).text, "ffffffffffffffff");
  // "hh" makes snprintf narrow the int to a signed char: 300 - 256 = 44.
  EXPECT_EQ(FormatInteger("%hhd", 300).text, "44");
  EXPECT_EQ(FormatInteger("%lld%%", -7).text, "-7%");
  EXPECT_EQ(FormatDouble("%lf", 1.5).text, "1.500000");
  EXPECT_EQ(FormatDouble("%.2Lf", 2.25).text, "2.25");
  EXPECT_EQ(FormatString("<%s>", "abc").text, "<abc>");
  EXPECT_EQ(FormatString("%.2s", "abc").text, "ab");
  EXPECT_EQ(FormatString("%s", "").text, "");
  // The largest accepted width pads one character to 4095, which shows that the result is not cut
  // to a fixed buffer.
  EXPECT_EQ(FormatString("%4095s", "x").text->size(), 4095u);
}

// The printing functions repeat the check themselves, so a caller that skipped CheckFormat still
// gets the reason and no text.
TEST(VarFormatTest, FormattingRefusesAWrongFormatWithoutPrinting) {
  FormatResult r = FormatString("%s%n", "abc");
  EXPECT_FALSE(r.text.has_value());
  EXPECT_EQ(r.error, "conversion \"%n\" is not allowed");
  EXPECT_FALSE(FormatInteger("%s", 1).text.has_value());
  EXPECT_FALSE(FormatDouble("%d", 1.0).text.has_value());
  EXPECT_FALSE(FormatString("%d", "1").text.has_value());
}

}  // namespace
}  // namespace korvane
