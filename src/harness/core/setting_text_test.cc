#include "harness/core/setting_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>

namespace korvane {
namespace {

using namespace std::string_literals;

// Every length around the seven bytes kept in the word, and bytes that a tag could be mistaken for.
TEST(SettingText, KeepsEveryTextAsGiven) {
  const std::string texts[] = {"",        "a",        "1234567", "12345678", "TestBuff", "%Count%",
                               "\0\0"s,   "\x01"s,    "\xff\xfe\x80"s,       "a\0b\0c\0d"s,
                               std::string(300, 'x'), "\0\0\0\0\0\0\0\0"s};
  for (const std::string& text : texts) {
    const SettingText setting(text);
    EXPECT_TRUE(setting.has_value()) << text.size();
    EXPECT_EQ(*setting, text) << text.size();
    EXPECT_EQ(setting->size(), text.size());
    EXPECT_EQ(setting.value_or("other"), text);
    EXPECT_EQ(setting, text);
    EXPECT_EQ(setting.kept_apart(), text.size() > 7) << text.size();
    const SettingText copy = setting;
    EXPECT_EQ(*copy, text);
  }
}

TEST(SettingText, MissingDiffersFromEmpty) {
  const SettingText missing;
  const SettingText none = std::nullopt;
  const SettingText empty = "";
  EXPECT_FALSE(missing.has_value());
  EXPECT_FALSE(none);
  EXPECT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  EXPECT_EQ(missing, std::nullopt);
  EXPECT_NE(empty, std::nullopt);
  EXPECT_NE(missing, empty);
  EXPECT_NE(missing, "");
  EXPECT_EQ(missing.value_or("dflt"), "dflt");
  EXPECT_EQ(empty.value_or("dflt"), "");
  EXPECT_THROW((void)missing.value(), std::bad_optional_access);
  EXPECT_EQ(empty.value(), "");

  SettingText s = "abc";
  s.emplace();
  EXPECT_EQ(s, "");
  s.reset();
  EXPECT_FALSE(s.has_value());
  s.emplace("a longer text");
  EXPECT_EQ(s, "a longer text");
}

TEST(SettingText, ComparesWithOptionalStrings) {
  const std::optional<std::string> given = "KORVANE.OUT";
  const std::optional<std::string> missing;
  EXPECT_EQ(SettingText(given), given);
  EXPECT_EQ(SettingText(missing), missing);
  EXPECT_NE(SettingText(""), missing);
  EXPECT_NE(SettingText(given), std::optional<std::string>("KORVANE.IN"));
  EXPECT_EQ(SettingText("abcdefgh"), SettingText("abcdefgh"));
  EXPECT_NE(SettingText("abcdefg"), SettingText("abcdefgh"));
}

// Copies hold one text between them; the last holder to go releases it (ASan sees a fault here).
TEST(SettingText, CopiesShareALongText) {
  SettingText first = "ReplyBuff";
  {
    SettingText second = first;
    SettingText third;
    third = second;
    EXPECT_EQ(first.holders(), 3u);
    EXPECT_EQ(std::string_view(*first).data(), std::string_view(*third).data());
    second = "other text";  // replaces what second holds, the shared text stays
    EXPECT_EQ(first.holders(), 2u);
    EXPECT_EQ(*third, "ReplyBuff");
  }
  EXPECT_EQ(first.holders(), 1u);
  SettingText& same = first;  // through a reference, which compilers do not take for a slip
  first = same;  // self-assignment keeps the text
  EXPECT_EQ(first, "ReplyBuff");
  EXPECT_EQ(SettingText("short").holders(), 0u);
}

TEST(SettingText, MovingLeavesAnEmptyTextBehind) {
  SettingText from = "a text kept apart";
  SettingText to = std::move(from);
  EXPECT_EQ(to, "a text kept apart");
  EXPECT_EQ(to.holders(), 1u);
  EXPECT_EQ(from, "");  // NOLINT: as a moved-from std::optional<std::string>
  SettingText missing;
  SettingText still = std::move(missing);
  EXPECT_FALSE(missing.has_value());  // NOLINT
  EXPECT_FALSE(still.has_value());
  to = std::move(still);
  EXPECT_FALSE(to.has_value());
}

TEST(SettingText, PrintsForTestMessages) {
  std::ostringstream out;
  out << SettingText("Q1") << ' ' << SettingText();
  EXPECT_EQ(out.str(), "\"Q1\" (missing)");
}

}  // namespace
}  // namespace korvane
