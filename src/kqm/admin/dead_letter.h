// Dead letters: a message that could not be delivered, prefixed by an MQDLH that records why
// (Reason), where it was going (DestQName, DestQMgrName) and what its data is (the original
// Format, Encoding and CodedCharSetId). Used by the kqm tool (put --dead-letter) and by any
// component that moves messages. Pure; safe from any thread.
#pragma once

#include <cmqc.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace kqm {

/// Returns the dead letter's data (MQDLH + `data`) and turns `md` into its descriptor: Format
/// "MQDEAD  ", native encoding; the rest of the descriptor is kept.
std::string MakeDeadLetter(int32_t reason, std::string_view dest_q, std::string_view dest_qmgr, MQMD* md,
                           std::string_view data);

}  // namespace kqm
