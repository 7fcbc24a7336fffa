// The success path of GetMsg: what is done with a message once MQGET has returned it.
//
// In order: the dead-letter header (RemoveDLH), the transmission-queue header and a descriptor
// extension behind it (RemoveXQH) come off the data; an interval stamp in the MsgId or CorrelId of a
// message that arrived ends an interval record; the descriptor goes into the MQMD variable and the message built-ins; an RFH2
// header comes off the data into the RFH2 variable; then the buffer's data length and the detail lines.
#pragma once

#include <cmqc.h>

#include <cstdint>
#include <functional>
#include <string>

#include "harness/core/blocks_fwd.h"

namespace korvane {

struct GetMsgBlk;

struct ReceivedMessage {
  MQMD& md;                  ///< as MQGET returned it; the headers taken off change it
  BuffInfoBlk& buffer;       ///< holds the data
  std::int32_t data_len;     ///< bytes MQGET returned
  const std::string& target; ///< the queue detail text with the GMO options
  /// False when MQGET failed and SuppressRC let it through: `md` is then the selection descriptor, so
  /// a stamp in its identifiers is the one the script asked for, not one that arrived.
  bool arrived = true;
};

/// Takes the message as above. `announce` writes I045 if this visit has not yet. Returns 0, or -1 when
/// an interval record, the MQMD store or the RFH2 failed (the command fails with reason 9990); the
/// detail lines of a failure are written here.
std::int32_t TakeReceivedMessage(MCB& mcb, TestInfoBlk& test, const GetMsgBlk& blk, VarInfoBlk& mqmd_var,
                                 ReceivedMessage& message, const std::function<void()>& announce);

}  // namespace korvane
