// The MessageRate sub-element of a PutMsg: the rate at which a looping PutMsg sends messages.
//
// Built by the parser at the MessageRate start tag and owned by its PutMsg block. The rate engine
// (harness/timing/message_rate.h) keeps its state here across the executions of the PutMsg, which
// is how one rate spans the passes of a loop.
#pragma once

#include <cstdint>
#include <ctime>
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

/// The words of the modes, in the order of their values from 1.
inline constexpr std::string_view kMessageRateModeWords[] = {"BURST", "PACED", "RANDOM", "INCREMENTAL"};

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

  // The four texts after value resolution, as numbers (resolved again at every new second).
  std::int32_t from_value = 0;
  std::int32_t to_value = 0;
  std::int32_t incr_value = 0;
  std::int32_t interval_value = 0;

  // Calendar seconds.
  std::time_t next_increment = 0;  ///< INCREMENTAL: when the rate next rises
  std::time_t current_second = 0;

  std::int32_t rate = 0;       ///< target messages for the current second
  std::int32_t remaining = 0;  ///< messages of the current second still allowed after the one being sent

  // Counter values and spans in ticks.
  std::int64_t next_due = 0;
  std::int64_t spacing = 0;         ///< frequency / rate; 0 for BURST
  std::int64_t random_spacing = 0;  ///< RANDOM: the last gap drawn
};

}  // namespace korvane
