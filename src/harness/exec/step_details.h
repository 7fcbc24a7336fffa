// Small pieces shared by the step functions of this folder: detail lines and the failure of a
// command with an internal reason code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// "I+++ Test Num=nnn     <text>." to the log, unless detail lines are suppressed (no log file).
void InfoDetail(MCB& mcb, const TestInfoBlk& test, std::string_view text);

/// "E+++ Test Num=nnn     <text>." through LogMsg (on the console without a log file).
void ErrorDetail(MCB& mcb, const TestInfoBlk& test, std::string_view text);

/// Writes the error detail line, then fails the command: LastCC 2, LastRC `rc`, CMD_FAILED, -1.
std::int32_t FailWithDetail(MCB& mcb, TestInfoBlk& test, CommandBlk& command, std::int32_t rc,
                            std::string_view text);

/// `"<text>"` in double quotes.
std::string Quoted(std::string_view text);

}  // namespace korvane
