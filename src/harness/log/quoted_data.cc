/*
 * Settles how many bytes may be shown, appends each through PrintableOrDot, and picks the closing
 * last.
 */
#include "harness/log/quoted_data.h"

#include <algorithm>

namespace korvane {

std::string FormatQuotedData(std::string_view prefix, std::size_t area_size, const void* data,
                             std::int64_t length) {
  std::size_t shown = (data && length > 0) ? static_cast<std::size_t>(length) : 0;
  // Compared before subtracting, because an unsigned difference below zero would wrap to a huge
  // room. Area 16 with a prefix of 6 leaves 6.
  std::size_t room = area_size > prefix.size() + 4 ? area_size - prefix.size() - 4 : 0;
  shown = std::min({shown, room, kQuotedDataMaxShown});

  std::string out(prefix);
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < shown; ++i) {
    unsigned char b = bytes[i];
    out += PrintableOrDot(b);
  }
  // The closing follows the caller's length, not the shown count.
  out += length > static_cast<std::int64_t>(kQuotedDataMaxShown) ? "...\"" : "\"";
  return out;
}

}  // namespace korvane
