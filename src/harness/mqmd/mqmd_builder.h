// The MQMD builder: a binary MQMD from the texts of an MQMD variable and a command's overrides.
//
// PutMsg builds in full mode; GetMsg builds in get mode, which fills only Version and the three
// identifiers (the message is selected by them), so every other field keeps IBM's default.
//
// The output starts as MQMD_DEFAULT with Version 2, Encoding 546 and CodedCharSetId 0. A field text
// of the variable is used only when it is present and not empty; it is first resolved (variables,
// resolve.h, with the given log flag). Then, per field:
//   Version MQMD family; MsgId, CorrelId, GroupId "0x" hexadecimal or the MQMI, MQCI, MQGI family
//   (24 nulls first); Format MQFMT family; Report, Encoding, CodedCharSetId, MsgFlags "0x"
//   hexadecimal (at most 8 digits) or their family; MsgType, Expiry, Feedback, Priority, PutApplType,
//   OriginalLength their family; Persistence "TRUE" 1, "FALSE" 0, else the MQPER family;
//   BackoutCount, MsgSeqNumber, Offset strict integers ("MQMD.<field>", E198 or E024);
//   AccountingToken "0x" hexadecimal or the text cut to 32 bytes (no constant names); the character
//   fields the text cut to the field's width, null-padded.
// Unknown constant names only warn (W199, cmq_value.h) and keep the default.
#pragma once

#include <cmqc.h>

#include <optional>
#include <string>

#include "harness/core/blocks_fwd.h"
#include "harness/core/mq_info_blks.h"

namespace korvane {

/// A command's overrides of the MQMD variable's fields, already resolved by the command. A given
/// override is used instead of the variable's text, even when it is empty (an empty identifier then
/// stays 24 nulls, an empty MsgSeqNumber or Format keeps the default); a missing one lets the
/// variable's text through. Get mode uses only the three identifiers.
struct MqmdOverrides {
  std::optional<std::string> msg_id;
  std::optional<std::string> correl_id;
  std::optional<std::string> group_id;
  std::optional<std::string> msg_seq_number;
  std::optional<std::string> format;
};

enum class MqmdBuildMode {
  kFull,  ///< PutMsg: every field
  kGet,   ///< GetMsg: Version, MsgId, CorrelId and GroupId only
};

/// The group flags a PutMsg with a group mode asks for (the command decides "AUTO"): MQMF_MSG_IN_GROUP
/// and MQMF_LAST_MSG_IN_GROUP are cleared from the built MsgFlags, then set as given.
enum class MqmdGroupFlags {
  kNone,         ///< no group mode: MsgFlags as built
  kInGroup,      ///< "NEXT": MQMF_MSG_IN_GROUP
  kLastInGroup,  ///< "LAST": MQMF_MSG_IN_GROUP + MQMF_LAST_MSG_IN_GROUP
};

/// Builds `out` from `info` (none: every field keeps its default) and `overrides`. Returns 0, or -1
/// with the test's result -1 when a text cannot be resolved or a strict integer is refused; the
/// command then fails with reason 9990. `out` is complete only after a 0 return.
int BuildMqmd(MCB& mcb, TestInfoBlk& test, const MQMDInfoBlk* info, const MqmdOverrides& overrides, MQMD& out,
              MqmdBuildMode mode, bool log, MqmdGroupFlags group = MqmdGroupFlags::kNone);

}  // namespace korvane
