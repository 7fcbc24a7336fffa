// The RFH2 comparison. Covered by rfh2_test.cc.
#include "harness/mqmd/rfh2_compare.h"

#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/log/catalogue.h"

namespace korvane {

// Marks the expected folders whose data turns up in the actual block, then logs those left over;
// the marks stay set until the next call clears them.
int CompareRfh2(MCB& mcb, TestInfoBlk& test, RFH2InfoBlk& expected, const RFH2InfoBlk& actual) {
  for (FolderInfoBlk& e : expected.folders) e.matched = false;
  std::size_t marked = 0;
  for (const FolderInfoBlk& a : actual.folders) {
    for (FolderInfoBlk& e : expected.folders) {
      // Skipping marked folders keeps the count exact, and one actual folder marks all expected
      // duplicates.
      if (!e.matched && e.data == a.data) {
        e.matched = true;
        ++marked;
      }
    }
  }
  if (marked == expected.folders.size()) return 0;
  for (const FolderInfoBlk& e : expected.folders) {
    if (!e.matched) LogMsg(mcb, 74, test.number, e.data);
  }
  return -1;
}

}  // namespace korvane
