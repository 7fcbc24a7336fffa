// Reporting a failed allocation (E003) with the size, the allocation tag and the source position.
#pragma once

#include <cstddef>
#include <string_view>

#include "harness/core/blocks_fwd.h"

namespace korvane {

enum class AllocReport { kConsole, kLog };

/// Writes E003 (to the console during start-up, else through LogMsg) and sets the failure flag.
/// `source_file` is usually __FILE__; only its last path component is shown.
void ReportAllocFailure(MCB& mcb, std::size_t bytes, std::string_view tag, int line,
                        std::string_view source_file, AllocReport where);

}  // namespace korvane
