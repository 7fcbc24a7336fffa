// GenerateMessage: lays out the message-tree node of one message of a set into a buffer.
//
// Every element is written at the buffer's end by its type (Char with Justify, PadChar, EndAlign
// and constant names; Hex; Int8 to Int64; PD); elements of a segment named "MQMD" set the fields of
// the MQMD variable instead. "%SegLen%" elements (and "-1", "-2", "-4") receive the width written
// since their segment (or the message) started once the segment is complete. Errors (E198, E233,
// E234, E236) set the test's result to -1 and stop the generation.
#pragma once

#include <cstdint>

#include "harness/core/blocks_fwd.h"

namespace korvane {

struct MsgSetTreeNode;

/// Clears the buffer's data and generates the children of `message`. `mqmd` may be null (then
/// MQMD segments change nothing). 0, or -1 when the generation failed.
int GenerateMessage(MCB& mcb, TestInfoBlk& test, BuffInfoBlk& buffer, const MsgSetTreeNode& message,
                    MQMDInfoBlk* mqmd);

}  // namespace korvane
