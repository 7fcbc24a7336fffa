// The state behind MQI handles: a connection (one Store, its registered id and unit of work) and
// its object handles (what was opened, with which options, and the browse cursor).
//
// Connections live in a process-wide table keyed by MQHCONN. A connection belongs to the thread
// that made it (MQCNO_HANDLE_SHARE_NONE, the default): another thread's calls on it get 2018. A
// shared connection (MQCNO_HANDLE_SHARE_BLOCK / _NO_BLOCK) serves any thread of the process: a
// call holds the connection's mutex for the whole call, so calls run one at a time, and with
// NO_BLOCK a call that finds another in progress fails with 2219. The unit of work belongs to the
// connection. A handle made before fork() is not valid in the child.
#ifndef KQM_MQI_CONNECTION_H_
#define KQM_MQI_CONNECTION_H_

#include <cmqc.h>
#include <sys/types.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kqm/store/put_path.h"
#include "kqm/store/store.h"

namespace kqm {

/// One queue of an open distribution list: its own handle (MQHO_UNUSABLE_HOBJ when it could not
/// be opened, with the reason why).
struct ListDestination {
  MQHOBJ hobj = MQHO_UNUSABLE_HOBJ;
  MQLONG cc = MQCC_OK, reason = MQRC_NONE;
  bool remote = false;  // it leads to a transmission queue
};

/// What an object handle was opened on.
enum class HandleKind {
  kQueue,    // a queue: `res` says where it leads
  kList,     // a distribution list: `list` holds its queues
  kQmgr,     // the queue-manager object (inquire only)
  kProcess,  // the process definition `name` (inquire only)
};

struct ObjectHandle {
  MQLONG options = 0;            // MQOO_* options it was opened with
  HandleKind kind = HandleKind::kQueue;
  std::vector<ListDestination> list;  // of a kList
  std::string name;              // the object name as opened (for a model: the created queue)
  Resolution res;                // where it leads
  int64_t res_generation = -1;   // definitions generation `res` was read at
  int64_t open_id = 0;           // row of the opens table (0 for the queue manager)
  bool owns_temp_queue = false;  // it created the temporary dynamic queue res.base
  bool cursor_valid = false;     // browse cursor
  int64_t cursor_seq = 0;
  bool last_got_persistent = false;  // start the next get durably (saves a second attempt)
  bool has_saved_context = false;  // MQOO_SAVE_ALL_CONTEXT: context of the last message got
  MQMD saved_context;
};

/// What the puts with MQPMO_ASYNC_RESPONSE did since the last MQSTAT: counts, and the first
/// warning or failure (a failure wins over a warning).
struct AsyncPutStatus {
  MQLONG successes = 0, warnings = 0, failures = 0;
  MQLONG comp_code = MQCC_OK, reason = MQRC_NONE;
  std::string object_name, object_qmgr, resolved_name, resolved_qmgr;
};

struct Connection {
  std::mutex mu;
  pid_t pid = 0;
  std::thread::id owner;  // the thread that connected
  MQLONG share = MQCNO_HANDLE_SHARE_NONE;  // MQCNO_HANDLE_SHARE_NONE, _BLOCK or _NO_BLOCK
  std::string qmgr_name;
  std::unique_ptr<Store> store;
  int64_t id = 0;  // row of the connections table; also the unit-of-work id
  std::map<MQHOBJ, std::unique_ptr<ObjectHandle>> objects;
  MQHOBJ next_hobj = 1;
  AsyncPutStatus async;          // reported and reset by MQSTAT
  QmgrAttrs qmgr;                // the queue manager's attributes, read at qmgr_generation
  int64_t qmgr_generation = -1;
};

/// Adds `handle` to the object handles of `c` and returns its new MQHOBJ.
MQHOBJ AddObject(Connection* c, std::unique_ptr<ObjectHandle> handle);

/// Brings `c->qmgr` and (when not null) `h->res` up to date with the definitions generation,
/// reading them again only when it moved. Call inside a transaction.
Status RefreshDefinitions(Connection* c, ObjectHandle* h);

/// Counts one put made with MQPMO_ASYNC_RESPONSE on `c` for MQSTAT.
void RecordAsyncPut(Connection* c, MQLONG cc, MQLONG reason, const std::string& object,
                    const std::string& object_qmgr, const std::string& resolved,
                    const std::string& resolved_qmgr);

/// Adds a connection to the table and returns its new handle.
MQHCONN AddConnection(std::shared_ptr<Connection> connection);
/// The connection of `hconn` made by this process, or nullptr.
std::shared_ptr<Connection> FindConnection(MQHCONN hconn);
/// Whether the calling thread may use connection `c` (it made it, or it is shared).
bool UsableHere(const Connection& c);
/// The handle of this thread's unshared connection to queue manager `name`, or 0 when there is
/// none.
MQHCONN FindConnectionByQmgr(const std::string& name);
/// Removes `hconn` from the table.
void RemoveConnection(MQHCONN hconn);

}  // namespace kqm

#endif  // KQM_MQI_CONNECTION_H_
