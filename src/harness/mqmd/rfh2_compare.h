// The RFH2 comparison of Compare: every folder of an expected RFH2 must occur in the actual one.
#pragma once

#include "harness/core/blocks_fwd.h"
#include "harness/core/mq_info_blks.h"

namespace korvane {

/// Marks each expected folder whose data (length and bytes) equals that of some actual folder, using
/// the expected folders' matched flags. Returns 0 when every expected folder is marked; otherwise
/// writes "E074 ... RFH2File unmatched folder data=..." (at most 32 characters of the data) for each
/// unmarked one and returns -1. Order and extra actual folders do not matter.
int CompareRfh2(MCB& mcb, TestInfoBlk& test, RFH2InfoBlk& expected, const RFH2InfoBlk& actual);

}  // namespace korvane
