/*
 * Checks how buffers are found, created, sized and enlarged, using the MCB, test and log helpers
 * of the step fixture. The growth cases compare the bytes, both lengths and the log line after
 * each call, and the failure cases show that the old contents survive. The lookup case walks one
 * list through creation, a repeated lookup and refused names, so its later expectations depend on
 * the earlier steps.
 */
#include "harness/data/buff_info_blk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "harness/data/step_test_fixture.h"

namespace korvane {
namespace {

class BufferTest : public StepTest {};

TEST_F(BufferTest, GrowBufferSizes) {
  struct Case {
    std::int32_t buff_len, data_len;
    std::int64_t needed;
    std::int32_t want_len;  // BuffLen afterwards
  };
  const Case cases[] = {
      {48, 20, 28, 48},        // exactly enough room: unchanged
      {48, 20, 29, 96},        // one byte short: doubled
      {0, 0, 10, 1024},        // no area yet: doubling 0 is too small
      {100, 90, 500, 1024},    // doubled (200) still short of 590
      {1024, 1000, 3000, 4096},  // doubled (2048) short of 4000: (4000 / 1024 + 1) * 1024
      {1024, 1024, 1024, 2048},  // doubling exactly fits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.buff_len << "/" << c.data_len << " +" << c.needed);
    ClearLog();
    BuffInfoBlk buffer;
    buffer.name = "B";
    // With length 0 the area stays null, as in a new buffer; AllocateArea(0) would give one of 8
    // bytes instead.
    if (c.buff_len > 0) buffer.data = AllocateArea(c.buff_len);
    buffer.buff_len = c.buff_len;
    buffer.data_len = c.data_len;
    // The pattern has no zero bytes, so held data can be told from the zero fill behind it.
    for (std::int32_t i = 0; i < c.data_len; ++i) buffer.data[i] = static_cast<unsigned char>('a' + i % 26);
    EXPECT_EQ(GrowBuffer(mcb, buffer, c.needed), 0);
    EXPECT_EQ(buffer.buff_len, c.want_len);
    EXPECT_EQ(buffer.data_len, c.data_len);  // the caller advances it
    for (std::int32_t i = 0; i < c.data_len; ++i) ASSERT_EQ(buffer.data[i], 'a' + i % 26) << i;
    // Runs through the 8 bytes behind the usable size as well, which a reader of the data as text
    // relies on for its terminator.
    for (std::int32_t i = c.data_len; i < c.want_len + 8; ++i) ASSERT_EQ(buffer.data[i], 0) << i;
    // An unchanged length means the early return, which logs nothing.
    if (c.want_len == c.buff_len) {
      EXPECT_TRUE(LogLines().empty());
    } else {
      EXPECT_EQ(LogLinesOf("I235"), std::vector<std::string>{"I235 Resized buffer=\"B\" from " +
                                                             std::to_string(c.buff_len) + " bytes to " +
                                                             std::to_string(c.want_len) + " bytes."});
    }
  }
  EXPECT_EQ(mcb.failure, 0);
}

TEST_F(BufferTest, GrowBufferFailureKeepsTheOldArea) {
  BuffInfoBlk* buffer = PutBuffer("B", "abc");
  const unsigned char* old_area = buffer->data.get();
  {
    // The inner block limits the failing allocator to this one call. Doubling 32 gives 64, short
    // of 3 + 100, so the size asked for is 103 / 1024 + 1 = 1 block of 1024, the figure in the
    // E234 line.
    FailingAreas failing;
    EXPECT_EQ(GrowBuffer(mcb, *buffer, 100), -1);
  }
  EXPECT_EQ(buffer->data.get(), old_area);
  // FittedBuffLen(3) is (19 / 16 + 1) * 16 = 32, the size before the failed call.
  EXPECT_EQ(buffer->buff_len, 32);
  EXPECT_EQ(Bytes("B"), "abc");
  EXPECT_EQ(LogLinesOf("E234"), std::vector<std::string>{"E234 Unable to resize buffer=\"B\" to 1024 bytes."});
  EXPECT_EQ(mcb.failure, kFailed);
}

TEST_F(BufferTest, GrowBufferRefusesASizeBeyondThirtyTwoBits) {
  BuffInfoBlk* buffer = PutBuffer("B", "abc");
  // Three held bytes plus kMaxBuffLen round up to 2147483648, so AllocateArea returns null on the
  // range check without calling the allocator.
  EXPECT_EQ(GrowBuffer(mcb, *buffer, kMaxBuffLen), -1);
  EXPECT_EQ(Bytes("B"), "abc");
  EXPECT_EQ(LogLinesOf("E234").size(), 1u);
}

TEST_F(BufferTest, FindAndLocateOrCreate) {
  BuffInfoBlk* made = LocateOrCreateBuffer(mcb, test, std::string("Buf"));
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->HasData());
  EXPECT_EQ(made->buff_len, 0);
  EXPECT_EQ(made->data_len, 0);
  EXPECT_EQ(LocateOrCreateBuffer(mcb, test, std::string("Buf")), made);  // found, not made again
  EXPECT_EQ(FindBuffer(test.buffers, "Buf"), made);
  EXPECT_EQ(FindBuffer(test.buffers, "buf"), nullptr);   // case-sensitive
  EXPECT_EQ(FindBuffer(test.buffers, "Bu"), nullptr);    // same length and bytes
  EXPECT_EQ(FindBuffer(test.buffers, "Buff"), nullptr);
  EXPECT_EQ(test.buffers.size(), 1u);
  EXPECT_EQ(test.result, 0);

  EXPECT_EQ(LocateOrCreateBuffer(mcb, test, std::string()), nullptr);
  EXPECT_EQ(test.result, -1);
  // Reset so that the next -1 is known to come from the missing name and not from the empty one
  // before it.
  test.result = 0;
  EXPECT_EQ(LocateOrCreateBuffer(mcb, test, std::nullopt), nullptr);
  EXPECT_EQ(test.result, -1);
  EXPECT_EQ(test.buffers.size(), 1u);
}

TEST_F(BufferTest, AreasAreZeroFilledWithEightBytesOfSlack) {
  ByteArea area = AllocateArea(16);
  ASSERT_NE(area, nullptr);
  // 24 is the usable 16 bytes plus the slack of 8.
  for (int i = 0; i < 24; ++i) EXPECT_EQ(area[i], 0);
  EXPECT_EQ(AllocateArea(-1), nullptr);
  EXPECT_EQ(AllocateArea(kMaxBuffLen + 1), nullptr);
  EXPECT_EQ(FittedBuffLen(20), 48);
  EXPECT_EQ(FittedBuffLen(0), 32);
  EXPECT_EQ(FittedBuffLen(16), 48);
  EXPECT_EQ(FittedBuffLen(15), 32);
}

}  // namespace
}  // namespace korvane
