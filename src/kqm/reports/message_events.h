// What the queue manager does when a message arrives on, is got from or expires on a local queue:
// the hooks the put, get and expiry paths call inside their write transaction.
//
// - Arrival: a confirm-on-arrival report when asked for, then the trigger conditions of the queue
//   (kqm/trigger/trigger_events.h).
// - Retrieval (a get that removes the message, not a browse): a confirm-on-delivery report.
// - Expiry: an expired message is discarded with an expiration report when asked for.
// Reports of a put or get in a unit of work are put in that unit of work: they appear when it
// commits and vanish when it backs out. Not thread-safe (one Database per thread).
#ifndef KQM_REPORTS_MESSAGE_EVENTS_H_
#define KQM_REPORTS_MESSAGE_EVENTS_H_

#include <cmqc.h>

#include <cstdint>
#include <string_view>

#include "kqm/store/object_defs.h"
#include "kqm/store/queue_rows.h"
#include "kqm/store/status.h"

namespace kqm {

class Database;
struct StoredMessage;

/// After message `md` / `data` (complete, as stored, with effective priority `priority`) was put
/// on local queue `queue` in unit of work `uow` (0: none).
Status OnArrival(Database* db, const QmgrAttrs& qmgr, const QueueRow& queue, const MQMD& md,
                 std::string_view data, int32_t priority, int64_t uow);

/// True when a get of a message with Report field `report` must keep its descriptor and data
/// as stored for OnRetrieval (data conversion changes them).
inline bool WantsRetrievalReport(MQLONG report) { return (report & MQRO_COD) != 0; }

/// After `message` (as stored, before any conversion) was got for good or in unit of work `uow`.
Status OnRetrieval(Database* db, const QmgrAttrs& qmgr, const StoredMessage& message, int64_t uow);

/// Removes the expired available messages of queue row `queue`, sending the expiration reports
/// they ask for; `*discarded` tells whether there were any (the caller must then commit, even
/// when its get finds nothing).
Status DiscardExpired(Database* db, const QmgrAttrs& qmgr, const QueueRow& queue,
                      bool* discarded);

}  // namespace kqm

#endif  // KQM_REPORTS_MESSAGE_EVENTS_H_
