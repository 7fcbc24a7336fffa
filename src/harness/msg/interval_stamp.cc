/*
 * Packs a counter behind a mark and a queue-manager name into a message identifier and reads it
 * back; both directions rely on the same offsets, which fill the 24 bytes exactly.
 */
#include "harness/msg/interval_stamp.h"

#include <algorithm>
#include <cstring>

namespace korvane {
namespace {

constexpr std::string_view kStampMark = "Korv";
constexpr std::size_t kQMgrOffset = 4;
constexpr std::size_t kQMgrLength = 12;
constexpr std::size_t kCounterOffset = 16;

}  // namespace

void WriteIntervalStamp(unsigned char* identifier, std::string_view qmgr, std::int64_t counter) {
  // Clearing first pads a short name with nulls and removes the identifier's earlier content.
  std::memset(identifier, 0, kIdentifierLength);
  std::memcpy(identifier, kStampMark.data(), kStampMark.size());
  const std::size_t n = std::min(qmgr.size(), kQMgrLength);
  std::memcpy(identifier + kQMgrOffset, qmgr.data(), n);
  std::memcpy(identifier + kCounterOffset, &counter, sizeof(counter));
}

std::optional<std::int64_t> ReadIntervalStamp(const unsigned char* identifier) {
  if (std::memcmp(identifier, kStampMark.data(), kStampMark.size()) != 0) return std::nullopt;
  std::int64_t counter = 0;
  // Copied bytewise, as the identifier need not be aligned for a 64-bit read.
  std::memcpy(&counter, identifier + kCounterOffset, sizeof(counter));
  return counter;
}

}  // namespace korvane
