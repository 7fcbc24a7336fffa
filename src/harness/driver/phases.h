// The start-up phases of a run, and the three routines that follow them.
//
// Each returns 0 on success and -1 on failure; a phase that fails has already written the message
// that says why. The driver runs them in this order and stops at the first -1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// The MCB's work areas, program parameters (variables "1", "2", ...), global built-ins and the
/// Control defaults. argv[1] is the script file name.
int InitCBs(MCB& mcb, int argc, const char* const* argv);
/// Loads an XML file whole and compacts the whitespace between tags. `length` gets the compacted
/// length; `report` announces I012. The driver passes the script file name and the MCB's script
/// text and length; the MQMD, RFH2 and message-set loaders use it too.
int LoadXMLFile(MCB& mcb, const std::string& name, std::vector<char>& text, std::int32_t& length,
                bool report);
int ParseScriptFile(MCB& mcb);
int ResolveCIBVars(MCB& mcb);
int OpenLogFile(MCB& mcb);
int OpenReportFile(MCB& mcb);
int OpenUserLogFile(MCB& mcb);
int OpenResources(MCB& mcb);
int LoadAndParseMsgSetFiles(MCB& mcb);
int PrepareMsgSets(MCB& mcb);
int PrepareTests(MCB& mcb);

/// After the phases; their results do not end the run.
int RunTests(MCB& mcb);
int IntervalStats(MCB& mcb);
int EndRun(MCB& mcb);

}  // namespace korvane
