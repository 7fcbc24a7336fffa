// Report messages as the queue manager makes them: which report a message's Report field asks for,
// and the descriptor and data of that report (docs/kqm.md, "Report messages").
//
// A report goes to the original's ReplyToQ at ReplyToQMgr with MsgType MQMT_REPORT and a Feedback
// code; it carries no data, the first 100 bytes (_WITH_DATA) or all of it (_WITH_FULL_DATA). Its
// MsgId is new unless MQRO_PASS_MSG_ID; its CorrelId is the original's MsgId unless
// MQRO_PASS_CORREL_ID. Pure; safe from any thread.
#ifndef KQM_REPORTS_REPORT_MESSAGE_H_
#define KQM_REPORTS_REPORT_MESSAGE_H_

#include <cmqc.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace kqm {

/// The report kinds the queue manager generates.
enum class ReportKind { kCoa, kCod, kExpiration, kException };

/// How much of the original's data a report carries.
enum class ReportData { kNone, kFirst100, kFull };

/// The data a report of `kind` asks for in `report` (an MQMD Report field), or false when that
/// report is not asked for.
bool WantsReport(MQLONG report, ReportKind kind, ReportData* data);

/// The bytes of the original's data that a report with _WITH_DATA carries.
constexpr size_t kReportDataLength = 100;

/// Builds the report of `kind` about the message `original` / `data` (as stored: its MsgId and
/// context complete) for queue manager `qmgr_name`. `feedback` is the Feedback code (MQFB_COA ...,
/// or the reason for an exception). `expiry_left` is the original's time left in tenths of a
/// second (MQEI_UNLIMITED when none), passed on with MQRO_PASS_DISCARD_AND_EXPIRY. `report_md`
/// is complete but for the MsgId (all zero when the put must make a new one).
void BuildReport(ReportKind kind, const MQMD& original, std::string_view data, MQLONG feedback,
                 MQLONG expiry_left, const std::string& qmgr_name, MQMD* report_md,
                 std::string* report_data);

}  // namespace kqm

#endif  // KQM_REPORTS_REPORT_MESSAGE_H_
