// Finding and creating named intervals.
#include "harness/script/interval_lookup.h"

#include <memory>
#include <string>

#include "harness/core/mcb.h"

namespace korvane {

// Scans the list for the name and appends a block only on a miss, so names stay unique; the list
// owns the block behind the returned pointer.
IntervalInfoBlk* FindOrCreateInterval(MCB& mcb, std::string_view name) {
  for (const auto& interval : mcb.intervals) {
    if (interval->name == name) return interval.get();
  }
  auto interval = std::make_unique<IntervalInfoBlk>();
  interval->name = std::string(name);
  mcb.intervals.push_back(std::move(interval));
  return mcb.intervals.back().get();
}

}  // namespace korvane
