// A compact, line-per-item text of what the parser built: the Control settings that differ from
// their defaults, the connections, the intervals, the Defaults variables and command blocks, and each
// test with its command blocks. Used by the parser's table tests to compare a parse with its
// expected result, and handy when looking into a script.
//
// A block line is its position, its name in messages and its fields: texts as name="value" (only
// when not empty, except for the settings that may be missing, which show name="" when given empty
// and nothing when missing; a text that should never be missing shows name=<missing>), flags by
// name, modes as name=N, and links as the position of the linked block (loop=2, end=7).
#pragma once

#include <string>

#include "harness/core/blocks_fwd.h"

namespace korvane {

std::string DumpParsedScript(const MCB& mcb);
/// One command block, without its position.
std::string DumpCommandBlock(const CommandBlk& block);

}  // namespace korvane
