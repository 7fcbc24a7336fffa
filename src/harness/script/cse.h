// The sub-element block (CSE): the values of the sub-elements of the command being parsed.
//
// Text sub-elements store a copy of their character data (an empty element stores the empty text,
// so "given empty" differs from "not given"); flag sub-elements set their flag; Browse and Group
// keep the mode of their `Mode` attribute; MessageRate, IntervalInMsgId and IntervalInCorrelId
// leave a block or an interval behind for the GetMsg or PutMsg that takes it over. The block is
// cleared when a command starts and after each command block is built. Under Control, the entries
// TestLog, TestReport, TestUserLog, TestInterval and TestMsgSet gather their File, Dir and Append
// children here too.
#pragma once

#include <memory>

#include "harness/commands/command_fields.h"
#include "harness/commands/message_commands.h"
#include "harness/core/blocks_fwd.h"
#include "harness/core/owned.h"
#include "harness/script/element_code.h"

namespace korvane {

struct CSE {
  OptText buffer;
  OptText file;
  OptText regex;
  OptText mqmd_file;
  OptText rfh2_file;
  OptText dir;
  OptText data;
  OptText q;
  OptText mqsc_reply_dynamic_q;
  OptText qmgr;
  OptText depth;
  OptText interval;
  OptText interval_millis;
  OptText time;
  OptText command;
  OptText mask;
  OptText cmd_max_wait;
  OptText gmo_options;
  OptText pmo_options;
  OptText gmo_match_options;
  OptText gmo_wait;
  OptText msg_id;
  OptText correl_id;
  OptText group_id;
  OptText msg_seq_number;
  OptText format;

  OptText r1;  ///< RFH2Comp R1=
  OptText r2;  ///< RFH2Comp R2=

  bool ignore_rc = false;
  bool convert = false;
  bool clear = false;
  bool log_and_continue = false;
  bool interval_in_msg_id = false;
  bool interval_in_correl_id = false;
  bool syncpoint = false;
  bool set_identity_context = false;
  bool set_all_context = false;
  bool remove_dlh = false;
  bool remove_xqh = false;
  bool append = false;

  BrowseMode browse = BrowseMode::kNone;
  GroupMode group = GroupMode::kNone;

  std::unique_ptr<MessageRateBlk> message_rate;
  IntervalInfoBlk* interval_ref = nullptr;  ///< owned by the MCB's interval list

  void Clear() { *this = CSE(); }
};

/// A new, cleared CSE for the MCB.
Owned<CSE> MakeCse();

/// The text slot of a text sub-element (Buffer ... Format); null for any other element.
OptText* CseTextSlot(CSE& cse, ElementCode code);
/// The flag of a flag sub-element (IgnoreRC ... Append, IntervalInMsgId, IntervalInCorrelId);
/// null for any other element.
bool* CseFlagSlot(CSE& cse, ElementCode code);

}  // namespace korvane
