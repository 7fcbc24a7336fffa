// Covered by loop_values_test.cc and the flow_* end-to-end cases.
#include "harness/flow/loop_values.h"

#include <climits>

#include "harness/core/test_info_blk.h"
#include "harness/exec/step_details.h"
#include "harness/exec/store_value.h"
#include "harness/log/catalogue.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

// Shared by the counter (a 32-bit integer) and the element (a string view). Success is judged by
// `stored.text` alone; without it the reason goes into an error detail line, so callers only need
// to fail the command.
template <typename T>
bool Store(MCB& mcb, TestInfoBlk& test, ForStartBlk& loop, T value) {
  if (loop.loop_var == nullptr) {
    ErrorDetail(mcb, test, "Loop Name=" + Quoted(loop.name) + " has no loop variable");
    return false;
  }
  const Formatted stored = StoreInVariable(*loop.loop_var, value);
  if (stored.text) return true;
  ErrorDetail(mcb, test, StoreFailureText(*loop.loop_var, stored));
  return false;
}

}  // namespace

bool StoreLoopCounter(MCB& mcb, TestInfoBlk& test, ForStartBlk& loop) {
  return Store(mcb, test, loop, loop.counter);
}

bool StoreLoopElement(MCB& mcb, TestInfoBlk& test, ForStartBlk& loop) {
  if (loop.current_element == nullptr) {
    // Store is called here only for its error line and its false result, since without a loop
    // variable it returns before using the value.
    if (loop.loop_var == nullptr) return Store(mcb, test, loop, std::string_view{});
    // The empty text is assigned directly, not through StoreInVariable, so at the end of the list
    // the variable's format is not consulted and cannot refuse it.
    loop.loop_var->value = "";
    return true;
  }
  return Store(mcb, test, loop, std::string_view(loop.current_element->value));
}

void StartWalk(ForStartBlk& loop, const ListInfoBlk& list) {
  loop.walked_list = &list;
  // Kept for CheckWalk: a list cleared and refilled stays at the same address, so the pointer
  // alone would not show the change.
  loop.walked_clear_count = list.clear_count;
  loop.element_at = list.elements.begin();
  loop.current_element = list.elements.empty() ? nullptr : &*loop.element_at;
}

void StepWalk(ForStartBlk& loop) {
  // Must come before the increment: after CheckWalk has dropped the walk, or at the end of the
  // list, `element_at` has no element to step from.
  if (loop.current_element == nullptr || loop.walked_list == nullptr) {
    loop.current_element = nullptr;
    return;
  }
  ++loop.element_at;
  // end() is read afresh on each step, so elements appended during the loop are walked too.
  loop.current_element = loop.element_at == loop.walked_list->elements.end() ? nullptr : &*loop.element_at;
}

void CheckWalk(MCB& mcb, TestInfoBlk& test, ForStartBlk& loop) {
  if (loop.current_element == nullptr) return;
  const VarInfoBlk* var = FindVariable(test.variables, loop.list);
  const ListInfoBlk* list = var != nullptr ? var->List() : nullptr;
  // The list is looked up again by name, and `walked_list` is only compared, not dereferenced,
  // because the list it points to may be gone.
  if (list == loop.walked_list && list != nullptr && list->clear_count == loop.walked_clear_count) return;
  loop.current_element = nullptr;
  loop.walked_list = nullptr;
  InfoDetail(mcb, test,
             "List variable " + Quoted(loop.list) + " was cleared during ForEach loop Name=" + Quoted(loop.name) +
                 "; the loop ends");
}

std::string CounterSuffix(const ForStartBlk& loop) {
  return " Name=" + Quoted(loop.name) + " " + std::to_string(loop.from_value) + ":" + std::to_string(loop.to_value) +
         ":" + std::to_string(loop.incr_value) + ":" + std::to_string(loop.counter);
}

std::string ElementSuffix(const ForStartBlk& loop) {
  std::string suffix = " Name=" + Quoted(loop.name) + " ";
  if (loop.current_element == nullptr) return suffix + "Data=\"None - List is empty\"";
  const std::string& value = loop.current_element->value;
  return suffix + FormatQuotedData("Data=\"", kQuotedOffsetArea, value.data(), static_cast<std::int64_t>(value.size()));
}

std::int32_t NextCounter(std::int32_t counter, std::int32_t incr, bool& wrapped, bool& below) {
  wrapped = false;
  below = false;
  // Added in 64 bits so that the sum cannot overflow: 2147483646 + 1 gives 2147483647, which wraps
  // to 0, so 2147483646 is the highest counter returned.
  const std::int64_t sum = static_cast<std::int64_t>(counter) + incr;
  if (sum >= INT32_MAX) {
    wrapped = true;
    return 0;
  }
  if (sum < INT32_MIN) {
    below = true;
    return INT32_MIN;
  }
  return static_cast<std::int32_t>(sum);
}

bool CounterPassed(std::int32_t counter, std::int32_t to, std::int32_t incr) {
  // Equality has not passed, so `to` itself gets a pass: 1 to 3 by 1 runs with 1, 2 and 3 and ends
  // at 4.
  return incr < 1 ? counter < to : counter > to;
}

}  // namespace korvane
