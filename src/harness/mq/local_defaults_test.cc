/*
 * Checks how the code page and encoding of a run are settled, from the pure helpers up to the
 * whole step. The first tests feed tables of locale settings and number texts straight to the
 * parsing functions. The fixture tests then put the two texts into the control block, run
 * SettleLocalDefaults with an explicit locale, and compare the return value, the stored numbers
 * and the log lines. Because the locale is passed in, the results do not depend on the machine
 * that runs them.
 */
#include "harness/mq/local_defaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/mq/default_ccsid.h"
#include "harness/values/values_test_fixture.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;

// The three settings of a case are LC_ALL, LC_CTYPE and LANG in that order, and the first one that
// is set and not empty decides. An expected empty text means that no code page was found for the
// locale.
TEST(DefaultCodePageTest, TheLocaleOfTheEnvironmentChoosesTheCodePage) {
  struct Case {
    LocaleEnvironment env;
    std::string text;
  };
  const Case cases[] = {
      {{}, "437"},                                          // nothing set: the C locale
      {{"C", std::nullopt, std::nullopt}, "437"},
      {{"POSIX", std::nullopt, std::nullopt}, "437"},
      {{std::nullopt, std::nullopt, "C.UTF-8"}, "1208"},
      {{std::nullopt, "C.UTF-8", "C"}, "1208"},             // LC_CTYPE over LANG
      {{"C", "C.UTF-8", "C.UTF-8"}, "437"},                 // LC_ALL over both
      {{"", "", "C.UTF-8"}, "1208"},                        // an empty setting counts as unset
      {{"xx_YY.ISO-8859-1", std::nullopt, std::nullopt}, "819"},  // not installed: the codeset of its name
      {{"xx_YY.UTF-8@euro", std::nullopt, std::nullopt}, "1208"},
      {{"xx_YY.eucJP", std::nullopt, std::nullopt}, ""},    // not in the alias table
      {{"xx_YY.CP932", std::nullopt, std::nullopt}, ""},
  };
  for (const Case& c : cases) {
    // The chosen locale name is printed on failure, since the cases have no names of their own.
    EXPECT_EQ(DefaultCodePageText(c.env), c.text) << LocaleNameOf(c.env);
  }
}

