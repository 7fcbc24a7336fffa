// Delivering the messages the queue manager makes itself (reports, trigger messages), and its
// dead-letter path for a message it cannot deliver.
//
// Everything here runs inside the caller's write transaction, so a generated message belongs to
// the same commit as the put or get that caused it. A message that cannot be put where it is going
// (unknown queue, full, put inhibited, too long ...) goes to the queue manager's dead-letter queue
// (DEADQ) behind an MQDLH, or is discarded when its Report field has MQRO_DISCARD_MSG or when the
// dead-letter queue cannot take it either; an exception report is sent when its Report field asks
// for one. Not thread-safe (one Database per thread).
#ifndef KQM_REPORTS_DELIVERY_H_
#define KQM_REPORTS_DELIVERY_H_

#include <cmqc.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "kqm/reports/report_message.h"
#include "kqm/store/object_defs.h"
#include "kqm/store/status.h"

namespace kqm {

class Database;

/// True for the reasons that say a message cannot go where it was sent (as opposed to a failure
/// of the store itself, which ends the whole call); a full disk's refusal of puts is one.
bool IsDeliveryFailure(int32_t reason);

/// Sends the report of `kind` (with `feedback`) about `md` / `data` to its ReplyToQ when the
/// message's Report field asks for one, in unit of work `uow`.
Status SendReport(Database* db, const QmgrAttrs& qmgr, ReportKind kind, MQLONG feedback,
                  const MQMD& md, std::string_view data, int64_t uow);

/// Where a generated message ended.
enum class Delivered { kQueue, kDeadLetter, kDiscarded };

/// Puts `md` / `data` to queue `queue` of queue manager `queue_qmgr` (blank or ours: this one),
/// with set-all context, in unit of work `uow` (0: none). On a delivery failure it takes the
/// dead-letter path. `*where` (may be null) tells where it went; `*seq` (may be null) the stored
/// row of a message put to `queue`.
Status DeliverGenerated(Database* db, const QmgrAttrs& qmgr, const std::string& queue,
                        const std::string& queue_qmgr, MQMD* md, std::string_view data,
                        int64_t uow, Delivered* where = nullptr, int64_t* seq = nullptr);

/// The dead-letter path for `md` / `data`, which could not be put to `dest_q` at `dest_qmgr`
/// because of `reason`: discarded (MQRO_DISCARD_MSG), else put to DEADQ with an MQDLH; then an
/// exception report when asked for.
Status DeadLetter(Database* db, const QmgrAttrs& qmgr, const MQMD& md, std::string_view data,
                  int32_t reason, const std::string& dest_q, const std::string& dest_qmgr,
                  int64_t uow, Delivered* where = nullptr);

}  // namespace kqm

#endif  // KQM_REPORTS_DELIVERY_H_
