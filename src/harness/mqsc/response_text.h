// The text of a command server's response: appended to the MqscCommand's buffer and logged a line at
// a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// The lines of `text` as the log shows them: split at each line feed, carriage returns dropped; a
/// last line without a line feed is a line too, an empty text none.
std::vector<std::string> SplitResponseLines(std::string_view text);

/// The buffer length that holds `more` bytes behind `data_len` with 4 bytes to spare: `buff_len`
/// itself when they fit, else `buff_len` grown by 65500 as often as needed.
std::int64_t ResponseBuffLen(std::int64_t buff_len, std::int64_t data_len, std::int64_t more);

/// Appends `text` to `buffer`, moving its data into a larger area first when it does not fit (998
/// "... bytes reallocated"), and sets the test's LastDataLen. False after 996 "... malloc() failed"
/// when the larger area cannot be had; the buffer then holds what it held.
bool AppendResponseText(MCB& mcb, TestInfoBlk& test, BuffInfoBlk& buffer, std::string_view text);

/// Writes each line of `text` as the detail line "I+++ Test Num=nnn     <line>", unless detail lines
/// are suppressed.
void LogResponseLines(MCB& mcb, const TestInfoBlk& test, std::string_view text);

}  // namespace korvane
