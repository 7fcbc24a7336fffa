// The script parser: turns the compacted script text into the run's settings, connection
// definitions, tests and command blocks.
//
// Design. The whole text is handed to expat in one call; the start, end and character-data
// callbacks keep their state in the MCB's parse work areas (depth, element names and codes per
// depth, the attribute buffers, the character data, the CSE, the reason-code lists, the scratch
// List/MQMD/RFH2 blocks and the open-loop and open-conditional stacks), so nothing is allocated per
// element but the character data and the blocks that are built.
//
//   start tag  - name checked and coded, attributes read into their buffers (Format escapes
//                decoded), required attributes checked, blocks that belong to the start built
//                (loops, If, Finally, IntervalStart/End, StdIn, MessageRate), usage flags set
//   characters - appended to the character data, which every tag clears
//   end tag    - by depth: the root, the sections, Control entries, Defaults entries, and inside a
//                test the command blocks, variable declarations, closed loops and conditionals and
//                the sub-elements that fill the CSE
//
// A test's commands are one flat list; loops and conditionals are start and end blocks linked to
// each other (harness/commands/control_flow_commands.h). Every refusal writes its message (most
// of them on the console, the element path after those that end in "Element="), sets the failure
// flag, and from then on the callbacks return at once, so the rest of the document is only checked
// for being well-formed. Tested by script_parser_test.cc and script_refusals_test.cc.
#pragma once

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// Makes sure the parse work areas that the parser owns (the CSE, the scratch List/MQMD/RFH2
/// blocks, the Control and Defaults blocks) exist; InitCBs may call it, ParseScriptFile does.
void EnsureScriptWorkAreas(MCB& mcb);

}  // namespace korvane
