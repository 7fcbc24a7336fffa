// The attributes of three Control entries that the parser checks at their end tag:
//
//   <IntervalLimit Name="RoundTrip" Percentile="99" MaxMs="50"/>   a percentile (above 0, at most 100)
//   <IntervalLimit Name="RoundTrip" Statistic="mean" MaxMs="20"/>  or "max"
//   <TestHtml DataLimit="1024">                                    bytes of message data the page shows
//   <TestLog Detail="Errors">                                      the log without successes' detail lines
//
// A value that is not a number gives E024 (Control.IntervalLimit.MaxMs, .Percentile,
// Control.TestHtml.DataLimit); a number out of range, a Statistic other than mean or max, a Detail
// other than All or Errors, and an IntervalLimit with both or neither of Percentile and Statistic
// give E083 on the console. Each sets the failure flag, so the parse fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "harness/core/blocks_fwd.h"
#include "harness/core/control_info_blk.h"
#include "harness/core/work_areas.h"

namespace korvane {

/// The limit described by the IntervalLimit attributes in `attributes`, or none after a refusal.
std::optional<IntervalLimitDef> ReadIntervalLimit(MCB& mcb, const AttributeBuffers& attributes);

/// Stores a DataLimit value (0 to 65536) in `limit`; refuses anything else as above.
void ReadHtmlDataLimit(MCB& mcb, std::string_view text, std::int32_t& limit);

/// Stores a TestLog Detail word (All or Errors, as written) in `detail`; refuses anything else
/// with E083.
void ReadLogDetail(MCB& mcb, std::string_view text, LogDetail& detail);

}  // namespace korvane
