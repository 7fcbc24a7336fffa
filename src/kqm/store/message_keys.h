// Message keys: the rowid of a message row is its place in get order.
//
// A key holds the queue's slot (bits 47-62), nine minus the message's priority (bits 43-46) and the
// queue's message counter (bits 0-42), so that the messages of one queue are one range of keys,
// sorted by priority (highest first) and, within a priority, first in first out. A slot is given
// to a queue when it is defined and taken back when it is deleted; the counter of a slot goes on
// from where the slot's last queue left it, so no key is ever used twice in a store.
//
// A MsgId that the queue manager makes carries the key of its message: "KQM", 13 bytes that are
// random per store connection, then the key. Only the messages whose MsgId is not their own key's
// need an index entry to be found by MsgId.
#ifndef KQM_STORE_MESSAGE_KEYS_H_
#define KQM_STORE_MESSAGE_KEYS_H_

#include <cmqc.h>

#include <array>
#include <cstdint>

namespace kqm {

// (The SQL of the store writes these shifts as numbers: kqm/store/schema.cc, messages.cc.)
constexpr int kKeySlotShift = 47;
constexpr int kKeyPriorityShift = 43;
constexpr int64_t kMaxSlot = (int64_t{1} << (63 - kKeySlotShift)) - 1;
constexpr int64_t kMaxKeyCounter = (int64_t{1} << kKeyPriorityShift) - 1;

/// The key of the message numbered `counter` (1 ... kMaxKeyCounter) of priority `priority` (0-9)
/// on the queue of slot `slot` (1 ... kMaxSlot).
constexpr int64_t MessageKey(int64_t slot, int32_t priority, int64_t counter) {
  return (slot << kKeySlotShift) | (int64_t{9 - priority} << kKeyPriorityShift) | counter;
}
/// The first and the last key the messages of slot `slot` can have.
constexpr int64_t FirstKeyOf(int64_t slot) { return slot << kKeySlotShift; }
constexpr int64_t LastKeyOf(int64_t slot) { return FirstKeyOf(slot + 1) - 1; }
/// The last key of slot `slot` for messages of priority `priority` or more.
constexpr int64_t LastKeyAtLeast(int64_t slot, int32_t priority) {
  return FirstKeyOf(slot) + (int64_t{10 - priority} << kKeyPriorityShift) - 1;
}
constexpr int64_t SlotOfKey(int64_t key) { return key >> kKeySlotShift; }
constexpr int32_t PriorityOfKey(int64_t key) {
  return 9 - static_cast<int32_t>((key >> kKeyPriorityShift) & 0xF);
}

using MessageIdNonce = std::array<uint8_t, 13>;

/// A nonce from the system's random source (the clock and the process when it has none).
MessageIdNonce NewMessageIdNonce();
/// The MsgId the queue manager gives the message of key `key`.
void OwnMessageId(const MessageIdNonce& nonce, int64_t key, MQBYTE24 id);
/// The key an own MsgId carries, or 0 when `id` does not have that form (a key of 0 is none).
int64_t KeyOfMessageId(const MQBYTE24 id);

}  // namespace kqm

#endif  // KQM_STORE_MESSAGE_KEYS_H_
