// The MessageRate sub-element of a PutMsg: the rate at which a looping PutMsg sends messages.
//
// Built by the parser at the MessageRate start tag and owned by its PutMsg block. The rate engine
// adds its run-time state (resolved values, period and spacing) here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

enum class MessageRateMode : std::int32_t {
  kNone = 0,
  kBurst = 1,
  kPaced = 2,
  kRandom = 3,
  kIncremental = 4,
};

/// The mode of a `Mode` text ("BURST", "PACED", "RANDOM", "INCREMENTAL"); kNone for any other.
MessageRateMode MessageRateModeFromText(std::string_view text);

struct MessageRateBlk {
  std::string from;
  std::string to;
  std::string incr = "0";      ///< as written for INCREMENTAL, else "0"
  std::string interval = "0";  ///< the `Interval` attribute for INCREMENTAL, else "0"
  MessageRateMode mode = MessageRateMode::kNone;
  bool align = true;       ///< until the first use has waited for a whole second
  bool initialise = true;  ///< until the first call has set the engine up
  bool completed = false;  ///< an INCREMENTAL run has passed `To`
};

}  // namespace korvane
