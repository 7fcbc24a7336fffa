// MQCMIT and MQBACK: end the connection's unit of work.
//
// After a commit, each command request the unit of work put to SYSTEM.ADMIN.COMMAND.QUEUE is handed
// to the command server when CMDSERV is ENABLED; a request it consumes is removed from the queue.
// Tests: mqi/syncpoint_test.cc.
#include "kqm/cmdserver/command_server.h"
#include "kqm/mqi/call.h"
#include "kqm/mqi/structs.h"
#include "kqm/mqi/unit_of_work.h"
#include "kqm/store/database.h"
#include "kqm/store/messages.h"
#include "kqm/store/queue_rows.h"

namespace kqm {

MQLONG CommitWork(Connection* conn) {
  if (!conn->id) return MQRC_NONE;  // no queue opened yet: no unit of work
  Database* db = conn->store->db();
  Store* store = conn->store.get();
  QmgrAttrs qmgr;
  Status s = store->GetQmgr(&qmgr);
  if (!s.ok()) return s.reason();
  int64_t command_queue = 0;
  if (qmgr.cmdserv) {
    QueueRow row;
    if (ReadQueueRow(db, kCommandQueueName, &row, &s) && row.def.type == QueueType::kLocal) {
      command_queue = row.id;
    }
    if (!s.ok()) return s.reason();
  }
  std::vector<int64_t> requests;
  if (!(s = CommitUnit(db, conn->id, command_queue, &requests)).ok()) return s.reason();
  for (int64_t seq : requests) {
    StoredMessage msg;
    if (!ReadMessage(db, seq, &msg, &s)) continue;
    if (ServeCommandRequest(store, msg.md, msg.data)) {
      Transaction txn(db);
      if (txn.Begin(true).ok() && DeleteMessage(db, seq).ok()) txn.Commit();
    }
  }
  return MQRC_NONE;
}

}  // namespace kqm

using namespace kqm;

extern "C" void MQCMIT(MQHCONN Hconn, PMQLONG pCompCode, PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    Call call;
    MQLONG reason = call.Begin(Hconn);
    if (reason == MQRC_NONE) reason = CommitWork(call.conn());
    SetReason(pCompCode, pReason, reason);
  });
}

extern "C" void MQBACK(MQHCONN Hconn, PMQLONG pCompCode, PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    Call call;
    MQLONG reason = call.Begin(Hconn);
    if (reason == MQRC_NONE && call.conn()->id) {
      Status s = BackoutUnit(call.db(), call.conn()->id);
      reason = s.ok() ? MQRC_NONE : s.reason();
    }
    SetReason(pCompCode, pReason, reason);
  });
}
