/*
 * Checks how a setting gets its final value from its own text, the Defaults block and the built-in
 * text. The table tests fill a copy of the row's setting, so the row keeps the original input. The
 * remaining cases cover a null fallback and the step from missing to empty.
 */
#include "harness/prep/setting_fill.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

const OptText kMissing = std::nullopt;

TEST(FillSetting, OwnValueThenDefaultThenBuiltin) {
  struct Row {
    OptText setting;
    OptText from_defaults;  // the Defaults block's setting
    const char* builtin;
    OptText expected;
  } rows[] = {
      {"own", "dflt", "bi", "own"},
      {"", "dflt", "bi", "dflt"},
      {kMissing, "dflt", "bi", "dflt"},
      {kMissing, kMissing, "bi", "bi"},
      {"", "", "bi", "bi"},
      {kMissing, "", "", ""},       // missing becomes empty, never stays missing
      {"", kMissing, "", ""},
      {kMissing, kMissing, "", ""},
  };
  for (const Row& row : rows) {
    OptText s = row.setting;
    // The second call works on the result of the first. With both texts missing and "bi" built in,
    // the first call leaves an empty text, which the second still replaces because empty counts as
    // unfilled.
    FillSetting(s, &row.from_defaults);
    FillSetting(s, row.builtin);
    EXPECT_EQ(s, row.expected) << row.setting.value_or("<missing>") << " / "
                               << row.from_defaults.value_or("<missing>") << " / " << row.builtin;
  }
}

TEST(FillSetting, NoDefaultsBlockActsAsMissing) {
  OptText s;
  // A null pointer selects the OptText pointer overload, not the built-in text one.
  FillSetting(s, nullptr);
  EXPECT_EQ(s, "");
  OptText kept = "x";
  FillSetting(kept, nullptr);
  EXPECT_EQ(kept, "x");
}

TEST(FillMissingSetting, OnlyAMissingSettingTakesTheDefaultsField) {
  struct Row {
    OptText setting;
    OptText from_defaults;
    OptText expected;
  } rows[] = {
      {kMissing, "ABC", "ABC"},
      {kMissing, "", ""},            // an empty default counts
      {kMissing, kMissing, kMissing},  // stays missing: the MQMD variable decides later
      {"", "ABC", ""},               // given empty: stays empty
      {"own", "ABC", "own"},
  };
  for (const Row& row : rows) {
    OptText s = row.setting;
    FillMissingSetting(s, &row.from_defaults);
    EXPECT_EQ(s, row.expected);
  }
  OptText s;
  // Unlike FillSetting, a null default leaves the setting missing.
  FillMissingSetting(s, nullptr);
  EXPECT_FALSE(s.has_value());
}

TEST(EnsureSetting, OnlyTurnsMissingIntoEmpty) {
  OptText missing;
  EnsureSetting(missing);
  EXPECT_EQ(missing, "");
  OptText given = "a";
  EnsureSetting(given);
  EXPECT_EQ(given, "a");
}

}  // namespace
}  // namespace korvane
