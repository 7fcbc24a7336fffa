// The MQMD builder. Covered by mqmd_builder_test.cc.
#include "harness/mqmd/mqmd_builder.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "harness/core/mcb.h"
#include "harness/core/numbers.h"
#include "harness/core/test_info_blk.h"
#include "harness/mqmd/cmq_value.h"
#include "harness/mqmd/identifier_text.h"
#include "harness/mqmd/mqmd_fields.h"
#include "harness/values/resolve.h"

namespace korvane {
namespace {

// Views an MQCHAR field as unsigned bytes without copying it. N is deduced from the array type, so
// the span carries the field's declared width (48 for ReplyToQ, 8 for Format) and the cutting and
// padding below need no separate length.
template <std::size_t N>
std::span<unsigned char> Bytes(MQCHAR (&field)[N]) {
  return std::span(reinterpret_cast<unsigned char*>(field), N);
}
template <std::size_t N>
std::span<unsigned char> Bytes(MQBYTE (&field)[N]) {
  return std::span(field, N);
}

/// The text cut to the field's width, null-padded.
void CopyCut(std::span<unsigned char> field, const std::string& text) {
  // The whole field is cleared first because the copy may be shorter than the field. A text as
  // long as the field or longer leaves no terminating null: "abcdefghijklmnop" in the 12-byte
  // UserIdentifier becomes "abcdefghijkl".
  std::fill(field.begin(), field.end(), 0);
  std::memcpy(field.data(), text.data(), std::min(text.size(), field.size()));
}

// Holds the inputs of one build and a failure flag that is never reset. Once a text fails, both
// Text overloads return none, so the setters that follow leave their outputs alone; BuildMqmd can
// therefore call them in a row and test failed() at the end. It keeps references and a raw
// pointer, so it must not outlive the arguments of that call.
class Builder {
 public:
  Builder(MCB& mcb, TestInfoBlk& test, const MQMDInfoBlk* info, bool log)
      : mcb_(mcb), test_(test), info_(info), log_(log) {}

  bool failed() const { return failed_; }

  /// The resolved text of the variable's field, or none when the field is missing or empty (or the
  /// build has already failed).
  std::optional<std::string> Text(MqmdField field) {
    if (failed_ || info_ == nullptr) return std::nullopt;
    const std::optional<std::string>& text = FieldText(*info_, field);
    if (!text || text->empty()) return std::nullopt;
    std::optional<std::string> resolved;
    // A call that succeeds but yields no value counts as a failure too, so the setters only ever
    // see an actual text.
    if (ResolveValue(mcb_, test_, resolved, *text, log_) != 0 || !resolved) {
      test_.result = -1;
      failed_ = true;
      return std::nullopt;
    }
    return resolved;
  }

  /// The override when given, else the variable's resolved text.
  std::optional<std::string> Text(MqmdField field, const std::optional<std::string>& override_text) {
    if (failed_) return std::nullopt;
    // An override skips ResolveValue. When it is empty, none is returned at once instead of
    // falling through to Text(field), which would bring the variable's text back.
    if (override_text) {
      if (override_text->empty()) return std::nullopt;
      return override_text;
    }
    return Text(field);
  }

  void Family(MqmdField field, MQLONG& out, CmqFamily family) {
    // The outcome of ResolveCmqValue is not checked, so a text it cannot resolve does not set
    // failed_ and the build goes on.
    if (std::optional<std::string> text = Text(field)) ResolveCmqValue(mcb_, &test_, out, std::nullopt, *text, family);
  }

  void HexOrFamily(MqmdField field, MQLONG& out, CmqFamily family) {
    std::optional<std::string> text = Text(field);
    if (!text) return;
    // The prefix decides before any constant lookup: "0x111" gives 273 here, while "273" and
    // "MQENC_NATIVE" take the family branch.
    if (IsHexText(*text)) {
      out = HexDigitsToNumber(std::string_view(*text).substr(2));
    } else {
      ResolveCmqValue(mcb_, &test_, out, std::nullopt, *text, family);
    }
  }

