// The MQMD store: a binary MQMD (as put or got) back into the texts of an MQMD variable, and the
// message fields that the test's built-ins MsgId ... Persistence show.
//
// The numbers become "%d" texts, except Report and MsgFlags ("0x%08x"); Format keeps its eight
// characters, blanks included; the other character fields are cut at their width (and at a null) and
// lose leading and trailing white space; MsgId, CorrelId and GroupId take the identifier text with
// the reference rule, AccountingToken the token text (identifier_text.h). The file and directory
// texts are missing. The result reads back through the builder (mqmd_builder.h) to the same MQMD.
#pragma once

#include <cmqc.h>

#include <memory>

#include "harness/core/blocks_fwd.h"
#include "harness/core/mq_info_blks.h"
#include "harness/values/builtins.h"

namespace korvane {

/// The texts of `md`, as a filled block.
MQMDInfoBlk MqmdInfoFromMqmd(const MQMD& md);

/// Replaces the block held by `target` by one made from `md`. Returns 0, or -1 when it cannot be
/// allocated (E003 for the "MQMDInfoBlk", the failure flag); the old block stays then.
int StoreMqmd(MCB& mcb, std::unique_ptr<MQMDInfoBlk>& target, const MQMD& md);

/// The same into the MQMD object of `var`. A variable of another type writes E082 for the test,
/// sets its result -1 and returns -1 without changing anything.
int StoreMqmd(MCB& mcb, TestInfoBlk& test, VarInfoBlk& var, const MQMD& md);

/// The fields of `md` that the message built-ins show, with the identifier texts in the form with
/// the reference rule (for RefreshMessageVars).
MessageBuiltinSource MessageFieldsOf(const MQMD& md);

}  // namespace korvane
