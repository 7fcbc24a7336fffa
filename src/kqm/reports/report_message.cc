// Report descriptors and data (tested by report_message_test.cc and reports_test.cc).
#include "kqm/reports/report_message.h"

#include <cstring>

#include "kqm/store/message_context.h"

namespace kqm {
namespace {

// The three Report values of one kind, from least to most data.
struct KindOptions {
  MQLONG plain, with_data, with_full_data;
};

KindOptions OptionsOf(ReportKind kind) {
  switch (kind) {
    case ReportKind::kCoa:
      return {MQRO_COA, MQRO_COA_WITH_DATA, MQRO_COA_WITH_FULL_DATA};
    case ReportKind::kCod:
      return {MQRO_COD, MQRO_COD_WITH_DATA, MQRO_COD_WITH_FULL_DATA};
    case ReportKind::kExpiration:
      return {MQRO_EXPIRATION, MQRO_EXPIRATION_WITH_DATA, MQRO_EXPIRATION_WITH_FULL_DATA};
    case ReportKind::kException:
      return {MQRO_EXCEPTION, MQRO_EXCEPTION_WITH_DATA, MQRO_EXCEPTION_WITH_FULL_DATA};
  }
  return {0, 0, 0};
}

}  // namespace

// Tests the widest option first, because each wider value contains the bits of the narrower ones.
// MQRO_COA_WITH_DATA fails the full-data test, matches the second and gives kFirst100; testing the
// plain bit first would give kNone for all three. `*data` is left alone when the result is false.
bool WantsReport(MQLONG report, ReportKind kind, ReportData* data) {
  KindOptions o = OptionsOf(kind);
  // The _WITH_DATA values include the plain bit, _WITH_FULL_DATA both.
  if ((report & o.with_full_data) == o.with_full_data) {
    *data = ReportData::kFull;
  } else if ((report & o.with_data) == o.with_data) {
    *data = ReportData::kFirst100;
  } else if (report & o.plain) {
    *data = ReportData::kNone;
  } else {
    return false;
  }
  return true;
}

void BuildReport(ReportKind kind, const MQMD& original, std::string_view data, MQLONG feedback,
                 MQLONG expiry_left, const std::string& qmgr_name, MQMD* md,
                 std::string* report_data) {
  // Stays kNone if the original did not ask for this kind, so the report then carries no data.
  ReportData amount = ReportData::kNone;
  WantsReport(original.Report, kind, &amount);
  *md = MQMD{MQMD_DEFAULT};
  md->Version = MQMD_VERSION_2;
  md->MsgType = MQMT_REPORT;
  md->Feedback = feedback;
  bool pass_discard_and_expiry = (original.Report & MQRO_PASS_DISCARD_AND_EXPIRY) != 0;
  // Only the discard bit is ever passed on, and only together with MQRO_PASS_DISCARD_AND_EXPIRY.
  // The report therefore never asks for reports itself.
  md->Report = pass_discard_and_expiry ? (original.Report & MQRO_DISCARD_MSG) : MQRO_NONE;
  md->Expiry = pass_discard_and_expiry ? expiry_left : MQEI_UNLIMITED;
  md->Encoding = original.Encoding;
  md->CodedCharSetId = original.CodedCharSetId;
  memcpy(md->Format, original.Format, sizeof md->Format);
  md->Priority = original.Priority;
  md->Persistence = original.Persistence;
  // Otherwise the MsgId keeps the zeros of MQMD_DEFAULT, which makes the put generate a new one.
  if (original.Report & MQRO_PASS_MSG_ID) memcpy(md->MsgId, original.MsgId, sizeof md->MsgId);
  if (original.Report & MQRO_PASS_CORREL_ID) {
    memcpy(md->CorrelId, original.CorrelId, sizeof md->CorrelId);
  } else {
    // By default the sender matches a report to its message by looking for the MsgId in the
    // CorrelId.
    memcpy(md->CorrelId, original.MsgId, sizeof md->CorrelId);
  }
  // Blank, as the report expects no reply.
  SetField(md->ReplyToQ, "");
  SetField(md->ReplyToQMgr, qmgr_name);
  // Identity context stays the original's; the origin is this queue manager.
  memcpy(md->UserIdentifier, original.UserIdentifier, sizeof md->UserIdentifier);
  memcpy(md->AccountingToken, original.AccountingToken, sizeof md->AccountingToken);
  memcpy(md->ApplIdentityData, original.ApplIdentityData, sizeof md->ApplIdentityData);
  md->PutApplType = MQAT_QMGR;
  SetField(md->PutApplName, qmgr_name);
  SetPutDateTime(md->PutDate, md->PutTime);
  SetField(md->ApplOriginData, "");
  // A report about a message of a group or a segment says which one it was.
  memcpy(md->GroupId, original.GroupId, sizeof md->GroupId);
  md->MsgSeqNumber = original.MsgSeqNumber;
  md->Offset = original.Offset;
  md->MsgFlags = original.MsgFlags;
  // The full length of the original's data, even when the report carries less: 150 bytes reported
  // with MQRO_COA_WITH_DATA give 150 here and 100 bytes of data.
  md->OriginalLength = static_cast<MQLONG>(data.size());
  switch (amount) {
    case ReportData::kNone:
      report_data->clear();
      break;
    case ReportData::kFirst100:
      // substr stops at the end of shorter data, so a 40-byte message is carried whole.
      report_data->assign(data.substr(0, kReportDataLength));
      break;
    case ReportData::kFull:
      report_data->assign(data);
      break;
  }
}

}  // namespace kqm
