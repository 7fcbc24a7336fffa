// MQCONN, MQCONNX and MQDISC.
//
// A blank name connects to the default queue manager; when there is none, KORVANE.QM is created
// with the standard objects and made the default, so a fresh machine needs no set-up. A named
// queue manager must exist (2058). A second connect from this process to the same queue manager
// returns the existing handle with CC 1 and 2002. Tests: mqi/mqconn_test.cc.
#include <unistd.h>

#include <cstring>

#include "kqm/mqi/connection.h"
#include "kqm/mqi/message_handles.h"
#include "kqm/mqi/unit_of_work.h"
#include "kqm/mqi/structs.h"
#include "kqm/store/data_root.h"
#include "kqm/store/message_context.h"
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
  return DefaultOrImplicitQueueManager(name).ok() ? MQRC_NONE : MQRC_Q_MGR_NOT_AVAILABLE;
}

void Connect(PMQCHAR pQMgrName, MQLONG share, PMQHCONN pHconn, PMQLONG pCompCode,
             PMQLONG pReason) {
  if (!pHconn) return SetReason(pCompCode, pReason, MQRC_HCONN_ERROR);
  std::string name;
  MQLONG reason = ResolveQmgrName(pQMgrName, &name);
  if (reason != MQRC_NONE) {
    *pHconn = MQHC_UNUSABLE_HCONN;
    return SetReason(pCompCode, pReason, reason);
  }
  MQHCONN existing = share == MQCNO_HANDLE_SHARE_NONE ? FindConnectionByQmgr(name) : 0;
  if (existing) {
    *pHconn = existing;
    return SetCodes(pCompCode, pReason, MQCC_WARNING, MQRC_ALREADY_CONNECTED);
  }
  auto connection = std::make_shared<Connection>();
  connection->pid = getpid();
  connection->owner = std::this_thread::get_id();
  connection->share = share;
  connection->qmgr_name = name;
  // The connection is registered in the store by its first MQOPEN (mqopen.cc), so that a
  // connect takes no write lock.
  Status s = Store::Open(name, &connection->store);
  if (!s.ok()) {
    *pHconn = MQHC_UNUSABLE_HCONN;
    return SetReason(pCompCode, pReason,
                     s.reason() == MQRC_Q_MGR_NAME_ERROR ? s.reason() : MQRC_Q_MGR_NOT_AVAILABLE);
  }
  *pHconn = AddConnection(std::move(connection));
  SetReason(pCompCode, pReason, MQRC_NONE);
}

constexpr MQLONG kShareOptions =
    MQCNO_HANDLE_SHARE_NONE | MQCNO_HANDLE_SHARE_BLOCK | MQCNO_HANDLE_SHARE_NO_BLOCK;
constexpr MQLONG kBindingOptions = MQCNO_FASTPATH_BINDING | MQCNO_SHARED_BINDING |
                                   MQCNO_ISOLATED_BINDING | MQCNO_LOCAL_BINDING |
                                   MQCNO_CLIENT_BINDING;
constexpr MQLONG kReconnectOptions = MQCNO_RECONNECT | MQCNO_RECONNECT_DISABLED |
                                     MQCNO_RECONNECT_Q_MGR;
constexpr MQLONG kAllConnectOptions =
    kShareOptions | kBindingOptions | kReconnectOptions | MQCNO_SERIALIZE_CONN_TAG_Q_MGR |
    MQCNO_SERIALIZE_CONN_TAG_QSG | MQCNO_RESTRICT_CONN_TAG_Q_MGR | MQCNO_RESTRICT_CONN_TAG_QSG |
    MQCNO_ACCOUNTING_MQI_ENABLED | MQCNO_ACCOUNTING_MQI_DISABLED | MQCNO_ACCOUNTING_Q_ENABLED |
    MQCNO_ACCOUNTING_Q_DISABLED | MQCNO_NO_CONV_SHARING | MQCNO_ALL_CONVS_SHARE |
    MQCNO_CD_FOR_OUTPUT_ONLY | MQCNO_USE_CD_SELECTION | MQCNO_GENERATE_CONN_TAG |
    MQCNO_ACTIVITY_TRACE_ENABLED | MQCNO_ACTIVITY_TRACE_DISABLED;

int Bits(MQLONG v) { return __builtin_popcount(static_cast<unsigned>(v)); }

