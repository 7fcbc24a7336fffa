// Resolving a queue name to where its messages go, and putting one message there: the part of
// MQOPEN and MQPUT that Store::PutMessage shares with the MQI calls.
//
// A local queue holds its own messages. An alias resolves to its TARGET (a local or remote
// definition). A remote definition, or a queue-manager name other than ours, resolves to a
// transmission queue: XMITQ, else a local queue named like the remote queue manager, else the
// queue manager's DEFXMITQ; messages put there carry an MQXQH (and an MQMDE for non-default
// version-2 fields) and Format "MQXMIT  ".
#ifndef KQM_STORE_PUT_PATH_H_
#define KQM_STORE_PUT_PATH_H_

#include <cmqc.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "kqm/store/object_defs.h"
#include "kqm/store/queue_rows.h"
#include "kqm/store/status.h"

namespace kqm {

class Database;

/// Where an opened name leads.
struct Resolution {
  QueueRow object;           // the definition named (local, alias, model or remote)
  QueueRow base;             // the local queue that holds the messages (for remote: the xmit queue)
  bool remote = false;       // messages travel to another queue manager
  std::string remote_q;      // RemoteQName of the MQXQH
  std::string remote_qmgr;   // RemoteQMgrName of the MQXQH
  bool has_alias = false;    // object is an alias; alias_base is the definition it names
  QueueRow alias_base;
};

/// Resolves `name` (on queue manager `objqmgr`, blank for ours). 2085 unknown name, 2082 unknown
/// alias target, 2001 alias target of a wrong type, 2087 no transmission queue, 2091 / 2092 for a
/// transmission queue that is not a local queue of USAGE(XMITQ). A model queue resolves to itself
/// (object and base both the model row).
Status ResolveQueue(Database* db, const QmgrAttrs& qmgr, const std::string& name,
                    const std::string& objqmgr, Resolution* res);

/// Re-reads the rows of a resolution made earlier (definitions may have changed since the open):
/// 2052 MQRC_Q_DELETED when one has gone.
Status RefreshResolution(Database* db, Resolution* res);

/// Put options that matter to the store.
struct PutOptions {
  int32_t pmo_options = 0;  // MQPMO_* bits (context, new ids)
  int64_t uow = 0;          // 0: outside syncpoint; else the unit of work
  bool insert = true;       // false: check and complete the descriptor only
};

/// What a put did.
struct PutOutcome {
  bool persistent = false;  // the stored message is persistent
  int32_t warning = 0;      // 2049 when the priority was above 9
  int32_t priority = 0;     // the effective priority (0-9)
  int64_t seq = 0;          // the stored row
};

/// Completes `md` (version-2 layout; fields beyond `md_version` 1 hold their defaults) and puts
/// `data` where `res` leads, inside the caller's write transaction. Checks PUT inhibition (2051),
/// lengths (2030, 2031), depth (2053), priority (2050; >9 gives warning 2049 in `*warning`),
/// persistence (2047; 2048 for a persistent message on a temporary dynamic queue), MsgType (2029),
/// Expiry (2013) and ReplyToQ (2027).
Status PutResolved(Database* db, const QmgrAttrs& qmgr, const Resolution& res, MQMD* md,
                   int32_t md_version, std::string_view data, const PutOptions& options,
                   PutOutcome* outcome);

/// Builds the transmission-queue message for `md` and `data`: MQXQH (+ MQMDE) + data, and the
/// descriptor `xmit_md` it is stored with.
std::string BuildTransmissionMessage(const MQMD& md, int32_t md_version, std::string_view data,
                                     const std::string& remote_q, const std::string& remote_qmgr,
                                     int32_t qmgr_ccsid, MQMD* xmit_md);

}  // namespace kqm

#endif  // KQM_STORE_PUT_PATH_H_
