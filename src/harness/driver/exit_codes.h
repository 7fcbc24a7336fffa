// Exit statuses of KorvaneS: one per start-up phase, and the failure count of a completed run.
//
// A POSIX exit status has 8 bits, so the phase codes count down from 255 and a completed run's count
// stops at 243 (docs/exit-status.md).
#pragma once

#include <cstdint>

#include "harness/core/blocks_fwd.h"

namespace korvane {

inline constexpr int kExitUsage = 255;
inline constexpr int kExitInitCBs = 254;
inline constexpr int kExitLoadXMLFile = 253;
inline constexpr int kExitParseScriptFile = 252;
inline constexpr int kExitResolveCIBVars = 251;
inline constexpr int kExitOpenLogFile = 250;
inline constexpr int kExitOpenReportFile = 249;
inline constexpr int kExitOpenUserLogFile = 248;
inline constexpr int kExitOpenResources = 247;
inline constexpr int kExitLoadAndParseMsgSetFiles = 246;
inline constexpr int kExitPrepareMsgSets = 245;
inline constexpr int kExitPrepareTests = 244;
/// The highest failure count a completed run can report.
inline constexpr int kMaxFailureExit = 243;

/// Failed tests, incomplete tests, failed GetFile, PutFile, GetMsg, PutMsg and Compare commands and
/// breached latency limits (IntervalLimit), summed and capped at 243.
int CompletedRunExitCode(const MCB& mcb);

}  // namespace korvane
