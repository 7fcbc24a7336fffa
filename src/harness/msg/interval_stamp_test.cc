/*
 * Checks the stamp's byte layout and that the counter survives a write and a read.
 */
#include "harness/msg/interval_stamp.h"

#include <gtest/gtest.h>

#include <cstring>

namespace korvane {
namespace {

TEST(IntervalStamp, WritesMarkQueueManagerAndCounterAndReadsTheCounterBack) {
  unsigned char id[kIdentifierLength];
  // The non-zero fill makes bytes that the writer fails to clear visible.
  std::memset(id, 0xAA, sizeof id);
  WriteIntervalStamp(id, "A.VERY.LONG.QUEUE.MANAGER", 0x0102030405060708LL);
  EXPECT_EQ(std::memcmp(id, "KorvA.VERY.LONG.", 16), 0) << "twelve characters of the name";
  EXPECT_EQ(ReadIntervalStamp(id), 0x0102030405060708LL);

  WriteIntervalStamp(id, "QM", 5);
  EXPECT_EQ(std::memcmp(id, "KorvQM\0\0\0\0\0\0\0\0\0\0", 16), 0) << "the name is null-padded";
  // One changed byte in the mark is enough for refusal.
  id[0] = 'k';
  EXPECT_FALSE(ReadIntervalStamp(id).has_value());
}

}  // namespace
}  // namespace korvane
