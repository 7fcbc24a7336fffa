/*
 * Checks the number conversions with tables of texts: the value returned, the exact console
 * message, the test's result and the run's failure flag. The fixture gives each test a new MCB, a
 * test block and a console capture. The conversions set the result and the flag on failure but do
 * not clear them on success, which decides where a table can share one MCB and where each row
 * needs its own.
 */
#include "harness/core/numbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "harness/core/mcb.h"
#include "harness/log/console_capture.h"

namespace korvane {
namespace {

using Text = std::optional<std::string_view>;

TEST(IsNumberTest, Table) {
  struct Row {
    Text text;
    bool integer;
    bool real;
  };
  // IsDouble is stricter than ParseDouble: "1.2.3" is refused here for its second point, while
  // ParseDouble would read it as 1.2.
  const Row rows[] = {
      {"0", true, true},        {"42", true, true},       {"-42", true, true},
      {"007", true, true},      {"1.5", false, true},     {"-1.5", false, true},
      {".", false, true},       {"5.", false, true},      {"1.2.3", false, false},
      {"", false, false},       {"-", false, false},      {"+5", false, false},
      {" 5", false, false},     {"5 ", false, false},     {"--5", false, false},
      {"5-", false, false},     {"1e5", false, false},    {"0x10", false, false},
      {std::nullopt, false, false},
  };
  for (const Row& row : rows) {
    // A missing text has no characters to print, so a failing row is named "<missing>" instead.
    std::string shown = row.text ? std::string(*row.text) : "<missing>";
    EXPECT_EQ(IsInteger(row.text), row.integer) << shown;
    EXPECT_EQ(IsDouble(row.text), row.real) << shown;
  }
}

class ParseNumberTest : public ::testing::Test {
 protected:
  MCB mcb;
  TestInfoBlk test;
  ConsoleCapture console;  // no log file is open, so E messages reach the console

  // The number shows up as "007" in the E198 messages expected below.
  void SetUp() override { test.number = 7; }
};

TEST_F(ParseNumberTest, IntegerValues) {
  struct Row {
    const char* text;
    std::int32_t value;
  };
  // The lowest value is written as -2147483647 - 1 because C++ reads a minus sign apart from its
  // literal, and 2147483648 alone does not fit a 32-bit int.
  const Row rows[] = {{"0", 0},       {"123", 123},   {"-17", -17}, {"0042", 42},
                      {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}};
  for (const Row& row : rows) {
    EXPECT_EQ(ParseInteger(mcb, &test, row.text, "Depth"), row.value) << row.text;
  }
  // One check after the loop covers every row, since a failure in any of them would have left its
  // mark.
  EXPECT_FALSE(mcb.Failed());
  EXPECT_EQ(test.result, 0);
  EXPECT_EQ(console.Text(), "");
}

TEST_F(ParseNumberTest, IntegerErrorsWithATest) {
  struct Row {
    Text text;
    const char* message;
  };
  // The first three rows have no digits to show and give E024 even though a test is passed; the
  // others name the test through E198.
  const Row rows[] = {
      {std::nullopt, "E024 Non-numeric value \"NULL\" for element=\"Depth\".\n"},
      {"", "E024 Non-numeric value \"EmptyString\" for element=\"Depth\".\n"},
      {"-", "E024 Non-numeric value \"EmptyString\" for element=\"Depth\".\n"},
      {"12a", "E198 Test Num=007     Non-numeric value \"12a\" for \"Depth\".\n"},
      {"+5", "E198 Test Num=007     Non-numeric value \"+5\" for \"Depth\".\n"},
      {" 5", "E198 Test Num=007     Non-numeric value \" 5\" for \"Depth\".\n"},
      {"1.5", "E198 Test Num=007     Non-numeric value \"1.5\" for \"Depth\".\n"},
      // Outside 32 bits: refused rather than wrapped into another number.
      {"2147483648", "E198 Test Num=007     Non-numeric value \"2147483648\" for \"Depth\".\n"},
      {"99999999999999999999", "E198 Test Num=007     Non-numeric value \"99999999999999999999\" for \"Depth\".\n"},
  };
  for (const Row& row : rows) {
    // New blocks for each row: with shared ones, the first failure would leave result and flag set
    // and hide a later row that forgets to set them.
    MCB fresh;
    TestInfoBlk t;
    t.number = 7;
    ConsoleCapture capture;
    EXPECT_EQ(ParseInteger(fresh, &t, row.text, "Depth"), 0);
    EXPECT_EQ(capture.Text(), row.message);
    EXPECT_EQ(t.result, -1);
    EXPECT_TRUE(fresh.Failed());
  }
}

// With no test there is no number for E198 to show, so the message falls back to E024 and the
// run's flag alone records the failure.
TEST_F(ParseNumberTest, IntegerErrorWithoutATestIsE024WithTheText) {
  EXPECT_EQ(ParseInteger(mcb, nullptr, "x1", "SuppressRC"), 0);
  EXPECT_EQ(console.Text(), "E024 Non-numeric value \"x1\" for element=\"SuppressRC\".\n");
  EXPECT_TRUE(mcb.Failed());
}

TEST_F(ParseNumberTest, DoubleValues) {
  struct Row {
    const char* text;
    double value;
  };
  // The last rows pass the character check without being whole numbers: "1.5.2" is read up to its
  // second point, and "." and "-" hold no number and give 0 without counting as failures.
  const Row rows[] = {{"0", 0.0},    {"1.5", 1.5}, {"-2.25", -2.25}, {"10", 10.0},
                      {"1.5.2", 1.5}, {".5", 0.5},  {".", 0.0},       {"-", 0.0}};
  for (const Row& row : rows) {
    EXPECT_DOUBLE_EQ(ParseDouble(mcb, &test, row.text, "Value"), row.value) << row.text;
  }
  EXPECT_FALSE(mcb.Failed());
  EXPECT_EQ(console.Text(), "");
}

TEST_F(ParseNumberTest, DoubleMissingOrEmptyIsAnError) {
  EXPECT_EQ(ParseDouble(mcb, &test, std::nullopt, "Value"), 0.0);
  EXPECT_EQ(ParseDouble(mcb, &test, "", "Value"), 0.0);
  // Both calls write to the same capture, so the messages are expected one after the other in call
  // order.
  EXPECT_EQ(console.Text(),
            "E024 Non-numeric value \"NULL\" for element=\"Value\".\n"
            "E024 Non-numeric value \"EmptyString\" for element=\"Value\".\n");
  EXPECT_EQ(test.result, -1);
  EXPECT_TRUE(mcb.Failed());
}

TEST_F(ParseNumberTest, DoubleOtherCharacterFailsOnlyTheTestQuietly) {
  // The "e" is neither a digit nor a point, so the text is refused as a whole and not read as 1 or
  // 100000.
  EXPECT_EQ(ParseDouble(mcb, &test, "1e5", "Value"), 0.0);
  EXPECT_EQ(test.result, -1);
  EXPECT_FALSE(mcb.Failed());
  EXPECT_EQ(console.Text(), "");
}

// Without a test there is no result to carry the failure, so the message and the flag have to.
TEST_F(ParseNumberTest, DoubleOtherCharacterWithoutATestIsE024) {
  EXPECT_EQ(ParseDouble(mcb, nullptr, "abc", "Value"), 0.0);
  EXPECT_TRUE(mcb.Failed());
  EXPECT_EQ(console.Text(), "E024 Non-numeric value \"abc\" for element=\"Value\".\n");
}

}  // namespace
}  // namespace korvane
