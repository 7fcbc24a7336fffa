// The response text: its lines as logged, the buffer growth and the append.
#include "harness/mqsc/response_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/data/buff_info_blk.h"
#include "harness/exec/exec_test_fixture.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;

// Pins down how response text is split into lines, how far a buffer grows and what an append
// leaves behind on success and on failure. The first two tests feed tables to functions that need
// no harness state; those on AppendTest use the fixture's control block, test block and captured
// log, so they also compare the exact lines written. The allocation failure is produced by
// swapping the area allocator for one that returns null.
TEST(ResponseText, LinesSplitAtLineFeedsWithoutCarriageReturns) {
  struct Case {
    std::string text;
    Lines lines;
  };
  const Case cases[] = {
      {"", {}},
      {"one\n", {"one"}},
      {"one\ntwo\n", {"one", "two"}},
      {"one\r\ntwo", {"one", "two"}},  // the last line needs no line feed
      {"\n\n", {"", ""}},
      {"a\rb\n", {"ab"}},
      {"\r", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SplitResponseLines(c.text), c.lines);
  }
}

TEST(ResponseText, BufferGrowsBy65500AsOftenAsNeeded) {
  struct Case {
    std::int64_t buff_len, data_len, more, expected;
  };
  // In the last case 200100 bytes exceed the 32728 usable ones by 167372, and three steps of 65500
  // are the fewest that cover it.
  const Case cases[] = {
      {32732, 0, 32728, 32732},           // fits with 4 bytes to spare
      {32732, 0, 32729, 98232},           // one byte too many
      {32732, 32000, 0, 32732},
      {32732, 100, 200000, 32732 + 3 * 65500},  // 200104 bytes needed
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResponseBuffLen(c.buff_len, c.data_len, c.more), c.expected) << c.data_len << "+" << c.more;
  }
}

class AppendTest : public ExecTest {
 protected:
  /// A buffer as MqscCommand creates it: 32732 bytes, no data.
  static BuffInfoBlk NewBuffer(std::string name) {
    BuffInfoBlk buffer;
    buffer.name = std::move(name);
    buffer.data = AllocateArea(32732);
    buffer.buff_len = 32732;
    return buffer;
  }
};

TEST_F(AppendTest, AppendsBehindTheDataAndReallocatesKeepingIt) {
  BuffInfoBlk buffer = NewBuffer("MqscBuff");
  ASSERT_TRUE(AppendResponseText(mcb, test, buffer, "first\n"));
  EXPECT_EQ(buffer.data_len, 6);
  EXPECT_EQ(test.last_data_len, 6);
  // Text that fits goes in without a new area, so nothing is logged.
  EXPECT_TRUE(LogLines().empty());

  const std::string big(40000, 'x');
  ASSERT_TRUE(AppendResponseText(mcb, test, buffer, big));
  // 40006 bytes exceed the 32728 usable ones by 7278, which one step covers: 32732 + 65500 =
  // 98232.
  EXPECT_EQ(buffer.buff_len, 98232);
  EXPECT_EQ(buffer.data_len, 40006);
  EXPECT_EQ(test.last_data_len, 40006);
  const std::string held(reinterpret_cast<const char*>(buffer.data.get()), 40006);
  EXPECT_EQ(held, "first\n" + big);
  EXPECT_EQ(buffer.data[40006], 0) << "the area behind the data is cleared";
  EXPECT_EQ(LogLines(), (Lines{"I+++ Test Num=007     Buffer=MqscBuff BuffLen=98232 bytes reallocated."}));
}

TEST_F(AppendTest, AnAreaThatCannotBeHadKeepsTheBuffer) {
  BuffInfoBlk buffer = NewBuffer("B");
  ASSERT_TRUE(AppendResponseText(mcb, test, buffer, "kept"));
  ClearLog();
  // Installed only now, because the buffer needs a real first area whose contents can be checked
  // afterwards.
  const AreaAllocator previous = SetAreaAllocator([](std::size_t) -> void* { return nullptr; });
  EXPECT_FALSE(AppendResponseText(mcb, test, buffer, std::string(40000, 'y')));
  // Put back before the checks so that later allocations work again; a failing EXPECT_FALSE does
  // not leave the test, so this line is still reached.
  SetAreaAllocator(previous);
  EXPECT_EQ(buffer.buff_len, 32732);
  EXPECT_EQ(buffer.data_len, 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data.get()), 4), "kept");
  EXPECT_EQ(LogLines(), (Lines{"E+++ Test Num=007     Buffer=B BuffLen=98232 malloc() failed."}));
}

TEST_F(AppendTest, LinesAreLoggedUnlessDetailLinesAreSuppressed) {
  // Mixed line ends: the carriage return goes, leading blanks stay, and the last line counts
  // without a line feed.
  LogResponseLines(mcb, test, "KQM8010I: Queue details.\r\n   QUEUE(A)\n   TYPE(QLOCAL)");
  EXPECT_EQ(LogLines(), (Lines{"I+++ Test Num=007     KQM8010I: Queue details.", "I+++ Test Num=007        QUEUE(A)",
                               "I+++ Test Num=007        TYPE(QLOCAL)"}));
  ClearLog();
  mcb.no_log = true;
  LogResponseLines(mcb, test, "hidden\n");
  mcb.no_log = false;
  EXPECT_TRUE(LogLines().empty());
}

}  // namespace
}  // namespace korvane
