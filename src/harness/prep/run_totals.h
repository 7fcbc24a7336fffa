// The totals of a run that EndRun writes to the log and the report: one line per counted command kind
// that the script uses (I163 GetFile, I165 PutFile, I167 GetMsg, I169 PutMsg, I171 Compare, with the
// script-wide counters), then always the test results (I062) and the concurrency wait (I063).
#pragma once

namespace korvane {

struct MCB;

enum class TotalsTarget { kLog, kReport };

void WriteRunTotals(MCB& mcb, TotalsTarget target);

}  // namespace korvane
