// A printable rendering of the first bytes of some message data, for detail lines:
//   FormatQuotedData("Data=\"", kQuotedDataArea, "AB\nCD", 5)  ->  Data="AB.CD"
// At most 48 bytes are shown (fewer when the area is small); printable ASCII and the blank are copied,
// every other byte shows as a full stop; data of 49 bytes or more ends in ..." instead of ".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

/// Area sizes the callers use: a whole data rendering and an offset rendering.
inline constexpr std::size_t kQuotedDataArea = 1024;
inline constexpr std::size_t kQuotedOffsetArea = 128;

/// Most data bytes shown.
inline constexpr std::size_t kQuotedDataMaxShown = 48;

/// The byte as a detail line shows it: printable ASCII and the blank as they are, any other byte ".".
inline char PrintableOrDot(unsigned char b) { return (b >= 0x20 && b < 0x7F) ? static_cast<char>(b) : '.'; }

/// `prefix` (for example "Data=\"" or "DataAtOffset=\"") followed by the rendering of `data`. The shown
/// count is `length` cut to `area_size` less the prefix length less 4, then to 48. The prefix and the
/// closing are always whole. A negative length or a null `data` shows no bytes.
std::string FormatQuotedData(std::string_view prefix, std::size_t area_size, const void* data,
                             std::int64_t length);

}  // namespace korvane