// Checks MQCNO and the structures it points to; returns the handle-sharing option. The client
// fields (MQCD, TLS options, CCDT) are checked for form only: kqm connects in bindings mode.
MQLONG CheckConnectOptions(const MQCNO* cno, MQLONG* share) {
  if (!cno || memcmp(cno->StrucId, MQCNO_STRUC_ID, 4) != 0 || cno->Version < MQCNO_VERSION_1 ||
      cno->Version > MQCNO_VERSION_8) {
    return MQRC_CNO_ERROR;
  }
  MQLONG o = cno->Options;
  if ((o & ~kAllConnectOptions) || Bits(o & kShareOptions) > 1 || Bits(o & kBindingOptions) > 1 ||
      Bits(o & kReconnectOptions) > 1 ||
      Bits(o & (MQCNO_ACCOUNTING_MQI_ENABLED | MQCNO_ACCOUNTING_MQI_DISABLED)) > 1 ||
      Bits(o & (MQCNO_ACCOUNTING_Q_ENABLED | MQCNO_ACCOUNTING_Q_DISABLED)) > 1 ||
      Bits(o & (MQCNO_ACTIVITY_TRACE_ENABLED | MQCNO_ACTIVITY_TRACE_DISABLED)) > 1) {
    return MQRC_OPTIONS_ERROR;
  }
  *share = (o & kShareOptions) ? (o & kShareOptions) : MQCNO_HANDLE_SHARE_NONE;
  if (cno->Version >= MQCNO_VERSION_2 && cno->ClientConnPtr) {
    MQLONG version;
    memcpy(&version, static_cast<const char*>(cno->ClientConnPtr) + 20, sizeof version);
    if (version < 1 || version > 12) return MQRC_CD_ERROR;
  }
  if (cno->Version >= MQCNO_VERSION_4 && cno->SSLConfigPtr) {
    const MQSCO* sco = cno->SSLConfigPtr;
    if (memcmp(sco->StrucId, MQSCO_STRUC_ID, 4) != 0 || sco->Version < MQSCO_VERSION_1 ||
        sco->Version > 7) {
      return MQRC_SCO_ERROR;
    }
  }
  if (cno->Version >= MQCNO_VERSION_5 && cno->SecurityParmsPtr) {
    const MQCSP* csp = cno->SecurityParmsPtr;
    if (memcmp(csp->StrucId, MQCSP_STRUC_ID, 4) != 0 || csp->Version < MQCSP_VERSION_1 ||
        csp->Version > MQCSP_VERSION_3) {
      return MQRC_CSP_ERROR;
    }
  }
  return MQRC_NONE;
}

}  // namespace
}  // namespace kqm

using namespace kqm;

extern "C" void MQCONN(PMQCHAR pQMgrName, PMQHCONN pHconn, PMQLONG pCompCode, PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    Connect(pQMgrName, MQCNO_HANDLE_SHARE_NONE, pHconn, pCompCode, pReason);
  });
}

extern "C" void MQCONNX(PMQCHAR pQMgrName, PMQCNO pConnectOpts, PMQHCONN pHconn, PMQLONG pCompCode,
                        PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    MQLONG share = MQCNO_HANDLE_SHARE_NONE;
    MQLONG reason = CheckConnectOptions(pConnectOpts, &share);
    if (reason != MQRC_NONE) {
      if (pHconn) *pHconn = MQHC_UNUSABLE_HCONN;
      return SetReason(pCompCode, pReason, reason);
    }
    Connect(pQMgrName, share, pHconn, pCompCode, pReason);
    if (pConnectOpts->Version >= MQCNO_VERSION_5 && pHconn && *pHconn != MQHC_UNUSABLE_HCONN) {
      // The connection's identifier: unique across processes and restarts, like a MsgId.
      NewMessageId(pConnectOpts->ConnectionId);
    }
  });
}

extern "C" void MQDISC(PMQHCONN pHconn, PMQLONG pCompCode, PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    if (!pHconn) return SetReason(pCompCode, pReason, MQRC_HCONN_ERROR);
    std::shared_ptr<Connection> c = FindConnection(*pHconn);
    if (!c || !UsableHere(*c)) return SetReason(pCompCode, pReason, MQRC_HCONN_ERROR);
    std::lock_guard<std::mutex> lock(c->mu);
    // An orderly disconnect commits the unit of work, as the queue manager does on Linux; only
    // a process that ends without MQDISC has its work backed out.
    MQLONG committed = CommitWork(c.get());
    Status s = c->id ? EndConnection(c->store->db(), c->id) : Status::OK();
    // A disconnect that the store could not record (the connection's row and what its unit of
    // work still holds stay) leaves the handle as it was: the application may call MQDISC again,
    // and a process that ends without doing so has its work backed out like any other.
    if (!s.ok()) return SetReason(pCompCode, pReason, s.reason());
    RemoveConnection(*pHconn);
    c->objects.clear();
    DeleteMessageHandlesOf(*pHconn);
    *pHconn = MQHC_UNUSABLE_HCONN;
    if (committed != MQRC_NONE) {
      return SetCodes(pCompCode, pReason, MQCC_WARNING, MQRC_BACKED_OUT);
    }
    SetReason(pCompCode, pReason, MQRC_NONE);
  });
}
