// Compare: checks a buffer of the test against a comparison file (optionally under a mask) or a
// regular expression, and the folders of one RFH2 variable against another.
#pragma once

#include <cstdint>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// Reason code of a comparison that found a difference (completion code 2).
inline constexpr std::int32_t kRcCompareMismatch = 9992;

/// The step function of Compare (command type 12).
std::int32_t ExecuteCompareCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);

}  // namespace korvane
