// Adding a folder to an RFH2 block, as the script's Folder elements do.
#pragma once

#include <string>
#include <string_view>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// The folder name of folder data: the characters after a leading "<" up to the first ">", blank
/// or "/" within the first 128 bytes; empty when the data does not begin with "<".
std::string FolderName(std::string_view data);

/// Adds `data` (up to its first zero byte) as a folder of `rfh2`; with `pad`, blanks are appended
/// until its length is a multiple of 4. A folder of the same name is replaced (the new one goes to
/// the end); the count and the folder data length are recomputed. Data without a folder name
/// writes E091, sets the failure flag and adds nothing; returns false then.
bool AddRfh2Folder(MCB& mcb, RFH2InfoBlk& rfh2, std::string_view data, bool pad);

}  // namespace korvane
