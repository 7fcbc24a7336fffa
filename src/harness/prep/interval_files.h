// The interval files that PrepareTests opens, one per interval of the script, when the Control
// section's TestInterval names a file prefix other than "NONE". An interval's file is
// <dir>/<prefix><interval name>.<extension> (the bare name when the directory is empty), created or
// truncated, or appended to when TestInterval asks for it; it is closed when the interval is released.
#pragma once

#include <string>

namespace korvane {

struct IntervalInfoBlk;
struct MCB;

/// The path of an interval's file from the Control section's TestInterval settings.
std::string IntervalFilePath(const MCB& mcb, const IntervalInfoBlk& interval);

/// True when the Control section asks for interval files (a prefix that is non-empty and not "NONE").
bool IntervalFilesWanted(const MCB& mcb);

/// Opens the interval's file: "I122 Korvane TestInterval.File=... opened." to the console and the log;
/// on failure E005 to the console, the failure flag set and -1.
int OpenIntervalFile(MCB& mcb, IntervalInfoBlk& interval);

}  // namespace korvane
