// Named intervals as the parser meets them: one list for the whole script, in order of creation.
#pragma once

#include <string_view>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// The interval named `name` in the MCB's interval list, appended when it is not there yet.
IntervalInfoBlk* FindOrCreateInterval(MCB& mcb, std::string_view name);

}  // namespace korvane
