// Whole-file loading and saving.
//
// Both routines return 0 or -1, log why they failed (E005-E011, E053) and keep the failed
// operation's errno in mcb.last_file_error; the caller decides what a failure means for a test.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// Reads the whole file into `data`: buffer_length = ((file_length + 256) / 256 + 1) * 256 bytes,
/// plus 8, zero-filled, so the data is followed by at least 256 zero bytes. Releases what `data`
/// held first; both lengths become 0 and last_file_error 0 on entry. `report_open_failure` decides
/// whether an fopen failure is logged (E005).
int LoadFile(MCB& mcb, const std::string& path, std::vector<char>& data, std::int32_t& buffer_length,
             std::int32_t& file_length, bool report_open_failure);

/// Writes `data` to the file, truncating it, or appending when `append`. `quiet` suppresses E005.
int SaveFile(MCB& mcb, const std::string& path, std::string_view data, bool quiet, bool append);

}  // namespace korvane
