// Trigger events: when a message put on a local queue (or a change of state) makes the queue
// manager put a trigger message (MQTM) to the queue's initiation queue (docs/kqm.md,
// "Triggering").
//
// A trigger message is made when the queue has TRIGGER and a TRIGTYPE other than NONE, the message
// has priority TRIGMPRI or higher, and then, counting the messages of at least that priority on the
// queue (committed or not): FIRST when there is now one, EVERY always, DEPTH when there are
// TRIGDPTH or more; for FIRST and DEPTH only while no handle has the queue open for input. The
// queue's PROCESS must exist and its INITQ must be a local queue that some handle (a trigger
// monitor) has open for input. After a DEPTH trigger the queue's TRIGGER is switched off until it
// is set again. A trigger message caused inside a unit of work becomes available when that unit of
// work ends, whether it commits or backs out. A trigger message that the initiation queue cannot
// take goes to the dead-letter queue.
//
// Everything runs in the caller's write transaction. Not thread-safe (one Database per thread).
#ifndef KQM_TRIGGER_TRIGGER_EVENTS_H_
#define KQM_TRIGGER_TRIGGER_EVENTS_H_

#include <cstdint>
#include <string>

#include "kqm/store/object_defs.h"
#include "kqm/store/queue_rows.h"
#include "kqm/store/status.h"

namespace kqm {

class Database;
class Store;

/// After a message of effective priority `priority` was put on local queue `queue` in unit of
/// work `uow` (0: none).
Status OnTriggerablePut(Database* db, const QmgrAttrs& qmgr, const QueueRow& queue,
                        int32_t priority, int64_t uow);

/// Whether the messages already on `queue` make a trigger event now (TRIGGER just switched on,
/// or its initiation queue just opened for input), and if so puts the trigger message.
Status CheckStandingTrigger(Database* db, const QmgrAttrs& qmgr, const QueueRow& queue);

/// CheckStandingTrigger for local queue `queue` in a write transaction of its own (after ALTER).
Status CheckStandingTrigger(Store* store, const std::string& queue);

/// After local queue `initq` was opened for input: the queues served by it that have messages
/// waiting are checked as by CheckStandingTrigger.
Status OnInitiationQueueOpened(Database* db, const QmgrAttrs& qmgr, const QueueRow& initq);

}  // namespace kqm

#endif  // KQM_TRIGGER_TRIGGER_EVENTS_H_
