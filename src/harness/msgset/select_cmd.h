// Select: generates message n of a message set into a test's buffer.
//
// MsgNum "AUTO" (the default) selects the message after the one this command selected last, or the
// first on its first run and after a number beyond the last message, so a loop walks the whole set.
#pragma once

#include <cstdint>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// The step function of Select (command type 9).
std::int32_t ExecuteSelectCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);

}  // namespace korvane
