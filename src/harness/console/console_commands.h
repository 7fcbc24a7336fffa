// Step functions of the commands that connect a test to its surroundings without MQ: StdIn, StdOut,
// UserLog, System and WaitOnTime. Each follows the step protocol (harness/run/step_protocol.h).
//
// StdIn's read, System's command and WaitOnTime's IntervalMillis sleep hold the only thread: no other
// test takes a step meanwhile. WaitOnTime's Interval and Time wait by polling and let the others run.
// Time comes from the MCB's clock, so tests run WaitOnTime on a fake clock.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// Longest line StdIn reads; the rest of a longer line is read and dropped.
inline constexpr std::size_t kStdInLineLength = 1023;

/// LastRC of a System command whose command interpreter could not be started.
inline constexpr std::int32_t kRcSystemNotRun = 9990;
/// A command ended by a signal reports 128 + the signal's number, as the shell does.
inline constexpr std::int32_t kSignalExitBase = 128;

/// The stream StdIn reads (standard input unless a test points it elsewhere); null restores it.
std::FILE* StdInStream();
std::FILE* SetStdInStream(std::FILE* stream);

/// One line from `stream` as fgets gives it with a 1024-byte buffer: at most 1023 characters,
/// the line feed included when it fits; the rest of a longer line is consumed. None at the end of
/// input with nothing read, or on a read error.
std::optional<std::string> ReadInputLine(std::FILE* stream);

/// The return code of a command run through the command interpreter, from the status that
/// std::system reports: the exit status (WEXITSTATUS); 128 + the signal for a command ended by a
/// signal; kRcSystemNotRun when no interpreter could be started (status -1).
std::int32_t DecodeSystemStatus(int status);

std::int32_t ExecuteStdInCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);
std::int32_t ExecuteStdOutCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);
std::int32_t ExecuteUserLogCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);
std::int32_t ExecuteSystemCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);
std::int32_t ExecuteWaitOnTimeCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);

}  // namespace korvane
