// Covered by control_block_files_test.cc.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "harness/core/file_io.h"
#include "harness/core/mcb.h"
#include "harness/core/parse_blks.h"
#include "harness/core/test_info_blk.h"
#include "harness/driver/xml_compaction.h"
#include "harness/exec/step_details.h"
#include "harness/files/control_block_files.h"
#include "harness/files/control_block_parser.h"
#include "harness/mqmd/rfh2_folders.h"

namespace korvane {
namespace {

// Turns MQMD, RFH2 and list files into newly built blocks for a test. The MQMD and RFH2 loaders
// share one reader, which loads the text into the MCB's secondary parse block, compacts it, parses
// it into holders on the loader's stack and frees the text. The list loader keeps a buffer of its
// own and splits the lines itself. Each loader clears its output first and fills it last, so a
// failed load returns -1 with the test's result at -1 and no block left.
int Failed(TestInfoBlk& test) {
  test.result = -1;
  return -1;
}

// Reads and parses an MQMD or RFH2 file ("MQMD" or "RFH2" in the detail lines) into `holders`.
int ReadControlBlockFile(MCB& mcb, TestInfoBlk& test, std::string_view kind, const std::string& file,
                         const std::string& dir, ControlBlockHolders& holders) {
  const std::string path = JoinFilePath(dir, file);
  // The parse block is made on first use and stays in the MCB, so a later load has to overwrite
  // what the last one left in it.
  if (!mcb.secondary_parse) mcb.secondary_parse = MakeOwned<SecondaryParseBlk>();
  SecondaryParseBlk& s = *mcb.secondary_parse;
  std::int32_t buffer_length = 0;
  std::int32_t file_length = 0;
  s.length = 0;
  if (LoadFile(mcb, path, s.data, buffer_length, file_length, false) != 0) {
    ErrorDetail(mcb, test, "Get " + std::string(kind) + "File=" + path + " failed");
    return Failed(test);
  }
  // From here the length returned by the compaction, not file_length, bounds the text to parse.
  s.length = static_cast<std::int32_t>(CompactXmlText(s.data.data(), static_cast<std::size_t>(file_length)));
  InfoDetail(mcb, test, std::string(kind) + " data loaded. File=" + path);
  // Set before the parse, whose success message takes the file name from here.
  s.file_name = file;
  const int parsed = ParseControlBlockXml(mcb, test, kind, holders);
  // Swapping with an empty vector gives the memory back, which clear() would not; doing it before
  // the result is tested covers both outcomes.
  std::vector<char>().swap(s.data);
  s.length = 0;
  if (parsed != 0) {
    ErrorDetail(mcb, test, "Parse of " + std::string(kind) + " data failed. File=" + path);
    return Failed(test);
  }
  return 0;
}

}  // namespace

int LoadMQMDFile(MCB& mcb, TestInfoBlk& test, std::unique_ptr<MQMDInfoBlk>& out, const std::string& file,
                 const std::string& dir) {
  out.reset();
  ControlBlockHolders holders;
  if (ReadControlBlockFile(mcb, test, "MQMD", file, dir, holders) != 0) return -1;
  auto block = std::make_unique<MQMDInfoBlk>();
  block->fields = std::move(holders.mqmd.fields);
  block->filled = true;
  out = std::move(block);
  return 0;
}

int LoadRFH2File(MCB& mcb, TestInfoBlk& test, std::unique_ptr<RFH2InfoBlk>& out, const std::string& file,
                 const std::string& dir) {
  out.reset();
  ControlBlockHolders holders;
  if (ReadControlBlockFile(mcb, test, "RFH2", file, dir, holders) != 0) return -1;
  auto block = std::make_unique<RFH2InfoBlk>();
  block->format = std::move(holders.rfh2.format);
  block->folders = std::move(holders.rfh2.folders);
  // Only the format and the folders were moved across, so the new block's folder totals are
  // recounted.
  RecountFolders(*block);
  block->filled = true;
  out = std::move(block);
  return 0;
}

int LoadListFile(MCB& mcb, TestInfoBlk& test, std::unique_ptr<ListInfoBlk>& out, const std::string& file,
                 const std::string& dir) {
  out.reset();
  const std::string path = JoinFilePath(dir, file);
  std::vector<char> data;
  std::int32_t buffer_length = 0;
  std::int32_t file_length = 0;
  if (LoadFile(mcb, path, data, buffer_length, file_length, false) != 0) {
    ErrorDetail(mcb, test, "Get ListFile=" + path + " failed");
    return Failed(test);
  }
  InfoDetail(mcb, test, "List data loaded. File=" + path);
  auto list = std::make_unique<ListInfoBlk>();
  const std::string_view text(data.data(), static_cast<std::size_t>(file_length));
  std::size_t start = 0;
  while (start < text.size()) {
    // Either character ends a line, and empty pieces are dropped. For "a\r\nb" the first piece is
    // "a" (0 to 1), the next starts and ends at 2 and is skipped, and "b" runs from 3 to the end
    // of the text.
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) list->Append(std::string(text.substr(start, end - start)));
    start = end + 1;
  }
  list->filled = true;
  out = std::move(list);
  return 0;
}

}  // namespace korvane
