// Slots of the sub-element block.
#include "harness/script/cse.h"

namespace korvane {

// Maps element codes to the fields of a CSE, so that a sub-element's value can be stored without
// knowing which member holds it. CseTextSlot serves character data and CseFlagSlot serves flags;
// the two switches share no code, so at most one of them returns a slot for a given element. Both
// pointers lead into the caller's block and own nothing: Clear resets the values in place, and the
// end of the block ends the pointers.
Owned<CSE> MakeCse() { return MakeOwned<CSE>(); }

OptText* CseTextSlot(CSE& cse, ElementCode code) {
  switch (code) {
    case ElementCode::kBuffer: return &cse.buffer;
    case ElementCode::kFile: return &cse.file;
    case ElementCode::kRegex: return &cse.regex;
    case ElementCode::kMQMDFile: return &cse.mqmd_file;
    case ElementCode::kRFH2File: return &cse.rfh2_file;
    case ElementCode::kDir: return &cse.dir;
    case ElementCode::kData: return &cse.data;
    case ElementCode::kQ: return &cse.q;
    case ElementCode::kMqscReplyDynamicQ: return &cse.mqsc_reply_dynamic_q;
    // QMgr is also a Connection setting; this slot serves the QMgr child of a PutMsg.
    case ElementCode::kQMgr: return &cse.qmgr;
    case ElementCode::kDepth: return &cse.depth;
    case ElementCode::kInterval: return &cse.interval;
    case ElementCode::kIntervalMillis: return &cse.interval_millis;
    case ElementCode::kTime: return &cse.time;
    case ElementCode::kCommand: return &cse.command;
    case ElementCode::kMask: return &cse.mask;
    case ElementCode::kCmdMaxWait: return &cse.cmd_max_wait;
    case ElementCode::kGmoOptions: return &cse.gmo_options;
    case ElementCode::kPmoOptions: return &cse.pmo_options;
    case ElementCode::kGmoMatchOptions: return &cse.gmo_match_options;
    case ElementCode::kGmoWait: return &cse.gmo_wait;
    case ElementCode::kMsgId: return &cse.msg_id;
    case ElementCode::kCorrelId: return &cse.correl_id;
    case ElementCode::kGroupId: return &cse.group_id;
    case ElementCode::kMsgSeqNumber: return &cse.msg_seq_number;
    case ElementCode::kFormat: return &cse.format;
    // FilePrefix, ListFile, ParserName, Folder and ListElement carry text too but have no member
    // in the CSE, so they get null here.
    default: return nullptr;
  }
}

bool* CseFlagSlot(CSE& cse, ElementCode code) {
  switch (code) {
    case ElementCode::kIgnoreRC: return &cse.ignore_rc;
    case ElementCode::kConvert: return &cse.convert;
    case ElementCode::kClear: return &cse.clear;
    case ElementCode::kLogAndContinue: return &cse.log_and_continue;
    case ElementCode::kIntervalInMsgId: return &cse.interval_in_msg_id;
    case ElementCode::kIntervalInCorrelId: return &cse.interval_in_correl_id;
    case ElementCode::kSyncpoint: return &cse.syncpoint;
    case ElementCode::kSetIdentityContext: return &cse.set_identity_context;
    case ElementCode::kSetAllContext: return &cse.set_all_context;
    case ElementCode::kRemoveDLH: return &cse.remove_dlh;
    case ElementCode::kRemoveXQH: return &cse.remove_xqh;
    case ElementCode::kAppend: return &cse.append;
    default: return nullptr;
  }
}

}  // namespace korvane
