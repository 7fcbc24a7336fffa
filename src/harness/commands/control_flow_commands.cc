// Links of the If chain.
#include "harness/commands/control_flow_commands.h"

namespace korvane {

// Returns the link's address, so a caller can also set it. A null result means no link; a slot
// holding null is an unset one.
CommandBlk** NextBranchSlot(CommandBlk& block) {
  switch (block.type) {
    case CommandType::kIfStart: return &static_cast<IfStartBlk&>(block).next_branch;
    case CommandType::kElseIf: return &static_cast<ElseIfBlk&>(block).next_branch;
    case CommandType::kElse: return &static_cast<ElseBlk&>(block).next_branch;
    default: return nullptr;
  }
}

}  // namespace korvane
