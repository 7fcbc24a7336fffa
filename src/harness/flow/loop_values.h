// What the loop start and end blocks share: the loop variable's value, the ForEach walk over its
// list, and the suffixes of their I045 lines.
#pragma once

#include <cstdint>
#include <string>

#include "harness/commands/control_flow_commands.h"
#include "harness/core/blocks_fwd.h"

namespace korvane {

/// The loop's counter stored in its variable through the variable's format. False after an error
/// detail line when the format cannot print it (the variable stays unchanged).
bool StoreLoopCounter(MCB& mcb, TestInfoBlk& test, ForStartBlk& loop);

/// The current list element (or the empty text when there is none) stored the same way.
bool StoreLoopElement(MCB& mcb, TestInfoBlk& test, ForStartBlk& loop);

/// Starts the ForEach walk at the first element of `list`; none when the list is empty.
void StartWalk(ForStartBlk& loop, const ListInfoBlk& list);

/// Moves the walk to the next element (none after the last).
void StepWalk(ForStartBlk& loop);

/// Drops the current element when the list it belongs to is no longer the one walked, or was cleared
/// since the walk began (its elements were released), with a detail line; the loop then ends.
void CheckWalk(MCB& mcb, TestInfoBlk& test, ForStartBlk& loop);

/// The I045 suffix of For and ForEver: ` Name="<name>" <from>:<to>:<incr>:<counter>`.
std::string CounterSuffix(const ForStartBlk& loop);

/// The I045 suffix of ForEach: ` Name="<name>" Data="<element>"` (the quoted-data form), or
/// ` Name="<name>" Data="None - List is empty"` without a current element.
std::string ElementSuffix(const ForStartBlk& loop);

/// The For end's next counter: `counter` + `incr`. A sum that reaches 2147483647 (or would pass it)
/// wraps to 0 and sets `wrapped`; a sum below the smallest 32-bit integer sets `below` (the counter
/// keeps the smallest integer, and the loop ends, having passed any `To`).
std::int32_t NextCounter(std::int32_t counter, std::int32_t incr, bool& wrapped, bool& below);

/// The For end test: incr below 1 and the counter below `to`, or incr 1 or more and the counter above it.
bool CounterPassed(std::int32_t counter, std::int32_t to, std::int32_t incr);

}  // namespace korvane
