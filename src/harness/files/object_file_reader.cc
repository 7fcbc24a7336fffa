// Covered by control_block_files_test.cc.
#include <memory>
#include <string>

#include "harness/files/control_block_files.h"
#include "harness/values/find_or_create.h"

namespace korvane {
namespace {

// Turns a list, MQMD or RFH2 file into a VarObject: ReadObject picks the loader by variable type,
// and Read runs it and hands the loaded block over to the object.
template <typename Block>
VarObject Read(int (*load)(MCB&, TestInfoBlk&, std::unique_ptr<Block>&, const std::string&, const std::string&),
               MCB& mcb, TestInfoBlk& test, const std::string& file, const std::string& dir) {
  std::unique_ptr<Block> block;
  if (load(mcb, test, block, file, dir) != 0) return {};
  return VarObject(std::move(block));
}

VarObject ReadObject(MCB& mcb, TestInfoBlk& test, VarType type, const std::string& file, const std::string& dir) {
  switch (type) {
    case VarType::kList: return Read<ListInfoBlk>(LoadListFile, mcb, test, file, dir);
    case VarType::kMqmd: return Read<MQMDInfoBlk>(LoadMQMDFile, mcb, test, file, dir);
    case VarType::kRfh2: return Read<RFH2InfoBlk>(LoadRFH2File, mcb, test, file, dir);
    // A type without a loader gives the same empty object as a failed load.
    default: return {};
  }
}

}  // namespace

// ReadObject is local to this file, so it is reached from elsewhere through the pointer registered
// here.
void InstallObjectFileReader() { SetObjectFileReader(ReadObject); }

}  // namespace korvane
