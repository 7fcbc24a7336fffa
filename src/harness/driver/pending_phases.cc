// Phases whose real implementation has not landed yet: each returns success so the driver runs
// end to end. Whoever lands the real function deletes its stub from this file in the same commit
// (ParseScriptFile and ResolveCIBVars: parser; OpenLogFile, OpenReportFile, OpenUserLogFile:
// catalogue; PrepareTests and EndRun: prep; RunTests, IntervalStats, OpenResources,
// LoadAndParseMsgSetFiles, PrepareMsgSets: later work).
#include "harness/driver/phases.h"

namespace korvane {

int OpenResources(MCB&) { return 0; }
int LoadAndParseMsgSetFiles(MCB&) { return 0; }
int PrepareMsgSets(MCB&) { return 0; }
int IntervalStats(MCB&) { return 0; }

}  // namespace korvane
