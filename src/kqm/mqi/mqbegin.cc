// MQBEGIN and MQSTAT.
//
// MQBEGIN starts a unit of work that the queue manager coordinates. No external resource
// managers take part here, so it answers as the queue manager does when none are registered:
// CC 1 and MQRC_NO_EXTERNAL_PARTICIPANTS; the unit of work itself is the connection's, begun by
// the first put or get under syncpoint and ended by MQCMIT or MQBACK. A shared connection handle
// gives 2018, and work already in progress 2128.
//
// MQSTAT with MQSTAT_TYPE_ASYNC_ERROR reports the puts made with MQPMO_ASYNC_RESPONSE since the
// last MQSTAT: how many succeeded, warned or failed, and the first warning or failure. Tests:
// tests/mqi_apps (set.c).
#include <cstring>

#include "kqm/mqi/call.h"
#include "kqm/mqi/structs.h"
#include "kqm/store/message_context.h"
#include "kqm/store/messages.h"

namespace kqm {
namespace {

MQLONG Begin(Call* call, PMQVOID options) {
  if (options) {
    MQBO bo;
    memcpy(&bo, options, sizeof bo);
    if (memcmp(bo.StrucId, MQBO_STRUC_ID, 4) != 0 || bo.Version != MQBO_VERSION_1) {
      return MQRC_BO_ERROR;
    }
    if (bo.Options != MQBO_NONE) return MQRC_OPTIONS_ERROR;
  }
  if (call->conn()->share != MQCNO_HANDLE_SHARE_NONE) return MQRC_HCONN_ERROR;
  bool has_work = false;
  Status s = HasUnitWork(call->db(), call->conn()->id, &has_work);
  if (!s.ok()) return s.reason();
  if (has_work) return MQRC_UOW_IN_PROGRESS;
  return MQRC_NO_EXTERNAL_PARTICIPANTS;
}

MQLONG Stat(Call* call, MQLONG type, PMQVOID status) {
  if (type != MQSTAT_TYPE_ASYNC_ERROR && type != MQSTAT_TYPE_RECONNECTION &&
      type != MQSTAT_TYPE_RECONNECTION_ERROR) {
    return MQRC_STAT_TYPE_ERROR;
  }
  if (!status) return MQRC_STS_ERROR;
  MQSTS sts;
  memcpy(&sts, status, MQSTS_LENGTH_1);
  if (memcmp(sts.StrucId, MQSTS_STRUC_ID, 4) != 0 || sts.Version < MQSTS_VERSION_1 ||
      sts.Version > MQSTS_VERSION_2) {
    return MQRC_STS_ERROR;
  }
  MQLONG version = sts.Version;
  static const MQSTS kDefault = {MQSTS_DEFAULT};
  sts = kDefault;
  sts.Version = version;
  AsyncPutStatus& async = call->conn()->async;
  if (type == MQSTAT_TYPE_ASYNC_ERROR) {
    sts.CompCode = async.comp_code;
    sts.Reason = async.reason;
    sts.PutSuccessCount = async.successes;
    sts.PutWarningCount = async.warnings;
    sts.PutFailureCount = async.failures;
    sts.ObjectType = MQOT_Q;
    SetField(sts.ObjectName, async.object_name);
    SetField(sts.ObjectQMgrName, async.object_qmgr);
    SetField(sts.ResolvedObjectName, async.resolved_name);
    SetField(sts.ResolvedQMgrName, async.resolved_qmgr);
    async = AsyncPutStatus();
  } else {
    // Connections are not reconnected: there is nothing to report.
    SetField(sts.ObjectName, "");
    SetField(sts.ObjectQMgrName, "");
    SetField(sts.ResolvedObjectName, "");
    SetField(sts.ResolvedQMgrName, "");
  }
  memcpy(status, &sts, version == MQSTS_VERSION_1 ? MQSTS_LENGTH_1 : MQSTS_LENGTH_2);
  return MQRC_NONE;
}

}  // namespace

void RecordAsyncPut(Connection* c, MQLONG cc, MQLONG reason, const std::string& object,
                    const std::string& object_qmgr, const std::string& resolved,
                    const std::string& resolved_qmgr) {
  AsyncPutStatus& a = c->async;
  if (cc == MQCC_OK) {
    a.successes++;
    return;
  }
  (cc == MQCC_WARNING ? a.warnings : a.failures)++;
  if (a.comp_code == MQCC_OK || (a.comp_code == MQCC_WARNING && cc == MQCC_FAILED)) {
    a.comp_code = cc;
    a.reason = reason;
    a.object_name = object;
    a.object_qmgr = object_qmgr;
    a.resolved_name = resolved;
    a.resolved_qmgr = resolved_qmgr;
  }
}

}  // namespace kqm

using namespace kqm;

extern "C" void MQBEGIN(MQHCONN Hconn, PMQVOID pBeginOptions, PMQLONG pCompCode,
                        PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    Call call;
    MQLONG reason = call.Begin(Hconn);
    if (reason == MQRC_NONE) reason = Begin(&call, pBeginOptions);
    if (reason == MQRC_NO_EXTERNAL_PARTICIPANTS) {
      return SetCodes(pCompCode, pReason, MQCC_WARNING, reason);
    }
    SetReason(pCompCode, pReason, reason);
  });
}

extern "C" void MQSTAT(MQHCONN Hconn, MQLONG Type, PMQVOID pStatus, PMQLONG pCompCode,
                       PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    Call call;
    MQLONG reason = call.Begin(Hconn);
    if (reason == MQRC_NONE) reason = Stat(&call, Type, pStatus);
    SetReason(pCompCode, pReason, reason);
  });
}
