// Step functions of the commands that work on buffers and text values without MQ: InlineData,
// Overlay, Extract, Substring, Length and Position. Each follows the step protocol
// (harness/run/step_protocol.h) and is called through the dispatch table.
//
// Positions count from 1. Extract and Substring copy at most kWorkAreaLength bytes. A position below 1
// or a negative length in Overlay, Extract and Substring fails the command with LastRC 9980, like a
// request beyond the data.
#pragma once

#include <cstdint>
#include <string_view>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// Largest piece that Extract and Substring copy.
inline constexpr std::int32_t kWorkAreaLength = 4096;

/// Reason codes of the data commands (with completion code 2).
inline constexpr std::int32_t kRcBadRequest = 9980;   ///< target not created; a piece beyond the data
inline constexpr std::int32_t kRcGrowFailed = 9991;   ///< Overlay could not enlarge the buffer

/// Position results that are not a position: `In` names neither a variable nor a buffer; `Of` is
/// empty; `From` + length of `Of` - 1 runs past the searched bytes; `Of` does not occur.
inline constexpr std::int32_t kPositionUnknownName = -4;
inline constexpr std::int32_t kPositionEmptyText = -3;
inline constexpr std::int32_t kPositionPastEnd = -2;
inline constexpr std::int32_t kPositionNotFound = -1;

/// The 1-based position of the first occurrence of `of` in `in` that starts at or after `from` (1 or
/// more), or one of the codes above (`in_found` false gives -4). Reads nothing beyond `in`.
std::int32_t FindPosition(std::string_view of, std::string_view in, bool in_found, std::int32_t from);

std::int32_t ExecuteInlineDataCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);
std::int32_t ExecuteOverlayCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);
std::int32_t ExecuteExtractCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);
std::int32_t ExecuteSubstringCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);
std::int32_t ExecuteLengthCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);
std::int32_t ExecutePositionCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);

}  // namespace korvane
