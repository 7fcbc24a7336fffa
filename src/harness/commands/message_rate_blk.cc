// Mode names of the MessageRate sub-element.
#include "harness/commands/message_rate_blk.h"

namespace korvane {

MessageRateMode MessageRateModeFromText(std::string_view text) {
  if (text == "BURST") return MessageRateMode::kBurst;
  if (text == "PACED") return MessageRateMode::kPaced;
  if (text == "RANDOM") return MessageRateMode::kRandom;
  if (text == "INCREMENTAL") return MessageRateMode::kIncremental;
  return MessageRateMode::kNone;
}

}  // namespace korvane
