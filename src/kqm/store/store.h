// Store: one open queue manager, that is one SQLite connection to its database
// (<data root>/<name>/qm.db, format in docs/design/kqm-store.md).
//
// Any number of Stores, in any number of processes, may be open on one queue manager at once; each
// method is one short transaction, so no lock is held between calls. A Store itself is not
// thread-safe: use one per thread (the MQI layer keeps one per connection handle). Methods return a
// Status with an MQ reason code; they never throw.
//
// This is the object API the command server and the kqm tool build on. The message operations that
// the MQI calls need are in kqm/store/messages.h.
#ifndef KQM_STORE_STORE_H_
#define KQM_STORE_STORE_H_

#include <cmqc.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kqm/store/object_defs.h"
#include "kqm/store/status.h"

namespace kqm {

class Database;

/// The queue that takes command requests.
constexpr const char* kCommandQueueName = "SYSTEM.ADMIN.COMMAND.QUEUE";
constexpr const char* kDeadLetterQueueName = "SYSTEM.DEAD.LETTER.QUEUE";

class Store {
 public:
  /// Opens existing queue manager `name` (2058 when the name is bad or it does not exist).
  static Status Open(const std::string& name, std::unique_ptr<Store>* store);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  const std::string& name() const { return name_; }

  // ---- The queue manager object.
  Status GetQmgr(QmgrAttrs* attrs);
  /// Sets CCSID, MAXMSGL, DEADQ, DEFXMITQ, DESCR and CMDSERV from `attrs` (other fields ignored).
  Status AlterQmgr(const QmgrAttrs& attrs);

  // ---- Queues. Names are case-sensitive.
  /// Defines a queue. An existing queue of the same name: with `replace` and the same type its
  /// attributes are replaced (2043 MQRC_OBJECT_TYPE_ERROR for another type), without `replace`
  /// MQRC_OBJECT_ALREADY_EXISTS (2100). A bad name or an attribute value out of range gives
  /// MQRC_OPTIONS_ERROR (2046) with a text naming the attribute.
  Status DefineQueue(const QueueDef& def, bool replace);
  /// Replaces the attributes of existing queue def.name, which must have type def.type (2085 when
  /// unknown, 2043 for another type). DEFTYPE of a local queue is kept.
  Status AlterQueue(const QueueDef& def);
  /// Deletes queue `name` of type `type` (2085 unknown, 2043 other type). A local queue with
  /// messages needs `purge` (else 2055); one open by any handle or holding uncommitted messages
  /// gives 2042 (MQRC_OBJECT_IN_USE).
  Status DeleteQueue(const std::string& name, QueueType type, bool purge);
  /// The definition of queue `name` (2085 when unknown).
  Status GetQueue(const std::string& name, QueueDef* def);
  /// Every queue, sorted by name.
  Status ListQueues(std::vector<QueueDef>* defs);
  /// CURDEPTH, IPPROCS, OPPROCS of local queue `name` (2085 unknown; other types give zeros).
  Status GetQueueStatus(const std::string& name, QueueStatus* status);
  /// Removes every message of local queue `name` (2042 while uncommitted messages or open input
  /// handles exist).
  Status ClearQueue(const std::string& name);

  // ---- Messages put from inside the library (command-server responses, dead letters).
  /// Puts `data` to queue `queue` of this queue manager outside any unit of work, resolving aliases
  /// and remote definitions like MQPUT does. `md` is completed as MQPUT completes it (MsgId when all
  /// zero, default context, priority and persistence of the queue). Limits apply (2030, 2053 ...).
  /// `pmo_options` may add MQPMO_SET_ALL_CONTEXT (keep md's context), MQPMO_NEW_MSG_ID and
  /// MQPMO_NEW_CORREL_ID.
  Status PutMessage(const std::string& queue, MQMD* md, std::string_view data,
                    int32_t pmo_options = 0);

  /// The underlying database, for the MQI layer (kqm/store/messages.h).
  Database* db() { return db_.get(); }

 private:
  Store(std::string name, std::unique_ptr<Database> db);
  std::string name_;
  std::unique_ptr<Database> db_;
};

}  // namespace kqm

#endif  // KQM_STORE_STORE_H_
