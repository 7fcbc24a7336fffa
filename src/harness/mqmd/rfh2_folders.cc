// RFH2 folders. Covered by rfh2_test.cc and the parser's vocabulary tests.
#include "harness/mqmd/rfh2_folders.h"

#include <algorithm>

#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/log/catalogue.h"

namespace korvane {

// Names folders and keeps the folder list of an RFH2 block and its totals in step. AddFolder takes
// raw text, gets the name through ExtractFolderName and passes both to PutFolder, which replaces
// by name and ends in RecountFolders.
std::string FolderName(std::string_view data) {
  constexpr std::size_t kNameWindow = 128;
  std::string_view window = data.substr(0, std::min(data.size(), kNameWindow));
  if (window.empty() || window[0] != '<') return std::string();
  window.remove_prefix(1);
  // "<usr><a>" gives "usr". Without a delimiter the rest of the window is the name, while "</usr>"
  // gives an empty one, which ExtractFolderName reports.
  return std::string(window.substr(0, window.find_first_of("> /")));
}

std::optional<std::string> ExtractFolderName(MCB& mcb, TestInfoBlk* test, std::string_view data) {
  std::string name = FolderName(data);
  if (!name.empty()) return name;
  if (test != nullptr) {
    LogMsg(mcb, 90, test->number, data);
    test->result = -1;
  } else {
    LogMsg(mcb, 91, data);
  }
  return std::nullopt;
}

void RecountFolders(RFH2InfoBlk& rfh2) {
  rfh2.folder_count = 0;
  rfh2.folder_data_length = 0;
  for (const FolderInfoBlk& f : rfh2.folders) {
    ++rfh2.folder_count;
    rfh2.folder_data_length += f.data_length + 4;
  }
}

bool AddFolder(MCB& mcb, TestInfoBlk* test, RFH2InfoBlk& rfh2, std::string_view data, bool pad) {
  data = data.substr(0, data.find('\0'));
  std::optional<std::string> name = ExtractFolderName(mcb, test, data);
  if (!name) {
    // ExtractFolderName itself leaves the run's failure flag alone, so it is set here.
    mcb.Fail();
    return false;
  }
  PutFolder(rfh2, std::move(*name), data, pad);
  return true;
}

void PutFolder(RFH2InfoBlk& rfh2, std::string name, std::string_view data, bool pad) {
  FolderInfoBlk folder;
  folder.name = std::move(name);
  folder.data = std::string(data);
  // The outer modulo turns a pad of 4 into 0: 9 bytes get 3 blanks, 8 bytes get none.
  if (pad) folder.data.append((4 - folder.data.size() % 4) % 4, ' ');
  folder.data_length = static_cast<std::int32_t>(folder.data.size());
  // This must come before the push, or the new folder would match its own name.
  rfh2.folders.remove_if([&](const FolderInfoBlk& f) { return f.name == folder.name; });
  rfh2.folders.push_back(std::move(folder));
  RecountFolders(rfh2);
}

}  // namespace korvane