// Zero doubles as the failure value, so the "0" case and the malformed cases expect the same
// result.
TEST(LocalNumberTest, OnlyAnOptionalMinusAndDigitsAreNumbers) {
  struct Case {
    std::string text;
    std::int32_t value;
  };
  // The cases around 2147483647 pin both ends of the range: 2147483648 is accepted only with a
  // minus. The twenty-digit text shows that the range test stops the loop before the 64-bit sum
  // can overflow.
  const Case cases[] = {
      {"1208", 1208},       {"-5", -5},          {"037", 37},        {"0", 0},
      {"", 0},              {"-", 0},            {"1208x", 0},       {"+5", 0},
      {" 5", 0},            {"5 ", 0},           {"--5", 0},         {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},                {"2147483648", 0},  {"99999999999999999999", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(StrictLocalNumber(c.text), c.value) << c.text;
}

// A bad character keeps its position as a zero digit: "2Z2" is 2, 0, 2 and so 0x202, not 0x22.
TEST(LocalNumberTest, TheHexFormTakesEightCharactersAndCountsOthersAsZero) {
  struct Case {
    std::string digits;
    std::int32_t value;
  };
  // The nine-digit case loses its last character, not its first, which gives 0x12345678.
  const Case cases[] = {
      {"222", 0x222},       {"00000222", 0x222}, {"ZZ", 0},        {"", 0},
      {"2Z2", 0x202},       {"aBcD", 0xabcd},    {"123456789", 0x12345678},
      {"FFFFFFFF", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(HexLocalEncoding(c.digits), c.value) << c.digits;
}

class LocalDefaultsTest : public ValuesTest {
 protected:
  // Sets both texts on every call, so nothing carries over from an earlier case. The default
  // environment sets LC_ALL to "C", which resolves to code page 437.
  int Settle(std::optional<std::string> ccsid, std::optional<std::string> encoding,
             LocaleEnvironment env = {"C", std::nullopt, std::nullopt}) {
    mcb.control->local_ccsid_text = std::move(ccsid);
    mcb.control->local_encoding_text = std::move(encoding);
    return SettleLocalDefaults(mcb, env);
  }
};

// Two log lines are expected in this order because the code page is settled before the encoding.
TEST_F(LocalDefaultsTest, LeftOutBothComeFromTheLocaleAndTheNativeEncoding) {
  EXPECT_EQ(Settle(std::nullopt, std::nullopt), 0);
  EXPECT_EQ(mcb.control->local_ccsid, 437);
  EXPECT_EQ(mcb.control->local_encoding, 546);
  EXPECT_EQ(LogLines(), (Lines{
      "I218 GetLocaleInfo()=\"437\" was used to determine a default value for LocalCodedCharSetId=\"437\".",
      "I222 The default value MQENC_NATIVE was used for LocalEncoding=\"0x0222\"."}));
}

// An empty string and a missing one must behave alike; the UTF-8 locale gives 1208 here, which
// tells the result apart from the fixture's default of 437.
TEST_F(LocalDefaultsTest, AnEmptyTextCountsAsLeftOut) {
  EXPECT_EQ(Settle("", "", {std::nullopt, std::nullopt, "C.UTF-8"}), 0);
  EXPECT_EQ(mcb.control->local_ccsid, 1208);
  EXPECT_EQ(mcb.control->local_encoding, 546);
}

// The exact comparison also proves that the step stops there: no line about the encoding follows
// the error.
TEST_F(LocalDefaultsTest, ALocaleOutsideTheTableFailsWithE219) {
  EXPECT_EQ(Settle(std::nullopt, std::nullopt, {"xx_YY.eucJP", std::nullopt, std::nullopt}), -1);
  EXPECT_EQ(LogLines(),
            (Lines{"E219 Unable to determine a default value for LocalCodedCharSetId using GetLocaleInfo."}));
}

// Each case checks the stored number and the logged one separately, because the log shows just the
// low 16 bits of the encoding while the block keeps all 32.
TEST_F(LocalDefaultsTest, GivenValuesAreReadAndShown) {
  struct Case {
    std::string ccsid;
    std::string encoding;
    std::int32_t ccsid_value;
    std::int32_t encoding_value;
    std::string encoding_line;
  };
  // A negative code page passes, since only 0 is refused. "0xZZ" is accepted as encoding 0,
  // whereas a decimal "0" fails in the next test. Decimal 273 is 0x0111 in the log.
  const Case cases[] = {
      {"819", "546", 819, 546, "I223 <Control> section value LocalEncoding=\"0x0222\" will be used."},
      {"-5", "0x222", -5, 0x222, "I223 <Control> section value LocalEncoding=\"0x0222\" will be used."},
      {"1208", "0xZZ", 1208, 0, "I223 <Control> section value LocalEncoding=\"0x0000\" will be used."},
      {"1208", "0x12345678", 1208, 0x12345678,
       "I223 <Control> section value LocalEncoding=\"0x5678\" will be used."},  // the low 16 bits
      {"1208", "273", 1208, 273, "I223 <Control> section value LocalEncoding=\"0x0111\" will be used."},
  };
  for (const Case& c : cases) {
    // The cases share one log, so it is emptied before each exact comparison.
    ClearLog();
    EXPECT_EQ(Settle(c.ccsid, c.encoding), 0) << c.ccsid << " " << c.encoding;
    EXPECT_EQ(mcb.control->local_ccsid, c.ccsid_value);
    EXPECT_EQ(mcb.control->local_encoding, c.encoding_value);
    EXPECT_EQ(LogLines(), (Lines{"I220 <Control> section value LocalCodedCharSetId=\"" +
                                     std::to_string(c.ccsid_value) + "\" will be used.",
                                 c.encoding_line}));
  }
}

// Failures of the two values are told apart by the last line, E221 for the code page and E224 for
// the encoding.
TEST_F(LocalDefaultsTest, ValuesThatAreNotNumbersFailTheStep) {
  struct Case {
    std::optional<std::string> ccsid;
    std::optional<std::string> encoding;
    std::string last_line;
  };
  // 4294967296 is 2 to the power 32 and would wrap to 0 in 32 bits; it is refused by the range
  // test before any narrowing.
  const Case cases[] = {
      {"0", "546", "E221 <Control> section value LocalCodedCharSetId=\"0\" is not numeric."},
      {"1208x", "546", "E221 <Control> section value LocalCodedCharSetId=\"1208x\" is not numeric."},
      {"4294967296", "546", "E221 <Control> section value LocalCodedCharSetId=\"4294967296\" is not numeric."},
      {"1208", "abc", "E224 <Control> section value LocalEncoding=\"abc\" is not numeric."},
      {"1208", "0X222", "E224 <Control> section value LocalEncoding=\"0X222\" is not numeric."},  // lower-case x only
      {"1208", "0", "E224 <Control> section value LocalEncoding=\"0\" is not numeric."},
  };
  for (const Case& c : cases) {
    ClearLog();
    EXPECT_EQ(Settle(c.ccsid, c.encoding), -1) << c.last_line;
    const Lines lines = LogLines();
    ASSERT_FALSE(lines.empty());
    // Only the last line is compared, because an encoding failure comes after the I220 line of a
    // code page that was accepted.
    EXPECT_EQ(lines.back(), c.last_line);
  }
}

}  // namespace
}  // namespace korvane
