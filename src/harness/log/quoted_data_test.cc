/*
 * Compares FormatQuotedData with literal strings: which bytes turn into dots, where the count is
 * cut, and how the closing follows the length passed in.
 */
#include "harness/log/quoted_data.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane {
namespace {

TEST(FormatQuotedDataTest, RendersPrintableBytesAndDotsTheRest) {
  struct Case {
    // A std::string with its own length, so the row that starts with a null byte still passes all
    // six bytes.
    std::string data;
    const char* want;
  };
  const Case cases[] = {
      {"AB\nCD", "Data=\"AB.CD\""},
      {"", "Data=\"\""},
      {"a b~", "Data=\"a b~\""},
      {std::string("\0\x01\x1f\x7f\x80\xff", 6), "Data=\"......\""},
      {"say \"hi\"", "Data=\"say \"hi\"\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatQuotedData("Data=\"", kQuotedDataArea, c.data.data(), c.data.size()), c.want);
  }
}

TEST(FormatQuotedDataTest, ShowsAtMost48BytesAndMarksLongerData) {
  std::string d48(48, 'x');
  // Ends in a different letter, so showing the 49th byte would put a Y in the result.
  std::string d49(48, 'x');
  d49 += 'Y';
  std::string d5000(5000, 'k');
  EXPECT_EQ(FormatQuotedData("Data=\"", kQuotedDataArea, d48.data(), 48), "Data=\"" + d48 + "\"");
  EXPECT_EQ(FormatQuotedData("Data=\"", kQuotedDataArea, d49.data(), 49), "Data=\"" + d48 + "...\"");
  // The area alone would allow 128 - 14 - 4 = 110 bytes, so here the limit of 48 does the cutting.
  EXPECT_EQ(FormatQuotedData("DataAtOffset=\"", kQuotedOffsetArea, d5000.data(), 5000),
            "DataAtOffset=\"" + std::string(48, 'k') + "...\"");
}

TEST(FormatQuotedDataTest, SmallAreaCutsTheShownBytesButNotTheMarker) {
  std::string d(20, 'a');
  // 16 - 6 - 4 = 6 bytes shown; the closing follows the caller's length.
  EXPECT_EQ(FormatQuotedData("Data=\"", 16, d.data(), 20), "Data=\"aaaaaa\"");
  std::string d60(60, 'b');
  EXPECT_EQ(FormatQuotedData("Data=\"", 16, d60.data(), 60), "Data=\"bbbbbb...\"");
  // An area too small for the prefix shows no bytes but keeps prefix and closing whole.
  EXPECT_EQ(FormatQuotedData("Data=\"", 4, d60.data(), 60), "Data=\"...\"");
  // No room at all, but 20 is not above 48, so the closing is the plain quote.
  EXPECT_EQ(FormatQuotedData("Data=\"", 0, d.data(), 20), "Data=\"\"");
}

TEST(FormatQuotedDataTest, NegativeLengthOrMissingDataShowsNothing) {
  EXPECT_EQ(FormatQuotedData("Data=\"", kQuotedDataArea, "abc", -5), "Data=\"\"");
  EXPECT_EQ(FormatQuotedData("Data=\"", kQuotedDataArea, nullptr, 3), "Data=\"\"");
  // Null data shows no bytes, yet the length of 100 still selects the longer closing.
  EXPECT_EQ(FormatQuotedData("Data=\"", kQuotedDataArea, nullptr, 100), "Data=\"...\"");
}

}  // namespace
}  // namespace korvane
