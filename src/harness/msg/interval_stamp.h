// Interval stamps carried in a message's MsgId or CorrelId.
//
// A PutMsg with IntervalInMsgId or IntervalInCorrelId writes a stamp: "Korv" in bytes 0 to 3, the
// first 12 characters of the connection's queue-manager name in bytes 4 to 15 (null-padded), and the
// performance counter in bytes 16 to 23, in the machine's byte order. A GetMsg with the same flag reads
// the counter back from a received identifier that begins with "Korv" and hands the start and end to
// its interval (interval_records.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvane {

inline constexpr std::size_t kIdentifierLength = 24;

/// Writes the stamp into a 24-byte identifier.
void WriteIntervalStamp(unsigned char* identifier, std::string_view qmgr, std::int64_t counter);

/// The counter of a stamp, or none when the identifier does not begin with "Korv".
std::optional<std::int64_t> ReadIntervalStamp(const unsigned char* identifier);

}  // namespace korvane
