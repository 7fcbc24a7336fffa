// ExecutePutMsgCmd: the step function of PutMsg, which puts one message each time it runs.
//
// CMD_INITIALISE resolves the data source (a test buffer, or the value text of a DataVar variable),
// the queue, the overrides and the connection, and opens the queue (once per test). CMD_RUN builds the
// MQMD from the MQMD variable and the overrides (with the group flags of a Group mode), joins an RFH2
// header in front of the data when the command or the Defaults section names an RFH2 variable, waits
// for the message rate, writes an interval stamp, calls MQPUT, applies the reason-code lists and
// stores the returned descriptor into the MQMD variable and the message built-ins.
#pragma once

#include <cstdint>

#include "harness/core/blocks_fwd.h"

namespace korvane {

std::int32_t ExecutePutMsgCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);

}  // namespace korvane
