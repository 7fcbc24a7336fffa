// InlineData and Overlay.
#include <gtest/gtest.h>

#include <string>

#include "harness/commands/file_commands.h"
#include "harness/data/data_commands.h"
#include "harness/data/step_test_fixture.h"
#include "harness/run/step_protocol.h"

namespace korvane {
namespace {

using namespace std::string_literals;

// Runs InlineData and Overlay through their steps and checks the buffer's bytes, its two lengths,
// the return codes and the log. The helpers put a command block into the test with its settings as
// text, and Steps runs the command function on it. BuffLen is the size of the area and DataLen the
// number of bytes in use, and much of the checking is about how the two move apart. InlineData
// replaces a buffer's area, while Overlay writes into the one that is there and grows it if the
// write needs more room.
class InlineDataTest : public StepTest {
 protected:
  InlineDataBlk& Inline(std::string buffer, std::optional<std::string> data) {
    auto& c = Add<InlineDataBlk>();
    c.buffer = std::move(buffer);
    c.data = std::move(data);
    return c;
  }
};

TEST_F(InlineDataTest, FillsABufferSizedForItsData) {
  auto& c = Inline("TestBuff", "abcdefghijklmnopqrst");
  // A stale length, so the check for 20 below proves that the command replaced it.
  test.last_data_len = 99;
  const auto results = Steps(ExecuteInlineDataCmd, c);
  EXPECT_EQ(results, (std::vector<std::int32_t>{0, 0, 0}));
  BuffInfoBlk* buffer = Buffer("TestBuff");
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->buff_len, 48);
  EXPECT_EQ(buffer->data_len, 20);
  EXPECT_EQ(Bytes("TestBuff"), "abcdefghijklmnopqrst");
  // The area is readable and zeroed past BuffLen: index 55 lies 8 bytes beyond the 48 reported.
  for (int i = 20; i < 56; ++i) EXPECT_EQ(buffer->data[i], 0) << i;
  EXPECT_EQ(test.last_data_len, 20);
  EXPECT_EQ(test.last_cc, 0);
  EXPECT_EQ(test.last_rc, 0);
  const std::vector<std::string> want = {
      "I044 Test Num=001   Command=InlineData. Initialise.",
      "I+++ Test Num=001     Buffer=TestBuff BuffLen=48 bytes allocated.",
      "I045 Test Num=001   Command=InlineData. Run.",
      "I+++ Test Num=001     Buffer=TestBuff BuffLen=48 DataLen=20 data loaded.",
      "I+++ Test Num=001     Data=\"abcdefghijklmnopqrst\".",
  };
  std::vector<std::string> lines = LogLines();
  // The first five lines are compared whole. The sixth ends in an execution time that varies, so
  // only its beginning is compared.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5), want);
  EXPECT_EQ(lines[5].rfind("I038 Test Num=001   Command=InlineData completed successfully. ExecutionTime=", 0), 0u);
}

// The first text has 27 bytes and gets an area of 48, the second has 2 and gets 32. The area
// therefore shrinks with the data instead of being reused, while the buffer entry itself stays the
// same one.
TEST_F(InlineDataTest, RunningAgainReleasesTheOldAreaFirst) {
  auto& c = Inline("B", "a longer first text of data");
  Steps(ExecuteInlineDataCmd, c);
  c.data = "xy";
  ClearLog();
  Steps(ExecuteInlineDataCmd, c);
  EXPECT_EQ(LogLinesOf("I+++")[0], "I+++ Test Num=001     Buffer=B BuffLen=48 bytes freed.");
  EXPECT_EQ(Buffer("B")->buff_len, 32);
  EXPECT_EQ(Bytes("B"), "xy");
  EXPECT_EQ(test.buffers.size(), 1u);
}

// Only the buffer name goes through variable resolution. x is defined so that a wrong replacement
// of "%x%" in the data would show up.
TEST_F(InlineDataTest, CopiesTheDataAsParsedButResolvesTheBufferName) {
  PutVar("Which", "Buf2");
  PutVar("x", "resolved");
  auto& c = Inline("%Which%", "left %x% as written");
  Steps(ExecuteInlineDataCmd, c);
  EXPECT_EQ(Bytes("Buf2"), "left %x% as written");
}

// An empty string and an absent one must behave alike: the command succeeds and the buffer has an
// area of 32 bytes with none in use.
TEST_F(InlineDataTest, EmptyOrMissingDataGivesAnEmptyBuffer) {
  for (const std::optional<std::string>& data : {std::optional<std::string>(""), std::optional<std::string>()}) {
    test.buffers.clear();
    auto& c = Inline("E", data);
    EXPECT_EQ(Steps(ExecuteInlineDataCmd, c).back(), 0);
    EXPECT_EQ(Buffer("E")->buff_len, 32);
    EXPECT_EQ(Buffer("E")->data_len, 0);
  }
}

TEST_F(InlineDataTest, Failures) {
  {  // the buffer name does not resolve
    auto& c = Inline("%Nope%", "abc");
    EXPECT_TRUE(Failed(Steps(ExecuteInlineDataCmd, c)));
    EXPECT_EQ(test.last_cc, 2);
    EXPECT_EQ(test.last_rc, kRcUnresolved);
  }
  {  // an empty buffer name
    // An empty name resolves without error, so the failure comes from locating the buffer and has
    // a different return code from the block above.
    auto& c = Inline("", "abc");
    EXPECT_TRUE(Failed(Steps(ExecuteInlineDataCmd, c)));
    EXPECT_EQ(test.last_rc, kRcBufferNotFound);
    EXPECT_TRUE(Logged("E+++ Test Num=001     Unable to locate/allocate BIB Buffer=."));
  }
  {  // no memory for the area
    auto& c = Inline("M", "abc");
    // Makes area allocation fail for this command. The buffer entry is created before the
    // allocation, so M exists afterwards but has no data.
    FailingAreas failing;
    EXPECT_TRUE(Failed(Steps(ExecuteInlineDataCmd, c)));
    EXPECT_EQ(test.last_rc, kRcBufferNotFound);
    EXPECT_TRUE(Logged("E+++ Test Num=001     Buffer=M BuffLen=32 malloc() failed."));
    EXPECT_FALSE(Buffer("M")->HasData());
    EXPECT_EQ(Buffer("M")->data_len, 0);
  }
  // One E051 line for each of the three failed commands, and none of them sets the failure flag.
  EXPECT_EQ(LogLinesOf("E051").size(), 3u);
  EXPECT_EQ(mcb.failure, 0);
}

// Turning the log off must suppress only the detail lines; the bytes are still copied.
TEST_F(InlineDataTest, DetailLinesAreSkippedWithoutALog) {
  mcb.no_log = true;
  auto& c = Inline("B", "abc");
  Steps(ExecuteInlineDataCmd, c);
  EXPECT_TRUE(LogLinesOf("I+++").empty());
  EXPECT_EQ(Bytes("B"), "abc");
}

// Holds the Overlay helper. Pos, Len and Data are passed as text because the command resolves and
// converts them itself.
class OverlayTest : public StepTest {
 protected:
  OverlayBlk& Overlay(std::string pos, std::string len, std::string data, std::string buffer = "B") {
    auto& c = Add<OverlayBlk>();
    c.pos = std::move(pos);
    c.len = std::move(len);
    c.data = std::move(data);
    c.buffer = std::move(buffer);
    return c;
  }
};

// The span runs from Pos for Len bytes, or for the length of the data when Len is 0. DataLen
// becomes the larger of its old value and the span's end.
TEST_F(OverlayTest, WritesIntoTheBufferAndGrowsItWhenNeeded) {
  struct Case {
    const char* pos;
    const char* len;
    const char* data;
    std::string want;
    std::int32_t want_buff_len;
    bool reallocated;
  };
  // Pos 3 with Len 20 ends at byte 22, so DataLen grows from 10 to 22 although one byte is
  // written, and the gap reads as zeros. Pos 29 with three bytes ends at 31, past the 28 that
  // BuffLen 32 allows, so the area is reallocated at 48.
  const Case cases[] = {
      {"5", "0", "abc", "0123abc789", 32, false},       // Len 0: the whole data; DataLen stays
      {"9", "0", "abcd", "01234567abcd", 32, false},    // runs past the data: DataLen grows
      {"1", "10", "abc", "abc3456789", 32, false},      // Len over the data: 3 bytes written, DataLen 10
      {"1", "2", "abc", "ab23456789", 32, false},       // Len under the data: only Len bytes
      {"3", "20", "x", "01x3456789"s + std::string(12, '\0'), 32, false},  // span ends within BuffLen - 4
      {"29", "0", "xyz", "0123456789"s + std::string(18, '\0') + "xyz", 48, true},  // past BuffLen - 4
      {"1", "0", "", "0123456789", 32, false},          // nothing to write
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Pos=" << c.pos << " Len=" << c.len << " Data=" << c.data);
    test.buffers.clear();
    ClearLog();
    PutBuffer("B", "0123456789");  // BuffLen 32
    auto& block = Overlay(c.pos, c.len, c.data);
    EXPECT_EQ(Steps(ExecuteOverlayCmd, block).back(), 0);
    EXPECT_EQ(Bytes("B"), c.want);
    EXPECT_EQ(Buffer("B")->buff_len, c.want_buff_len);
    // last_data_len reports the whole buffer's DataLen, not the number of bytes written.
    EXPECT_EQ(test.last_data_len, static_cast<std::int32_t>(c.want.size()));
    EXPECT_EQ(Logged("bytes reallocated"), c.reallocated);
  }
}

// Len shows the setting as given, 0, and CalcLen the length worked out from the data, 3. The span
// ends at byte 7, so BuffDataLen stays 10.
TEST_F(OverlayTest, DetailLineShowsTheWrittenBytes) {
  PutBuffer("B", "0123456789");
  auto& c = Overlay("5", "0", "abc");
  Steps(ExecuteOverlayCmd, c);
  EXPECT_TRUE(Logged("I+++ Test Num=001     Buffer=B overlay at Pos=5 Len=0 CalcLen=3 BuffDataLen=10 Data=\"abc\"."));
}

// Pos 3 in a buffer that did not exist leaves bytes 1 and 2 as zeros, so four bytes are in use.
// Unlike InlineData, Overlay resolves variables in its data.
TEST_F(OverlayTest, CreatesAMissingBufferAndResolvesItsData) {
  PutVar("d", "XY");
  auto& c = Overlay("3", "0", "%d%", "New");
  EXPECT_EQ(Steps(ExecuteOverlayCmd, c).back(), 0);
  EXPECT_EQ(Bytes("New"), "\0\0XY"s);
  EXPECT_EQ(Buffer("New")->buff_len, 32);
}

TEST_F(OverlayTest, GrowingKeepsEveryHeldByte) {
  // A buffer filled to its last byte (as a got message can be): growing must not shorten it.
  BuffInfoBlk* buffer = PutBuffer("B", "0123456789");
  buffer->data_len = buffer->buff_len;  // 32 bytes held
  auto& c = Overlay("28", "0", "z");
  EXPECT_EQ(Steps(ExecuteOverlayCmd, c).back(), 0);
  EXPECT_EQ(Buffer("B")->data_len, 32);
  EXPECT_EQ(Bytes("B").substr(0, 10), "0123456789");
  // Pos 28 counts from 1, so the byte is at index 27.
  EXPECT_EQ(Bytes("B")[27], 'z');
}

TEST_F(OverlayTest, Failures) {
  struct Case {
    const char* pos;
    const char* len;
    std::int32_t rc;
    const char* line;  // a line the log must hold
    bool fatal;        // the conversion set the failure flag
  };
  // Text that is not a number sets the failure flag. Numbers out of range and unresolved variables
  // fail the command without it.
  const Case cases[] = {
      {"x", "0", kRcNotNumeric, "E134 Test Num=001     <Overlay Pos=\"x\" Len=\"0\"> a control value is not numeric.", true},
      {"1", "2b", kRcNotNumeric, "E198 Test Num=001     Non-numeric value \"2b\" for \"Len\".", true},
      {"0", "0", kRcBadRequest, "Pos must be 1 or more and Len 0 or more", false},
      {"-4", "0", kRcBadRequest, "Pos must be 1 or more and Len 0 or more", false},
      {"1", "-1", kRcBadRequest, "<Overlay Pos=\"1\" Len=\"-1\"> request is outside buffer=\"B\"", false},
      {"%nope%", "0", kRcUnresolved, "E046", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Pos=" << c.pos << " Len=" << c.len);
    test.buffers.clear();
    ClearLog();
    // Cleared each round, since a flag left by the first two rows would spoil the rows that expect
    // none.
    mcb.failure = 0;
    PutBuffer("B", "0123456789");
    auto& block = Overlay(c.pos, c.len, "abc");
    EXPECT_TRUE(Failed(Steps(ExecuteOverlayCmd, block)));
    EXPECT_EQ(test.last_cc, 2);
    EXPECT_EQ(test.last_rc, c.rc);
    EXPECT_TRUE(Logged(c.line));
    EXPECT_EQ(mcb.failure != 0, c.fatal);
    // A refused request must not have written a single byte.
    EXPECT_EQ(Bytes("B"), "0123456789");
  }
}

// The overlay ends at 40 + 3 - 1 = 42, beyond the 32-byte area, so a new one of 64 is requested.
// When that fails the old contents must survive, whereas InlineData gives up its old area before
// allocating.
TEST_F(OverlayTest, GrowthFailureLeavesTheBuffer) {
  PutBuffer("B", "0123456789");
  auto& c = Overlay("40", "0", "abc");
  // Declared after PutBuffer so that the failure meets the overlay's growth and not the setup.
  FailingAreas failing;
  EXPECT_TRUE(Failed(Steps(ExecuteOverlayCmd, c)));
  EXPECT_EQ(test.last_rc, kRcGrowFailed);
  EXPECT_TRUE(Logged("E+++ Test Num=001     Buffer=B BuffLen=64 malloc() failed."));
  EXPECT_EQ(Bytes("B"), "0123456789");
}

// The span would end at 2147483647 + 10 - 1 = 2147483656, more than a signed 32-bit length can
// hold. The command must report a failed growth and leave the buffer as it was.
TEST_F(OverlayTest, APositionBeyondThirtyTwoBitsFailsCleanly) {
  PutBuffer("B", "0123456789");
  auto& c = Overlay("2147483647", "10", "abc");
  EXPECT_TRUE(Failed(Steps(ExecuteOverlayCmd, c)));
  EXPECT_EQ(test.last_rc, kRcGrowFailed);
  EXPECT_EQ(Bytes("B"), "0123456789");
}

}  // namespace
}  // namespace korvane
