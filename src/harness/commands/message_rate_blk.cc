// Mode names of the MessageRate sub-element.
#include "harness/commands/message_rate_blk.h"

#include <cstddef>
#include <iterator>

namespace korvane {

MessageRateMode MessageRateModeFromText(std::string_view text) {
  for (std::size_t i = 0; i < std::size(kMessageRateModeWords); ++i) {
    if (text == kMessageRateModeWords[i]) return static_cast<MessageRateMode>(i + 1);
  }
  return MessageRateMode::kNone;
}

}  // namespace korvane
