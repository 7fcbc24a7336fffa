// Covered by control_block_files_test.cc and file_commands_test.cc.
#include <new>
#include <string>

#include "harness/core/alloc_failure.h"
#include "harness/core/file_io.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/exec/step_details.h"
#include "harness/files/control_block_files.h"
#include "harness/log/catalogue.h"
#include "harness/msg/message_details.h"
#include "harness/values/builtins.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

// The messages of one kind of control-block file.
struct SaveKind {
  const char* name;        // "MQMD" or "RFH2": the detail lines
  // The type the variable must have before its block is looked at.
  VarType type;
  int missing_message;     // E081 / E079
  int wrong_type_message;  // E082 / E080
  int no_block_message;    // E076 / E073
  // Names the allocation in the report when building the file text runs out of memory.
  const char* alloc_tag;
};

// The values are matched to the fields by position. The three message numbers have the same type,
// so swapping two of them would still compile and only log the wrong reason.
constexpr SaveKind kMqmdKind{"MQMD", VarType::kMqmd, 81, 82, 76, "MQMD Folder Save"};
constexpr SaveKind kRfh2Kind{"RFH2", VarType::kRfh2, 79, 80, 73, "RFH2 Folder Save"};

// Adds the line naming the file after FindBlock has logged why there is no block, then marks the
// test as failed.
int Refuse(MCB& mcb, TestInfoBlk& test, const SaveKind& kind, const std::string& path) {
  ErrorDetail(mcb, test, std::string("Unable to save ") + kind.name + "File=" + path);
  test.result = -1;
  return -1;
}

// The variable's block, or none after the message that says why.
template <typename Block>
const Block* FindBlock(MCB& mcb, TestInfoBlk& test, const SaveKind& kind, const std::string& var_name) {
  const VarInfoBlk* var = FindTestVariable(mcb, test, var_name);
  if (var == nullptr) {
    LogMsg(mcb, kind.missing_message, test.number, var_name);
    return nullptr;
  }
  // Tested before the object is touched, so a variable of another type gets its own message rather
  // than the one for a missing block.
  if (var->type != kind.type) {
    LogMsg(mcb, kind.wrong_type_message, test.number, var_name);
    return nullptr;
  }
  // Two cases end the same way: the variable holds some other alternative, or the right pointer
  // with nothing in it.
  const auto* held = std::get_if<std::unique_ptr<Block>>(&var->object);
  if (held == nullptr || !*held) {
    LogMsg(mcb, kind.no_block_message, test.number);
    return nullptr;
  }
  // The variable keeps ownership; the pointer is good only while its block stays in place.
  return held->get();
}

// The path is built first because the refusal needs it too. The complete text is made in memory
// before SaveFile is called, so a missing block or a failed allocation never reaches the file.
template <typename Block>
int Save(MCB& mcb, TestInfoBlk& test, const SaveKind& kind, const std::string& var_name, const std::string& file,
         const std::string& dir, bool append, std::string (*text_of)(const Block&)) {
  const std::string path = JoinFilePath(dir, file);
  const Block* block = FindBlock<Block>(mcb, test, kind, var_name);
  if (block == nullptr) return Refuse(mcb, test, kind, path);
  std::string text;
  // Only the building of the text is guarded here; a failed write is told by SaveFile's return
  // value instead.
  try {
    text = text_of(*block);
  } catch (const std::bad_alloc&) {
    ReportAllocFailure(mcb, 0, kind.alloc_tag, __LINE__, __FILE__, AllocReport::kConsole);
    test.result = -1;
    return -1;
  }
  if (SaveFile(mcb, path, text, true, append) != 0) {
    ErrorDetail(mcb, test, std::string("Failed to put ") + kind.name + "File=" + path);
    test.result = -1;
    return -1;
  }
  InfoDetail(mcb, test, std::string("Put ") + kind.name + "File=" + path);
  return 0;
}

}  // namespace

int SaveMQMDFile(MCB& mcb, TestInfoBlk& test, const std::string& var_name, const std::string& file,
                 const std::string& dir, bool append) {
  return Save<MQMDInfoBlk>(mcb, test, kMqmdKind, var_name, file, dir, append, MqmdFileText);
}

int SaveRFH2File(MCB& mcb, TestInfoBlk& test, const std::string& var_name, const std::string& file,
                 const std::string& dir, bool append) {
  if (Save<RFH2InfoBlk>(mcb, test, kRfh2Kind, var_name, file, dir, append, Rfh2FileText) != 0) return -1;
  // The second lookup goes without checks because a successful Save has just shown that this
  // variable exists, has the RFH2 type and holds a block.
  const RFH2InfoBlk& rfh2 = *FindTestVariable(mcb, test, var_name)->Rfh2();
  // The totals are taken as the block holds them. With 76 bytes of folder data the last value is
  // 112.
  InfoDetail(mcb, test, Rfh2Text(rfh2.folder_count, rfh2.folder_data_length, rfh2.folder_data_length + 36));
  return 0;
}

}  // namespace korvane
