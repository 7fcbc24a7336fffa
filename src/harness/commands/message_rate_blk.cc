// Mode names of the MessageRate sub-element.
#include "harness/commands/message_rate_blk.h"

#include "harness/core/word_index.h"

namespace korvane {

MessageRateMode MessageRateModeFromText(std::string_view text) {
  const auto i = WordIndex(kMessageRateModeWords, text);
  return i ? static_cast<MessageRateMode>(*i + 1) : MessageRateMode::kNone;
}

}  // namespace korvane
