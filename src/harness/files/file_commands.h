// The step functions of GetFile and PutFile.
//
// GetFile waits for a file to appear (polled on every visit of its test until CmdMaxWait seconds,
// -1 for the Control section's TestMaxWait), loads it into a buffer, then optionally an MQMD and an
// RFH2 file into variables. PutFile writes a buffer (or a DataVar variable's value) to a file,
// replacing or appending, and optionally an MQMD and an RFH2 variable as files. Both apply their
// reason-code lists to the errno of the file operation (0 after a success).
#pragma once

#include <cstdint>

#include "harness/core/blocks_fwd.h"

namespace korvane {

std::int32_t ExecuteGetFileCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);
std::int32_t ExecutePutFileCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);

}  // namespace korvane
