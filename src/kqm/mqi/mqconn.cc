// MQCONN, MQCONNX and MQDISC.
//
// A blank name connects to the default queue manager; when there is none, KORVANE.QM is created
// with the standard objects and made the default, so a fresh machine needs no set-up. A named
// queue manager must exist (2058). A second connect from this process to the same queue manager
// returns the existing handle with CC 1 and 2002. Tests: mqi/mqconn_test.cc.
#include <unistd.h>

#include <cstring>

#include "kqm/mqi/connection.h"
#include "kqm/mqi/structs.h"
#include "kqm/store/data_root.h"
#include "kqm/store/messages.h"
#include "kqm/store/queue_managers.h"

namespace kqm {
namespace {

// The queue manager a connect names: the 48-character field up to its first NUL, blanks trimmed.
// A null pointer means blank. Returns 2058 for a name the rules refuse.
MQLONG ResolveQmgrName(const MQCHAR* field, std::string* name) {
  std::string text = field ? NameOf(field, MQ_Q_MGR_NAME_LENGTH) : std::string();
  size_t start = text.find_first_not_of(' ');
  text = start == std::string::npos ? std::string() : text.substr(start);
  if (!text.empty()) {
    if (!IsValidQueueManagerName(text) || !QueueManagerExists(text)) return MQRC_Q_MGR_NAME_ERROR;
    *name = text;
    return MQRC_NONE;
  }
  std::optional<std::string> def;
  if (!GetDefaultQueueManager(&def).ok()) return MQRC_Q_MGR_NOT_AVAILABLE;
  if (def) {
    *name = *def;
    return MQRC_NONE;
  }
  CreateOptions options;
  options.make_default = true;
  Status s = CreateQueueManager(kImplicitQueueManagerName, options);
  if (s.reason() == MQRC_OBJECT_ALREADY_EXISTS) s = SetDefaultQueueManager(kImplicitQueueManagerName);
  if (!s.ok()) return MQRC_Q_MGR_NOT_AVAILABLE;
  *name = kImplicitQueueManagerName;
  return MQRC_NONE;
}

void Connect(PMQCHAR pQMgrName, PMQHCONN pHconn, PMQLONG pCompCode, PMQLONG pReason) {
  if (!pHconn) return SetReason(pCompCode, pReason, MQRC_HCONN_ERROR);
  std::string name;
  MQLONG reason = ResolveQmgrName(pQMgrName, &name);
  if (reason != MQRC_NONE) {
    *pHconn = MQHC_UNUSABLE_HCONN;
    return SetReason(pCompCode, pReason, reason);
  }
  if (MQHCONN existing = FindConnectionByQmgr(name)) {
    *pHconn = existing;
    return SetCodes(pCompCode, pReason, MQCC_WARNING, MQRC_ALREADY_CONNECTED);
  }
  auto connection = std::make_shared<Connection>();
  connection->pid = getpid();
  connection->qmgr_name = name;
  Status s = Store::Open(name, &connection->store);
  if (s.ok()) s = RegisterConnection(connection->store->db(), &connection->id);
  if (!s.ok()) {
    *pHconn = MQHC_UNUSABLE_HCONN;
    return SetReason(pCompCode, pReason,
                     s.reason() == MQRC_Q_MGR_NAME_ERROR ? s.reason() : MQRC_Q_MGR_NOT_AVAILABLE);
  }
  *pHconn = AddConnection(std::move(connection));
  SetReason(pCompCode, pReason, MQRC_NONE);
}

}  // namespace
}  // namespace kqm

using namespace kqm;

extern "C" void MQCONN(PMQCHAR pQMgrName, PMQHCONN pHconn, PMQLONG pCompCode, PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] { Connect(pQMgrName, pHconn, pCompCode, pReason); });
}

extern "C" void MQCONNX(PMQCHAR pQMgrName, PMQCNO pConnectOpts, PMQHCONN pHconn, PMQLONG pCompCode,
                        PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    if (!pConnectOpts || memcmp(pConnectOpts->StrucId, MQCNO_STRUC_ID, 4) != 0 ||
        pConnectOpts->Version < MQCNO_VERSION_1) {
      if (pHconn) *pHconn = MQHC_UNUSABLE_HCONN;
      return SetReason(pCompCode, pReason, MQRC_CNO_ERROR);
    }
    Connect(pQMgrName, pHconn, pCompCode, pReason);
  });
}

extern "C" void MQDISC(PMQHCONN pHconn, PMQLONG pCompCode, PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    if (!pHconn) return SetReason(pCompCode, pReason, MQRC_HCONN_ERROR);
    std::shared_ptr<Connection> c = FindConnection(*pHconn);
    if (!c) return SetReason(pCompCode, pReason, MQRC_HCONN_ERROR);
    RemoveConnection(*pHconn);
    std::lock_guard<std::mutex> lock(c->mu);
    Status s = EndConnection(c->store->db(), c->id);
    c->objects.clear();
    *pHconn = MQHC_UNUSABLE_HCONN;
    SetReason(pCompCode, pReason, s.ok() ? MQRC_NONE : s.reason());
  });
}