  void Identifier(MqmdField field, const std::optional<std::string>& override_text, MQBYTE24& out,
                  CmqFamily family) {
    std::optional<std::string> text = Text(field, override_text);
    if (!text) return;
    if (IsHexText(*text)) {
      // HexDigitsToBytes clears all 24 bytes before filling them, so a short text such as "0x4142"
      // ends as "AB" and 22 nulls.
      HexDigitsToBytes(std::string_view(*text).substr(2), Bytes(out));
    } else {
      ResolveCmqValue(mcb_, &test_, Bytes(out), std::nullopt, *text, family);
    }
  }

  void Strict(MqmdField field, const std::optional<std::string>& override_text, MQLONG& out, const char* what) {
    std::optional<std::string> text = Text(field, override_text);
    if (!text) return;
    // ParseInteger reports the refusal (E198 or E024) and marks the test; the build ends then.
    std::int32_t before = test_.result;
    // The result is set to 0 so that a non-zero value after ParseInteger can only come from this
    // text and not from an earlier failure of the test. A refusal leaves the new result in place;
    // a success puts the old one back.
    test_.result = 0;
    std::int32_t value = ParseInteger(mcb_, &test_, *text, what);
    if (test_.result != 0) {
      failed_ = true;
      return;
    }
    test_.result = before;
    out = value;
  }

  void Cut(MqmdField field, std::span<unsigned char> out) {
    if (std::optional<std::string> text = Text(field)) CopyCut(out, *text);
  }

