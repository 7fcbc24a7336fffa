/*
 * Checks how integers, doubles and texts are printed through a variable's format, and which
 * pairings are refused. Each table row gets a fresh variable holding "old", so the test can tell a
 * stored value from a variable left alone. A second test covers a smaller room and the wording of
 * the failure text.
 */
#include "harness/exec/store_value.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace korvane {
namespace {

VarInfoBlk Var(VarType type, std::optional<std::string> format) {
  VarInfoBlk v;
  v.type = type;
  v.name = "V";
  v.format = std::move(format);
  v.value = "old";
  return v;
}

// A row takes one of three forms: text set means stored, a non-empty error means refused with that
// reason, and neither means stored but compared by length only.
struct StoreCase {
  VarType type;
  std::optional<std::string> format;
  std::variant<std::int32_t, double, std::string> value;
  const char* text;   // nullptr: refused
  const char* error;  // the reason when refused
};

TEST(StoreValueTest, TheFormatsConversionDecidesHowAValueIsPrinted) {
  const StoreCase cases[] = {
      {VarType::kNum, "%d", 12, "12", ""},
      {VarType::kNum, "%04d", 12, "0012", ""},
      {VarType::kNum, "<%d>", -5, "<-5>", ""},
      {VarType::kNum, "%x", 255, "ff", ""},
      {VarType::kDouble, "%lf", 1.5, "1.500000", ""},
      {VarType::kDouble, "%.2f", 2.0 / 3.0, "0.67", ""},
      {VarType::kDouble, "%lf", 12, "12.000000", ""},  // an integer through a floating format
      {VarType::kStr, "%s", 12, "12", ""},              // a number into a Str keeps its decimal text
      {VarType::kStr, "%s", 1.5, "1.500000", ""},
      {VarType::kStr, "[%s]", std::string("abc"), "[abc]", ""},
      {VarType::kStr, "%s", std::string(""), "", ""},
      {VarType::kStr, "%-5s|", std::string("ab"), "ab   |", ""},
      {VarType::kNum, "%d", 1.5, nullptr, "Format=\"%d\" conversion \"%d\" does not print a floating-point value"},
      {VarType::kNum, "%d", std::string("abc"), nullptr, "Format=\"%d\" conversion \"%d\" does not print a string value"},
      {VarType::kNum, "%n", 1, nullptr, "Format=\"%n\" conversion \"%n\" is not allowed"},
      {VarType::kStr, "no conversion", std::string("x"), nullptr, "Format=\"no conversion\" has no conversion"},
      {VarType::kList, std::nullopt, 1, nullptr, "a List variable has no format and takes no value"},
      {VarType::kNum, "%4095d", 1, nullptr, ""},  // fits the room exactly (text checked below)
      {VarType::kNum, "x%4095d", 1, nullptr, "the formatted value is 4096 characters long, more than 4095"},
  };
  for (const auto& c : cases) {
    VarInfoBlk var = Var(c.type, c.format);
    // The visitor is instantiated for each alternative, so the overload is chosen by the type the
    // row holds. Texts go in as a view because StoreInVariable takes its value by copy.
    Formatted f = std::visit([&var](const auto& v) {
      if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
        return StoreInVariable(var, std::string_view(v));
      } else {
        return StoreInVariable(var, v);
      }
    }, c.value);
    const std::string label = c.format.value_or("(none)");
    if (c.text != nullptr) {
      EXPECT_EQ(f.text, c.text) << label;
      EXPECT_EQ(var.value, c.text) << label;
    } else if (*c.error != '\0') {
      EXPECT_EQ(f.text, std::nullopt) << label;
      EXPECT_EQ(f.error, c.error) << label;
      EXPECT_EQ(var.value, "old") << label;  // unchanged
    } else {
      // The "%4095d" row ends here: padding fills the room to the last character, and one more, as
      // in "x%4095d", is refused.
      ASSERT_TRUE(f.text.has_value()) << label;
      EXPECT_EQ(f.text->size(), kAssignmentRoom);
    }
  }
}

TEST(StoreValueTest, SmallerRoomAndTheFailureText) {
  VarInfoBlk var = Var(VarType::kNum, "%d");
  // FormatForVariable prints without storing, so one variable serves all the attempts. The room is
  // inclusive: six digits fail and five pass.
  EXPECT_EQ(FormatForVariable(var, 123456, 5).error, "the formatted value is 6 characters long, more than 5");
  EXPECT_EQ(FormatForVariable(var, 12345, 5).text, "12345");
  Formatted refused = FormatForVariable(var, std::string_view("abc"));
  EXPECT_EQ(StoreFailureText(var, refused),
            "%V% value cannot be stored: Format=\"%d\" conversion \"%d\" does not print a string value");
}

}  // namespace
}  // namespace korvane
