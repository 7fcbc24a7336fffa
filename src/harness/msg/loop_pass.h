// Where a PutMsg or GetMsg stands in its innermost loop, for the group mode "AUTO" of PutMsg and the
// browse mode "AUTO" of GetMsg, and the option bits those modes give.
#pragma once

#include <cstdint>

#include "harness/commands/message_commands.h"
#include "harness/core/blocks_fwd.h"
#include "harness/mqmd/mqmd_builder.h"

namespace korvane {

/// True outside a loop and on a loop's first pass: a For or ForEver whose counter equals its from
/// value, a ForEach whose current element is its list's first.
bool IsFirstLoopPass(const TestInfoBlk& test, const ForStartBlk* loop);

/// True outside a loop and on a loop's last pass: a For whose counter equals its to value, a ForEach
/// whose current element is its list's last. A ForEver loop has no last pass.
bool IsLastLoopPass(const TestInfoBlk& test, const ForStartBlk* loop);

/// The group flags the MQMD builder sets for `mode`: "NEXT" in group, "LAST" last in group, "AUTO" in
/// group and, on the last pass, last in group; none without a group mode.
MqmdGroupFlags GroupFlagsFor(GroupMode mode, bool last_pass);

/// The browse option of `mode`: MQGMO_BROWSE_FIRST for "FIRST" and for "AUTO" on the first pass,
/// MQGMO_BROWSE_NEXT for "NEXT" and later "AUTO" passes, 0 without a browse mode.
std::int32_t BrowseOption(BrowseMode mode, bool first_pass);

}  // namespace korvane
