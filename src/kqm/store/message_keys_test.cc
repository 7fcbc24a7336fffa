// Message keys sort in get order within a queue and never stray into another queue's range; own
// MsgIds give back their keys.
#include "kqm/store/message_keys.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kqm {
namespace {

TEST(MessageKeyTest, KeysSortInGetOrderInsideTheirQueuesRange) {
  // Each key must sort before the next: higher priority first, then first in first out.
  const int64_t in_order[] = {
      MessageKey(3, 9, kMaxKeyCounter), MessageKey(3, 8, 1), MessageKey(3, 5, 1),
      MessageKey(3, 5, 2),              MessageKey(3, 0, 1), MessageKey(3, 0, kMaxKeyCounter),
  };
  for (size_t i = 0; i + 1 < std::size(in_order); i++) EXPECT_LT(in_order[i], in_order[i + 1]) << i;
  for (int64_t key : in_order) {
    EXPECT_GT(key, FirstKeyOf(3));
    EXPECT_LE(key, LastKeyOf(3));
    EXPECT_EQ(SlotOfKey(key), 3);
  }
  EXPECT_EQ(LastKeyOf(3) + 1, FirstKeyOf(4));
  EXPECT_GT(MessageKey(kMaxSlot, 0, kMaxKeyCounter), 0) << "the largest key stays positive";
  for (int32_t p = 0; p <= 9; p++) EXPECT_EQ(PriorityOfKey(MessageKey(7, p, 12)), p);
  // Messages of priority 5 or more: up to the last key of priority 5, not one of priority 4.
  EXPECT_GE(LastKeyAtLeast(3, 5), MessageKey(3, 5, kMaxKeyCounter));
  EXPECT_LT(LastKeyAtLeast(3, 5), MessageKey(3, 4, 1));
  EXPECT_GE(LastKeyAtLeast(3, 0), MessageKey(3, 0, kMaxKeyCounter));
}

TEST(MessageKeyTest, OwnMessageIdsCarryTheirKeys) {
  MessageIdNonce nonce = NewMessageIdNonce();
  MQBYTE24 id;
  for (int64_t key : {MessageKey(1, 0, 1), MessageKey(kMaxSlot, 9, kMaxKeyCounter)}) {
    OwnMessageId(nonce, key, id);
    EXPECT_EQ(memcmp(id, "KQM", 3), 0);
    EXPECT_EQ(KeyOfMessageId(id), key);
  }
  MQBYTE24 other = {'A', 'M', 'Q', ' '};
  EXPECT_EQ(KeyOfMessageId(other), 0);
  memset(other, 0xff, sizeof other);
  EXPECT_EQ(KeyOfMessageId(other), 0) << "only the KQM form carries a key";
}

}  // namespace
}  // namespace kqm
