// The parse state of the MQMD/RFH2/list file reader and of the message-set reader.
//
// Their header words belong to those readers; here they are kept as plain words so that the
// layouts (and the 260-byte element-name buffers) exist from InitCBs on.
#pragma once

#include <array>
#include <cstdint>

#include "harness/core/work_areas.h"

namespace korvane {

struct SecondaryParseBlk {
  std::array<std::int32_t, 4> header{};
  std::array<WorkBuffer, 3> element_names{};  // depths 0 to 2
  std::array<std::int32_t, 3> element_codes{};
};

struct MsgSetParseBlk {
  std::array<std::int32_t, 9> header{};
  std::array<WorkBuffer, 33> element_names{};
  std::array<std::int32_t, 33> element_codes{};
};

}  // namespace korvane
