/*
 * Works out from the state of the innermost loop whether the current pass is its first or last,
 * and turns that answer into MQ browse options or group flags. The two halves meet only in the
 * caller, which passes the pass flag on. A null loop counts as both first and last.
 */
#include "harness/msg/loop_pass.h"

#include <cmqc.h>

#include "harness/commands/control_flow_commands.h"
#include "harness/core/test_info_blk.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

// The list a ForEach walks: its List variable in the test's list, as the loop found it.
const ListInfoBlk* ForEachList(const TestInfoBlk& test, const ForStartBlk& loop) {
  const VarInfoBlk* var = FindVariable(test.variables, loop.list);
  return var != nullptr ? var->List() : nullptr;
}

}  // namespace

bool IsFirstLoopPass(const TestInfoBlk& test, const ForStartBlk* loop) {
  if (loop == nullptr) return true;
  if (loop->kind == LoopKind::kForEach) {
    const ListInfoBlk* list = ForEachList(test, *loop);
    // Compares addresses and not values: in a list of "a", "b", "a" the third pass is not taken
    // for the first. A missing or empty list gives false.
    return list != nullptr && !list->elements.empty() && loop->current_element == &list->elements.front();
  }
  return loop->counter == loop->from_value;
}

bool IsLastLoopPass(const TestInfoBlk& test, const ForStartBlk* loop) {
  if (loop == nullptr) return true;
  switch (loop->kind) {
    case LoopKind::kFor: return loop->counter == loop->to_value;
    case LoopKind::kForEach: {
      const ListInfoBlk* list = ForEachList(test, *loop);
      return list != nullptr && !list->elements.empty() && loop->current_element == &list->elements.back();
    }
    // Covers ForEver, which has no end value to compare with.
    default: return false;
  }
}

MqmdGroupFlags GroupFlagsFor(GroupMode mode, bool last_pass) {
  switch (mode) {
    case GroupMode::kNext: return MqmdGroupFlags::kInGroup;
    case GroupMode::kLast: return MqmdGroupFlags::kLastInGroup;
    // Over three passes this gives in group, in group, last in group.
    case GroupMode::kAuto: return last_pass ? MqmdGroupFlags::kLastInGroup : MqmdGroupFlags::kInGroup;
    default: return MqmdGroupFlags::kNone;
  }
}

std::int32_t BrowseOption(BrowseMode mode, bool first_pass) {
  switch (mode) {
    case BrowseMode::kFirst: return MQGMO_BROWSE_FIRST;
    case BrowseMode::kNext: return MQGMO_BROWSE_NEXT;
    case BrowseMode::kAuto: return first_pass ? MQGMO_BROWSE_FIRST : MQGMO_BROWSE_NEXT;
    default: return 0;
  }
}

}  // namespace korvane
