// Arrival, retrieval and expiry events (tested by reports_test.cc and trigger_test.cc).
#include "kqm/reports/message_events.h"

#include <vector>

#include "kqm/reports/delivery.h"
#include "kqm/reports/report_message.h"
#include "kqm/store/database.h"
#include "kqm/store/message_context.h"
#include "kqm/store/messages.h"
#include "kqm/trigger/trigger_events.h"

namespace kqm {

// The report goes first, and an error from it skips the trigger check. An undeliverable report is
// not such an error, since the dead-letter path absorbs it.
Status OnArrival(Database* db, const QmgrAttrs& qmgr, const QueueRow& queue, const MQMD& md,
                 std::string_view data, int32_t priority, int64_t uow) {
  Status s = SendReport(db, qmgr, ReportKind::kCoa, MQFB_COA, md, data, uow);
  if (!s.ok()) return s;
  return OnTriggerablePut(db, qmgr, queue, priority, uow);
}

Status OnRetrieval(Database* db, const QmgrAttrs& qmgr, const StoredMessage& message, int64_t uow) {
  return SendReport(db, qmgr, ReportKind::kCod, MQFB_COD, message.md, message.data, uow);
}

// Collects the row numbers first, then reports on and deletes each message in turn. The first
// error stops the loop.
Status DiscardExpired(Database* db, const QmgrAttrs& qmgr, const QueueRow& queue,
                      bool* discarded) {
  std::vector<int64_t> expired;
  Status s = ExpiredMessages(db, queue, &expired);
  if (!s.ok()) return s;
  *discarded = !expired.empty();
  for (int64_t seq : expired) {
    StoredMessage message;
    // False with a good status means there is no such message to read, so the row is skipped.
    if (!ReadMessage(db, seq, &message, &s)) {
      if (!s.ok()) return s;
      continue;
    }
    message.md.Expiry = MQEI_UNLIMITED;  // nothing left to pass on
    // Unit of work 0 keeps the report independent of any unit of work the caller's get belongs to.
    // The message is deleted only once its report is dealt with.
    s = SendReport(db, qmgr, ReportKind::kExpiration, MQFB_EXPIRATION, message.md, message.data, 0);
    if (s.ok()) s = DeleteMessage(db, seq);
    if (!s.ok()) return s;
  }
  return Status::OK();
}

}  // namespace kqm
