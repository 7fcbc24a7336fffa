// The folders of an RFH2 block: their names and how one is added.
//
// A folder is one XML text (mcd, jms, usr, ...); its name is the name of its first element. Names are
// unique within one RFH2: adding a folder whose name is present replaces the old folder, and the new
// one goes to the end. The folder count and the folder data length (the sum over the folders of their
// length plus 4, for the length field in front of each) are recomputed whenever a folder is added.
// Folders read from an RFH2 file or written in the script are padded with blanks to a multiple of 4
// bytes; folders of a received message are kept as they came.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "harness/core/blocks_fwd.h"
#include "harness/core/mq_info_blks.h"

namespace korvane {

/// The characters after a leading "<" up to the first ">", blank or "/" within the first 128 bytes;
/// empty when the data does not begin with "<".
std::string FolderName(std::string_view data);

/// The folder name of `data`, or none after "E090 ... Unable to extract a folder name from folder
/// data ..." for the test (its result -1) or, without a test, E091.
std::optional<std::string> ExtractFolderName(MCB& mcb, TestInfoBlk* test, std::string_view data);

/// Recomputes the folder count and the folder data length of `rfh2` from its folders.
void RecountFolders(RFH2InfoBlk& rfh2);

/// Puts a folder named `name` with `data` (with `pad` padded with blanks to a multiple of 4 bytes)
/// at the end of `rfh2`, replacing a folder of the same name, and recounts.
void PutFolder(RFH2InfoBlk& rfh2, std::string name, std::string_view data, bool pad);

/// Adds `data` up to its first null byte as a folder of `rfh2`, with `pad` padded with blanks to a
/// multiple of 4 bytes. Data without a folder name reports as ExtractFolderName does, sets the run's
/// failure flag, adds nothing and returns false.
bool AddFolder(MCB& mcb, TestInfoBlk* test, RFH2InfoBlk& rfh2, std::string_view data, bool pad);

}  // namespace korvane
