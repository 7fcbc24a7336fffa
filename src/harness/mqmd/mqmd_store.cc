// The MQMD store. Covered by mqmd_builder_test.cc (round trips through the builder).
#include "harness/mqmd/mqmd_store.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/log/catalogue.h"
#include "harness/mqmd/identifier_text.h"
#include "harness/mqmd/mqmd_fields.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

// Turns a binary MQMD into texts and values that the harness can hold. MqmdInfoFromMqmd formats
// the fields into a new block, and the StoreMqmd for a variable goes through the one for a plain
// pointer, which does the allocation and handles its failure. MessageFieldsOf takes its own path:
// it copies a smaller set of fields straight from the MQMD without building a block.
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

/// The characters of a fixed-width field up to its width or its first null ("%.Ns").
template <std::size_t N>
std::string FieldChars(const MQCHAR (&field)[N]) {
  // The field need not end in a null, so the length is bounded by N; a name that fills the whole
  // width is returned complete.
  return std::string(field, strnlen(field, N));
}

/// The same without leading and trailing white space.
template <std::size_t N>
std::string TrimmedChars(const MQCHAR (&field)[N]) {
  std::string text = FieldChars(field);
  std::size_t first = text.find_first_not_of(kWhiteSpace);
  // A field that is blank throughout or starts with a null has nothing to keep; leaving here keeps
  // npos out of the arithmetic below.
  if (first == std::string::npos) return std::string();
  std::size_t last = text.find_last_not_of(kWhiteSpace);
  // For "  QM1 " first is 2 and last is 4, so three characters are taken.
  return text.substr(first, last - first + 1);
}

std::string Hex8(MQLONG value) {
  // "0x", eight digits and the null need 11 characters. The cast shows a negative value by its bit
  // pattern, so -1 becomes 0xffffffff.
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(value));
  return text;
}

}  // namespace

MQMDInfoBlk MqmdInfoFromMqmd(const MQMD& md) {
  MQMDInfoBlk info;
  auto set = [&info](MqmdField field, std::string text) { FieldText(info, field) = std::move(text); };
  set(MqmdField::kVersion, std::to_string(md.Version));
  set(MqmdField::kReport, Hex8(md.Report));
  set(MqmdField::kMsgType, std::to_string(md.MsgType));
  set(MqmdField::kExpiry, std::to_string(md.Expiry));
  set(MqmdField::kFeedback, std::to_string(md.Feedback));
  set(MqmdField::kEncoding, std::to_string(md.Encoding));
  set(MqmdField::kCodedCharSetId, std::to_string(md.CodedCharSetId));
  set(MqmdField::kFormat, FieldChars(md.Format));
  set(MqmdField::kPriority, std::to_string(md.Priority));
  set(MqmdField::kPersistence, std::to_string(md.Persistence));
  set(MqmdField::kMsgId, IdentifierText(md.MsgId, ReferenceRule::kOn));
  set(MqmdField::kCorrelId, IdentifierText(md.CorrelId, ReferenceRule::kOn));
  set(MqmdField::kBackoutCount, std::to_string(md.BackoutCount));
  set(MqmdField::kReplyToQ, TrimmedChars(md.ReplyToQ));
  set(MqmdField::kReplyToQMgr, TrimmedChars(md.ReplyToQMgr));
  set(MqmdField::kUserIdentifier, TrimmedChars(md.UserIdentifier));
  set(MqmdField::kAccountingToken, TokenText(md.AccountingToken));
  set(MqmdField::kApplIdentityData, TrimmedChars(md.ApplIdentityData));
  set(MqmdField::kPutApplType, std::to_string(md.PutApplType));
  set(MqmdField::kPutApplName, TrimmedChars(md.PutApplName));
  set(MqmdField::kPutDate, TrimmedChars(md.PutDate));
  set(MqmdField::kPutTime, TrimmedChars(md.PutTime));
  set(MqmdField::kApplOriginData, TrimmedChars(md.ApplOriginData));
  set(MqmdField::kGroupId, IdentifierText(md.GroupId, ReferenceRule::kOn));
  set(MqmdField::kMsgSeqNumber, std::to_string(md.MsgSeqNumber));
  set(MqmdField::kOffset, std::to_string(md.Offset));
  set(MqmdField::kMsgFlags, Hex8(md.MsgFlags));
  set(MqmdField::kOriginalLength, std::to_string(md.OriginalLength));
  info.filled = true;
  return info;
}

int StoreMqmd(MCB& mcb, std::unique_ptr<MQMDInfoBlk>& target, const MQMD& md) {
  try {
    // The new block is complete before the assignment frees the old one, so an exception on the
    // way leaves target as it was.
    target = std::make_unique<MQMDInfoBlk>(MqmdInfoFromMqmd(md));
    return 0;
  } catch (const std::bad_alloc&) {
    // The size logged is that of the block itself, even when it was the memory for one of its
    // texts that ran out.
    LogMsg(mcb, 3, static_cast<int>(sizeof(MQMDInfoBlk)), "MQMDInfoBlk", __LINE__, __FILE__);
    mcb.Fail();
    return -1;
  }
}

int StoreMqmd(MCB& mcb, TestInfoBlk& test, VarInfoBlk& var, const MQMD& md) {
  if (var.type != VarType::kMqmd) {
    LogMsg(mcb, 82, test.number, var.name);
    test.result = -1;
    return -1;
  }
  // The block is built in a local pointer so that var.object keeps its old value until the store
  // has succeeded. On failure the first overload has already logged and set the run's failure
  // flag.
  std::unique_ptr<MQMDInfoBlk> stored;
  if (StoreMqmd(mcb, stored, md) != 0) return -1;
  var.object = std::move(stored);
  return 0;
}

MessageBuiltinSource MessageFieldsOf(const MQMD& md) {
  MessageBuiltinSource m;
  // Identifiers are binary and may contain null bytes, so they are copied by their full size and
  // not as strings.
  std::memcpy(m.msg_id.data(), md.MsgId, sizeof md.MsgId);
  std::memcpy(m.correl_id.data(), md.CorrelId, sizeof md.CorrelId);
  std::memcpy(m.group_id.data(), md.GroupId, sizeof md.GroupId);
  m.msg_id_text = IdentifierText(md.MsgId, ReferenceRule::kOn);
  m.correl_id_text = IdentifierText(md.CorrelId, ReferenceRule::kOn);
  m.group_id_text = IdentifierText(md.GroupId, ReferenceRule::kOn);
  m.msg_seq_number = md.MsgSeqNumber;
  m.msg_type = md.MsgType;
  m.priority = md.Priority;
  m.persistence = md.Persistence;
  // FieldChars, unlike the TrimmedChars used for the same fields in MqmdInfoFromMqmd, keeps the
  // blanks that pad the name.
  m.reply_to_q = FieldChars(md.ReplyToQ);
  m.reply_to_q_mgr = FieldChars(md.ReplyToQMgr);
  return m;
}

}  // namespace korvane
