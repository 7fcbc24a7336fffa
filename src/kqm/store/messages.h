// The message operations of the store that the MQI calls are built from: connections and their
// units of work, open handles, and inserting, finding and taking messages.
//
// Every function runs inside the caller's transaction unless it says it makes its own. A message
// is named by its key (`seq`, kqm/store/message_keys.h). Available messages are in the table
// `messages`; those a unit of work holds are in `pending` with their state: 1 put in a unit of
// work not yet committed, 2 got in a unit of work not yet committed, 3 a trigger message held
// until its unit of work ends (committed or backed out); `uow` is the owning connection's id
// (docs/design/kqm-store.md).
#ifndef KQM_STORE_MESSAGES_H_
#define KQM_STORE_MESSAGES_H_

#include <cmqc.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kqm/store/queue_rows.h"
#include "kqm/store/status.h"

namespace kqm {

class Database;

// ---- Connections (each makes its own transaction).

/// Registers a connection of this process; `*id` identifies it and its unit of work.
Status RegisterConnection(Database* db, int64_t* id);
/// Ends connection `id`: backs out its unit of work, forgets its open handles, deletes the
/// temporary dynamic queues it created, removes its row.
Status EndConnection(Database* db, int64_t id);
/// Ends every registered connection whose process is no longer alive.
Status RecoverDeadConnections(Database* db);
/// Number of registered connections whose process is alive.
Status CountLiveConnections(Database* db, int* count);

// ---- Units of work (each makes its own transaction).

/// Commits connection `uow`'s work. `*persistent` tells whether it held persistent messages (the
/// commit then runs with synchronous=FULL). Fills `*command_requests` with the seq of messages it
/// made available on queue `command_queue_id` (0: none wanted).
Status CommitUnit(Database* db, int64_t uow, int64_t command_queue_id,
                  std::vector<int64_t>* command_requests);
/// Backs out connection `uow`'s work: its puts vanish, its gets come back with BackoutCount + 1.
Status BackoutUnit(Database* db, int64_t uow);
/// True when connection `uow` has uncommitted work.
Status HasUnitWork(Database* db, int64_t uow, bool* has_work);

// ---- Open handles (in the caller's transaction).

/// Records an open handle: `input` 0 none, 1 shared, 2 exclusive.
Status RecordOpen(Database* db, int64_t conn, int64_t queue, int input, bool output, int64_t* id);
/// Counts the handles open for shared and for exclusive input on `queue`.
Status InputOpenCounts(Database* db, int64_t queue, int* shared, int* exclusive);
Status ForgetOpen(Database* db, int64_t open_id);

// ---- Queues (in the caller's transaction).

/// CURDEPTH: every message on the queue, uncommitted ones included.
Status QueueDepth(Database* db, int64_t queue, int32_t* depth);
/// The messages of `queue` that units of work hold (put, got or trigger messages not committed).
Status HeldMessageCount(Database* db, const QueueRow& queue, int32_t* count);
/// Deletes the available messages of `queue`.
Status ClearMessages(Database* db, const QueueRow& queue);
/// Counts the messages of `queue` (held ones too) of priority `priority` or more, up to `limit`.
Status CountMessagesAtLeast(Database* db, const QueueRow& queue, int32_t priority, int64_t limit,
                            int64_t* count);
/// The available messages of `queue` whose expiry time has passed.
Status ExpiredMessages(Database* db, const QueueRow& queue, std::vector<int64_t>* seqs);
/// Holds put message `seq` of unit of work as a trigger message (state 3) until the unit ends.
Status HoldAsTriggerMessage(Database* db, int64_t seq);
/// Deletes queue row `queue` with its messages and open records.
Status DeleteQueueAndMessages(Database* db, const QueueRow& queue);

// ---- Messages (in the caller's transaction).

/// A stored message: `md` is the full version-2 descriptor with its current BackoutCount.
struct StoredMessage {
  int64_t seq = 0;  // its key, which holds its priority (kqm/store/message_keys.h)
  bool persistent = false;
  MQMD md;
  std::string data;
};

/// Takes the key of the next message of priority `priority` (0-9) on `queue`, for InsertMessage
/// (and for the MsgId the message may get from it, OwnMessageId). 2053 when the queue has used
/// up its message numbers.
Status TakeMessageKey(Database* db, const QueueRow& queue, int32_t priority, int64_t* key);

/// Inserts a message on `queue` under `key` (0: the next key, TakeMessageKey); `uow` 0 makes it
/// available at once, else it is a pending put of that unit of work. `priority` is the effective
/// (0-9) priority. A message whose md.Expiry is positive (tenths of a second) expires that long
/// after now. 2056 when the disk is nearly full (Database::CheckPutSpace).
Status InsertMessage(Database* db, const QueueRow& queue, int32_t priority, bool persistent,
                     const MQMD& md, std::string_view data, int64_t uow, int64_t* seq = nullptr,
                     int64_t key = 0);

/// What a get selects: identifiers to match (each only when its flag is set) and, for browse
/// next, the position after which to look.
struct MessageMatch {
  bool msg_id = false, correl_id = false, group_id = false, seq_number = false;
  MQBYTE24 msg_id_value = {}, correl_id_value = {}, group_id_value = {};
  int32_t seq_number_value = 0;
  int64_t after_seq = 0;  // when not 0: only messages after this one in get order (browse next)
  int64_t exact_seq = 0;  // when not 0: only this message (a get under the browse cursor)
};

/// The first available, unexpired message of `queue` in get order (priority descending, first in
/// first out) that matches. Returns true when found; its md.Expiry is the time it has left.
bool FindMessage(Database* db, const QueueRow& queue, const MessageMatch& match,
                 StoredMessage* message, Status* status);
/// Removes available message `seq` for good.
Status DeleteMessage(Database* db, int64_t seq);
/// Marks available message `seq` as got by unit of work `uow` (it stays counted in CURDEPTH until
/// the end of the unit of work).
Status MarkGot(Database* db, int64_t seq, int64_t uow);
/// Reads message `seq` in any state (used for the command requests a commit made available).
bool ReadMessage(Database* db, int64_t seq, StoredMessage* message, Status* status);

}  // namespace kqm

#endif  // KQM_STORE_MESSAGES_H_
