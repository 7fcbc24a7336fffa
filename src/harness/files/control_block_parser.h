// The reader of MQMD and RFH2 files: an expat pass over the text held in the MCB's SecondaryParseBlk.
//
// The document is at most two levels deep: a root `MQMD` (whose children are the 28 MQMD field
// elements) or `MQRFH2` (whose children are `Format` and `Folder`). Elements take no attributes.
// Every failure writes its numbered message (E004, E016, E065, E066, E068, E071, E072, E084, E139),
// sets the test's result -1 and makes ParseControlBlockXml return -1; nothing is thrown.
#pragma once

#include <cstdint>
#include <string_view>

#include "harness/core/blocks_fwd.h"
#include "harness/core/mq_info_blks.h"

namespace korvane {

/// What one parse found. The root element, not the caller, decides which part is filled: an
/// `MQMD` root fills `mqmd`, an `MQRFH2` root fills `rfh2`.
struct ControlBlockHolders {
  MQMDInfoBlk mqmd;
  RFH2InfoBlk rfh2;
};

/// Parses mcb.secondary_parse's data (its length bytes) into `holders`. On success writes
/// "I067 ... <kind> data parsed. File=..." and returns 0. `kind` ("MQMD" or "RFH2") is used in
/// that message only.
int ParseControlBlockXml(MCB& mcb, TestInfoBlk& test, std::string_view kind, ControlBlockHolders& holders);

}  // namespace korvane
