// Phases whose real implementation has not landed yet: each returns success so the driver runs
// end to end. Whoever lands the real function deletes its stub from this file in the same commit
// (ParseScriptFile and ResolveCIBVars: parser; OpenLogFile, OpenReportFile, OpenUserLogFile:
// catalogue; PrepareTests and EndRun: prep; RunTests, IntervalStats,
// LoadAndParseMsgSetFiles, PrepareMsgSets: later work; OpenResources: harness/mq).
#include "harness/driver/phases.h"
#include "harness/mq/local_defaults.h"

namespace korvane {

int LoadAndParseMsgSetFiles(MCB&) { return 0; }
// The first step of PrepareMsgSets settles the local code page and encoding; the message-set steps
// follow it once message sets are built.
int PrepareMsgSets(MCB& mcb) { return SettleLocalDefaults(mcb); }
int IntervalStats(MCB&) { return 0; }

}  // namespace korvane
