// RFH2 folders from folder data.
#include "harness/script/rfh2_folders.h"

#include <algorithm>

#include "harness/core/mcb.h"
#include "harness/log/catalogue.h"

namespace korvane {

// Turns folder data into entries of an RFH2 block. FolderName reads the name from the tag that
// opens the data, looking at no more than the first 128 characters, and returns an empty name when
// there is no tag; AddRfh2Folder stores the data under that name and recomputes the totals.
std::string FolderName(std::string_view data) {
  constexpr std::size_t kNameWindow = 128;
  std::string_view window = data.substr(0, std::min(data.size(), kNameWindow));
  if (window.empty() || window[0] != '<') return std::string();
  window.remove_prefix(1);
  std::size_t end = window.find_first_of("> /");
  return std::string(window.substr(0, end));
}

bool AddRfh2Folder(MCB& mcb, RFH2InfoBlk& rfh2, std::string_view data, bool pad) {
  std::size_t nul = data.find('\0');
  if (nul != std::string_view::npos) data = data.substr(0, nul);
  std::string name = FolderName(data);
  if (name.empty()) {
    LogMsg(mcb, 91, data);
    mcb.Fail();
    return false;
  }
  FolderInfoBlk folder;
  folder.name = std::move(name);
  folder.data = std::string(data);
  // Data of 10 characters gets 2 blanks and becomes 12; the stored length includes them.
  if (pad) {
    while (folder.data.size() % 4 != 0) folder.data += ' ';
  }
  folder.data_length = static_cast<std::int32_t>(folder.data.size());
  // Removing before appending keeps one folder per name.
  rfh2.folders.remove_if([&](const FolderInfoBlk& f) { return f.name == folder.name; });
  rfh2.folders.push_back(std::move(folder));
  rfh2.folder_count = 0;
  rfh2.folder_data_length = 0;
  for (const FolderInfoBlk& f : rfh2.folders) {
    ++rfh2.folder_count;
    // The extra 4 is the length field that precedes each folder in an RFH2, so a folder of 12
    // counts as 16.
    rfh2.folder_data_length += f.data_length + 4;
  }
  return true;
}

}  // namespace korvane
