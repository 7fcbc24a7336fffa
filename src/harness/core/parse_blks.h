// The parse state of the MQMD/RFH2 file reader and of the message-set reader.
//
// Both live for the whole run (made by InitCBs) and are reused by every load; one load runs from
// start to end within one step of one command, so no two loads overlap.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "harness/core/work_areas.h"

namespace korvane {

/// The MQMD/RFH2 file reader (harness/files/control_block_parser.h).
struct SecondaryParseBlk {
  std::string file_name;    ///< the file being parsed, without its directory
  std::vector<char> data;   ///< its compacted text (zero-filled behind)
  std::int32_t length = 0;  ///< compacted length
  std::int32_t depth = 0;   ///< 0 to 2
  std::array<WorkBuffer, 3> element_names{};  // depths 0 to 2
  std::array<std::int32_t, 3> element_codes{};
  std::string char_data;    ///< character data of the element being read
};

struct MsgSetParseBlk {
  std::array<std::int32_t, 9> header{};
  std::array<WorkBuffer, 33> element_names{};
  std::array<std::int32_t, 33> element_codes{};
};

}  // namespace korvane
