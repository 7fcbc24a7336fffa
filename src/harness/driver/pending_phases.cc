// Phases whose real implementation has not landed yet: each returns success so the driver runs
// end to end. Whoever lands the real function deletes its stub from this file in the same commit
// (ParseScriptFile and ResolveCIBVars: parser; OpenLogFile, OpenReportFile, OpenUserLogFile:
// catalogue; PrepareTests and EndRun: prep; RunTests: later work; IntervalStats: harness/timing;
// OpenResources: harness/mq).
#include "harness/driver/phases.h"

namespace korvane {}  // namespace korvane
