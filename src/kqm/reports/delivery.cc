// Generated messages and the dead-letter path (tested by reports_test.cc).
#include "kqm/reports/delivery.h"

#include <cstring>

#include "kqm/admin/dead_letter.h"
#include "kqm/reports/report_message.h"
#include "kqm/store/database.h"
#include "kqm/store/message_context.h"
#include "kqm/store/put_path.h"

namespace kqm {
namespace {

// Resolves `queue` and puts `md` / `data` there, for both ordinary deliveries and dead letters.
// Failures come back as a plain status with no dead-letter handling, which lets DeadLetter call
// this without looping. `*seq` is written only after a successful put.
Status PutTo(Database* db, const QmgrAttrs& qmgr, const std::string& queue,
             const std::string& queue_qmgr, MQMD* md, std::string_view data, int64_t uow,
             int64_t* seq) {
  Resolution res;
  // Our own name is turned into a blank, so a reply address that names this queue manager resolves
  // just like one that leaves it out.
  std::string objqmgr = queue_qmgr == qmgr.name ? "" : queue_qmgr;
  Status s = ResolveQueue(db, qmgr, queue, objqmgr, &res);
  if (!s.ok()) return s;
  // This reason is one IsDeliveryFailure accepts, so a report sent to a model queue is
  // dead-lettered and does not fail the caller.
  if (res.object.def.type == QueueType::kModel) {
    return Status::Error(MQRC_OBJECT_TYPE_ERROR, "cannot put to model queue " + queue);
  }
  PutOptions options;
  // The put must keep the context already in `md`, such as the original's user identifier that
  // BuildReport copied.
  options.pmo_options = MQPMO_SET_ALL_CONTEXT;
  options.uow = uow;
  PutOutcome outcome;
  s = PutResolved(db, qmgr, res, md, MQMD_VERSION_2, data, options, &outcome);
  if (s.ok() && seq) *seq = outcome.seq;
  return s;
}

}  // namespace

// Decides between two paths in DeliverGenerated and DeadLetter: true diverts or discards the
// message and lets the call go on, false hands the status back to the caller.
bool IsDeliveryFailure(int32_t reason) {
  switch (reason) {
    case MQRC_UNKNOWN_OBJECT_NAME:
    case MQRC_UNKNOWN_ALIAS_BASE_Q:
    case MQRC_ALIAS_BASE_Q_TYPE_ERROR:
    case MQRC_UNKNOWN_REMOTE_Q_MGR:
    case MQRC_XMIT_Q_TYPE_ERROR:
    case MQRC_XMIT_Q_USAGE_ERROR:
    case MQRC_REMOTE_Q_NAME_ERROR:
    case MQRC_OBJECT_TYPE_ERROR:
    case MQRC_PUT_INHIBITED:
    case MQRC_MSG_TOO_BIG_FOR_Q:
    case MQRC_MSG_TOO_BIG_FOR_Q_MGR:
    case MQRC_Q_FULL:
    case MQRC_PERSISTENT_NOT_ALLOWED:
    case MQRC_Q_DELETED:
    case MQRC_MISSING_REPLY_TO_Q:
    // Below the reserve of a full disk (database.h): a report or trigger message made by a get
    // or a backout must not make that call fail, since those calls are how space is freed.
    case MQRC_Q_SPACE_NOT_AVAILABLE:
      return true;
    default:
      return false;
  }
}

// Can be reached again through DeliverGenerated and DeadLetter; that chain ends because DeadLetter
// sends no report about a message of type MQMT_REPORT.
Status SendReport(Database* db, const QmgrAttrs& qmgr, ReportKind kind, MQLONG feedback,
                  const MQMD& md, std::string_view data, int64_t uow) {
  ReportData amount;
  // `amount` is not used here, since BuildReport works it out again from the same Report field.
  if (!WantsReport(md.Report, kind, &amount)) return Status::OK();
  std::string reply_q = FieldText(md.ReplyToQ);
  if (reply_q.empty()) return Status::OK();  // nowhere to send it (a put checks for this)
  MQMD report_md;
  std::string report_data;
  BuildReport(kind, md, data, feedback, md.Expiry, qmgr.name, &report_md, &report_data);
  return DeliverGenerated(db, qmgr, reply_q, FieldText(md.ReplyToQMgr), &report_md, report_data,
                          uow);
}

Status DeliverGenerated(Database* db, const QmgrAttrs& qmgr, const std::string& queue,
                        const std::string& queue_qmgr, MQMD* md, std::string_view data,
                        int64_t uow, Delivered* where, int64_t* seq) {
  // PutTo may change the descriptor before it fails, so the dead-letter path starts from this
  // copy.
  const MQMD given = *md;
  Status s = PutTo(db, qmgr, queue, queue_qmgr, md, data, uow, seq);
  if (s.ok()) {
    if (where) *where = Delivered::kQueue;
    return s;
  }
  if (!IsDeliveryFailure(s.reason())) return s;
  *md = given;
  // A blank queue manager name becomes ours, so the MQDLH names a real destination.
  return DeadLetter(db, qmgr, given, data, s.reason(), queue,
                    queue_qmgr.empty() ? qmgr.name : queue_qmgr, uow, where);
}

Status DeadLetter(Database* db, const QmgrAttrs& qmgr, const MQMD& md, std::string_view data,
                  int32_t reason, const std::string& dest_q, const std::string& dest_qmgr,
                  int64_t uow, Delivered* where) {
  Delivered ended = Delivered::kDiscarded;
  Status s;
  const bool discard_asked = (md.Report & MQRO_DISCARD_MSG) != 0;
  // A message already bound for DEADQ is not put there a second time: when DEADQ is full, a report
  // addressed to it is recorded and discarded.
  if (!discard_asked && (qmgr.deadq.empty() || dest_q == qmgr.deadq)) {
    db->Record(Status::Error(reason, "message for " + dest_q + " discarded: no dead-letter queue can"
                                     " take it"));
  } else if (!discard_asked) {
    MQMD dead_md = md;
    std::string dead = MakeDeadLetter(reason, dest_q, dest_qmgr, &dead_md, data);
    // The queue manager put it there: its own application type and name.
    MQDLH dlh;
    // The header is copied out, changed and copied back, because the string's bytes need not be
    // aligned for an MQDLH.
    memcpy(&dlh, dead.data(), sizeof dlh);
    dlh.PutApplType = MQAT_QMGR;
    SetField(dlh.PutApplName, qmgr.name);
    SetPutDateTime(dlh.PutDate, dlh.PutTime);
    memcpy(dead.data(), &dlh, sizeof dlh);
    s = PutTo(db, qmgr, qmgr.deadq, "", &dead_md, dead, uow, nullptr);
    if (s.ok()) {
      ended = Delivered::kDeadLetter;
    } else if (!IsDeliveryFailure(s.reason())) {
      // A failure of the store ends the call here, before `*where` is set or a report is sent.
      return s;
    } else {
      db->Record(Status::Error(s.reason(), "message for " + dest_q + " discarded: the dead-letter"
                                           " queue cannot take it either (" + s.text() + ")"));
    }
  }
  if (where) *where = ended;
  if (md.MsgType == MQMT_REPORT) return Status::OK();  // no report about a report
  // Reports on `md` and `data` as given, not on the dead letter, so the report's format and length
  // are those of the message without its MQDLH.
  return SendReport(db, qmgr, ReportKind::kException, reason, md, data, uow);
}

}  // namespace kqm
