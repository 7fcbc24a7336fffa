// Adding a folder to an RFH2 block, as the script's Folder elements do (the folder rules are the
// MQMD/RFH2 code's, harness/mqmd/rfh2_folders.h).
#pragma once

#include <string_view>

#include "harness/mqmd/rfh2_folders.h"

namespace korvane {

/// Adds `data` (up to its first zero byte) as a folder of `rfh2`; with `pad`, blanks are appended
/// until its length is a multiple of 4. A folder of the same name is replaced (the new one goes to
/// the end); the count and the folder data length are recomputed. Data without a folder name
/// writes E091, sets the failure flag and adds nothing; returns false then.
inline bool AddRfh2Folder(MCB& mcb, RFH2InfoBlk& rfh2, std::string_view data, bool pad) {
  return AddFolder(mcb, nullptr, rfh2, data, pad);
}

}  // namespace korvane
