// The binding of a message set's messages to its templates, and the message tree that Select turns
// into message data. Run once per set by PrepareMsgSets (after the local code page and encoding are
// settled); every error is logged (E147 to E151, E229, E232) and fails the phase.
#pragma once

#include <string>

#include "harness/core/blocks_fwd.h"

namespace korvane {

struct MsgSetTreeNode;

/// Binds segments and data, numbers the occurrences and builds the message tree of `set`. 0 or -1.
int PrepareMsgSet(MCB& mcb, MsgSetHdr& set);

/// "Msg#<n>(<type>)" followed by ".<name>[<occurrence>]" for each node below the message down to
/// `node` (a data-tree or message-tree node).
std::string MsgSetNodePath(const MsgSetTreeNode& node);

}  // namespace korvane