 private:
  MCB& mcb_;
  TestInfoBlk& test_;
  const MQMDInfoBlk* info_;
  bool log_;
  bool failed_ = false;
};

}  // namespace

// Writes the defaults first and then lets each field text replace its own field. The setters write
// nothing when there is no text, so the defaults must be in place before them. Fields are handled
// in a fixed order, which is also the order of their log lines, and the first failure stops the
// resolution of the later ones.
int BuildMqmd(MCB& mcb, TestInfoBlk& test, const MQMDInfoBlk* info, const MqmdOverrides& overrides, MQMD& out,
              MqmdBuildMode mode, bool log, MqmdGroupFlags group) {
  out = MQMD{MQMD_DEFAULT};
  out.Version = MQMD_VERSION_2;
  out.Encoding = MQENC_NATIVE;
  out.CodedCharSetId = MQCCSI_Q_MGR;

  Builder b(mcb, test, info, log);
  b.Family(MqmdField::kVersion, out.Version, CmqFamily::kMqmd);
  std::memset(out.MsgId, 0, sizeof out.MsgId);
  std::memset(out.CorrelId, 0, sizeof out.CorrelId);
  std::memset(out.GroupId, 0, sizeof out.GroupId);
  b.Identifier(MqmdField::kMsgId, overrides.msg_id, out.MsgId, CmqFamily::kMqmi);
  b.Identifier(MqmdField::kCorrelId, overrides.correl_id, out.CorrelId, CmqFamily::kMqci);
  b.Identifier(MqmdField::kGroupId, overrides.group_id, out.GroupId, CmqFamily::kMqgi);
  // Leaving here means that the remaining texts are not even resolved, so an undefined variable in
  // Priority cannot fail a get, and the group argument has no effect.
  if (mode == MqmdBuildMode::kGet) return b.failed() ? -1 : 0;

  if (std::optional<std::string> format = b.Text(MqmdField::kFormat, overrides.format)) {
    ResolveCmqValue(mcb, &test, Bytes(out.Format), std::nullopt, *format, CmqFamily::kMqfmt);
  }
  b.HexOrFamily(MqmdField::kReport, out.Report, CmqFamily::kMqro);
  b.Family(MqmdField::kMsgType, out.MsgType, CmqFamily::kMqmt);
  b.Family(MqmdField::kExpiry, out.Expiry, CmqFamily::kMqei);
  b.Family(MqmdField::kFeedback, out.Feedback, CmqFamily::kMqfb);
  b.HexOrFamily(MqmdField::kEncoding, out.Encoding, CmqFamily::kMqenc);
  b.HexOrFamily(MqmdField::kCodedCharSetId, out.CodedCharSetId, CmqFamily::kMqccsi);
  b.Family(MqmdField::kPriority, out.Priority, CmqFamily::kMqpri);
  if (std::optional<std::string> persistence = b.Text(MqmdField::kPersistence)) {
    // The comparison is case-sensitive: "true" goes on to the MQPER family, where it draws a
    // warning and the default persistence stays.
    if (*persistence == "TRUE") {
      out.Persistence = MQPER_PERSISTENT;
    } else if (*persistence == "FALSE") {
      out.Persistence = MQPER_NOT_PERSISTENT;
    } else {
      ResolveCmqValue(mcb, &test, out.Persistence, std::nullopt, *persistence, CmqFamily::kMqper);
    }
  }
  b.Strict(MqmdField::kBackoutCount, std::nullopt, out.BackoutCount, "MQMD.BackoutCount");
  b.Cut(MqmdField::kReplyToQ, Bytes(out.ReplyToQ));
  b.Cut(MqmdField::kReplyToQMgr, Bytes(out.ReplyToQMgr));
  b.Cut(MqmdField::kUserIdentifier, Bytes(out.UserIdentifier));
  if (std::optional<std::string> token = b.Text(MqmdField::kAccountingToken)) {
    // Without the prefix the text is stored literally, so "MQACT_NONE" becomes its ten characters
    // followed by 22 nulls.
    if (IsHexText(*token)) {
      HexDigitsToBytes(std::string_view(*token).substr(2), Bytes(out.AccountingToken));
    } else {
      CopyCut(Bytes(out.AccountingToken), *token);
    }
  }
  b.Cut(MqmdField::kApplIdentityData, Bytes(out.ApplIdentityData));
  b.Family(MqmdField::kPutApplType, out.PutApplType, CmqFamily::kMqat);
  b.Cut(MqmdField::kPutApplName, Bytes(out.PutApplName));
  b.Cut(MqmdField::kPutDate, Bytes(out.PutDate));
  b.Cut(MqmdField::kPutTime, Bytes(out.PutTime));
  b.Cut(MqmdField::kApplOriginData, Bytes(out.ApplOriginData));
  b.Strict(MqmdField::kMsgSeqNumber, overrides.msg_seq_number, out.MsgSeqNumber, "MQMD.MsgSeqNumber");
  b.HexOrFamily(MqmdField::kMsgFlags, out.MsgFlags, CmqFamily::kMqmf);
  b.Strict(MqmdField::kOffset, std::nullopt, out.Offset, "MQMD.Offset");
  b.Family(MqmdField::kOriginalLength, out.OriginalLength, CmqFamily::kMqol);
  // One check covers all the setters above because the failure flag stays set.
  if (b.failed()) return -1;

  if (group != MqmdGroupFlags::kNone) {
    // Both bits are cleared first so that a "last" bit from the variable's text does not survive
    // kInGroup. With MsgFlags 18 (last 16 + segment 2), kInGroup gives 8 + 2 = 10 and kLastInGroup
    // gives 8 + 16 + 2 = 26; the segment bit is kept.
    out.MsgFlags &= ~(MQMF_MSG_IN_GROUP | MQMF_LAST_MSG_IN_GROUP);
    out.MsgFlags |= MQMF_MSG_IN_GROUP;
    if (group == MqmdGroupFlags::kLastInGroup) out.MsgFlags |= MQMF_LAST_MSG_IN_GROUP;
  }
  return 0;
}

}  // namespace korvane
