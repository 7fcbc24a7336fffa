// The step protocol: the contract every step function keeps, and the pieces it is built from.
//
// A command moves through the states of CommandState (harness/core/command_blk.h). One call of its
// step function does one state's work:
//
//   CMD_INITIALISE  I044; the no-progress flag cleared; attributes resolved; -> CMD_RUN, 0.
//                   A failure found here: LastCC 2 and an internal reason code -> CMD_FAILED, -1.
//   CMD_RUN         I045 (most commands only with a log); the operation; then the reason-code lists
//                   (reason_codes.h), success -> CMD_COMPLETED, 0; failure -> CMD_FAILED, -1 (or
//                   CMD_COMPLETED, 0 when IfFollowsRule applies); still waiting -> CMD_RUN, 0.
//   CMD_COMPLETED   I038 with the execution time -> CMD_DONE, 0.
//   CMD_FAILED      E051 with the execution time -> CMD_DONE, -1.
//   any other       E069 naming the step function; LastCC 2, LastRC 9970; the failure flag -> CMD_FAILED, -1.
//
// A step function writes its own I044/I045 suffixes and detail lines and calls these helpers for the
// rest, so that the messages, the counters and the no-progress flag are the same for every command.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "harness/core/blocks_fwd.h"
#include "harness/core/command_blk.h"
#include "harness/core/command_counters.h"

namespace korvane {

/// Completion code of a command that failed for a reason of the harness.
inline constexpr std::int32_t kCcHarnessFailure = 2;

/// Internal reason codes (with completion code 2).
inline constexpr std::int32_t kRcLogicError = 9970;       ///< step called in a state it does not handle
inline constexpr std::int32_t kRcBufferNotFound = 9981;   ///< the named buffer cannot be found or created
inline constexpr std::int32_t kRcUnresolved = 9982;       ///< an attribute value cannot be resolved
inline constexpr std::int32_t kRcNotNumeric = 9983;       ///< a numeric attribute is not numeric
inline constexpr std::int32_t kRcDependentStep = 9990;    ///< a dependent load, conversion or variable step failed

/// Stores LastCC and LastRC of the test.
void SetTestCCRC(TestInfoBlk& test, std::int32_t cc, std::int32_t rc);

/// Seconds since the test's current command was initialised, from the performance counter.
double ElapsedSeconds(MCB& mcb, const TestInfoBlk& test);

/// Adds one execution of a counted command to the test's and the script's counters: the total and
/// the successful or the failed count.
void CountCommand(MCB& mcb, TestInfoBlk& test, CountedCommand kind, bool success);

/// "I044 ... Command=<display><suffix>. Initialise." to the log; clears the no-progress flag.
void WriteInitialise(MCB& mcb, const TestInfoBlk& test, std::string_view display, std::string_view suffix = {});

/// "I045 ... Command=<display><suffix>. Run." to the log.
void WriteRun(MCB& mcb, const TestInfoBlk& test, std::string_view display, std::string_view suffix = {});

/// CMD_COMPLETED: I038 with the execution time; no-progress flag cleared; -> CMD_DONE; returns 0.
std::int32_t StepCompleted(MCB& mcb, TestInfoBlk& test, CommandBlk& command, std::string_view display);

/// CMD_FAILED: E051 with the execution time; no-progress flag cleared; -> CMD_DONE; returns -1.
std::int32_t StepFailed(MCB& mcb, TestInfoBlk& test, CommandBlk& command, std::string_view display);

/// A state the step function does not handle: E069 with `step_name`; LastCC 2 and LastRC 9970 unless
/// `sets_codes` is false; -> CMD_FAILED; the failure flag; returns -1.
std::int32_t StepLogicError(MCB& mcb, TestInfoBlk& test, CommandBlk& command, std::string_view step_name,
                            bool sets_codes = true);

/// The shared tail of a step function, for the states after CMD_RUN: CMD_COMPLETED -> StepCompleted,
/// CMD_FAILED -> StepFailed, anything else -> StepLogicError. `display` defaults to the command's name.
std::int32_t FinishStep(MCB& mcb, TestInfoBlk& test, CommandBlk& command, std::string_view step_name,
                        std::optional<std::string_view> display = std::nullopt, bool sets_codes = true);

/// A failure the step finds itself (resolution, a missing buffer, a non-numeric value): no-progress
/// flag cleared; LastCC 2 and `rc`; a failure counted for `counted`; -> CMD_FAILED; returns -1.
std::int32_t FailCommand(MCB& mcb, TestInfoBlk& test, CommandBlk& command, std::int32_t rc,
                         std::optional<CountedCommand> counted = std::nullopt);

/// The operation succeeded: no-progress flag cleared; codes stored; a success counted for `counted`;
/// -> CMD_COMPLETED; returns 0.
std::int32_t CompleteCommand(MCB& mcb, TestInfoBlk& test, CommandBlk& command, std::int32_t cc, std::int32_t rc,
                             std::optional<CountedCommand> counted = std::nullopt);

/// The operation failed in CMD_RUN (or a waiting command gave up): no-progress flag cleared (the
/// command is no longer waiting, so the pass does not end in an idle sleep); codes stored; a failure counted for
/// `counted`; -> CMD_FAILED, -1. When `if_follows` holds (the command is one that IfFollowsRule covers
/// and the next command is a marked If) -> CMD_COMPLETED, 0 instead, with the failure's codes kept.
std::int32_t FailRun(MCB& mcb, TestInfoBlk& test, CommandBlk& command, std::int32_t cc, std::int32_t rc,
                     std::optional<CountedCommand> counted, bool if_follows);

}  // namespace korvane
