// Own MsgIds and their nonces.
#include "kqm/store/message_keys.h"

#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

namespace kqm {

// Builds identifiers from 3 prefix bytes, 13 nonce bytes and 8 key bytes, and reads the key back
// from that layout.
MessageIdNonce NewMessageIdNonce() {
  MessageIdNonce nonce{};
  if (getrandom(nonce.data(), nonce.size(), 0) != static_cast<ssize_t>(nonce.size())) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    uint64_t mix = static_cast<uint64_t>(ts.tv_nsec) ^ (static_cast<uint64_t>(ts.tv_sec) << 20) ^
                   (static_cast<uint64_t>(getpid()) << 44);
    memcpy(nonce.data(), &mix, sizeof mix);
  }
  return nonce;
}

void OwnMessageId(const MessageIdNonce& nonce, int64_t key, MQBYTE24 id) {
  memcpy(id, "KQM", 3);
  memcpy(id + 3, nonce.data(), nonce.size());
  uint64_t k = static_cast<uint64_t>(key);
  // Highest byte first, whatever the machine's byte order, as KeyOfMessageId reads it: key 0x0102
  // puts 01 in id[22] and 02 in id[23].
  for (int i = 0; i < 8; i++) id[16 + i] = static_cast<MQBYTE>(k >> (56 - 8 * i));
}

int64_t KeyOfMessageId(const MQBYTE24 id) {
  if (memcmp(id, "KQM", 3) != 0) return 0;
  uint64_t k = 0;
  for (int i = 0; i < 8; i++) k = (k << 8) | id[16 + i];
  // Clearing the top bit keeps the result from being negative.
  return static_cast<int64_t>(k & 0x7fffffffffffffff);
}

}  // namespace kqm
