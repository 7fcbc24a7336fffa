// Writing the result files at the end of a run (EndRun calls it first, for a completed, an interrupted
// and a failed start-up run alike): the JUnit XML and the HTML page, each where result_paths.h says.
// A file is written whole under a temporary name beside it and then renamed, so that a reader never
// sees half a file. A file that cannot be written gives E005 with "TestJUnit.File" or "TestHtml.File"
// on the console and in the log and sets the failure flag; the run's exit status stays as it is.
#pragma once

#include <string>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// Completes the results from the MCB (totals, tests that never ended, the finish time) and writes the
/// files asked for. Does nothing when no result file is asked for.
void WriteResultFiles(MCB& mcb);

/// Writes `text` to `path` through a temporary file and a rename. False with errno set on failure.
bool WriteWholeFile(const std::string& path, const std::string& text);

}  // namespace korvane
