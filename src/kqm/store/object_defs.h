// The definitions of queue-manager objects as the store keeps them: the queue manager's own
// attributes and the four queue types. Field names follow the MQSC attribute names (in comments);
// plain values, copied freely.
#ifndef KQM_STORE_OBJECT_DEFS_H_
#define KQM_STORE_OBJECT_DEFS_H_

#include <cmqc.h>

#include <cstdint>
#include <string>

namespace kqm {

/// Queue types, with their MQQT_* values (MQIA_Q_TYPE).
enum class QueueType : int32_t {
  kLocal = MQQT_LOCAL,    // QLOCAL
  kModel = MQQT_MODEL,    // QMODEL
  kAlias = MQQT_ALIAS,    // QALIAS
  kRemote = MQQT_REMOTE,  // QREMOTE
};

/// "QLOCAL", "QMODEL", "QALIAS" or "QREMOTE".
const char* QueueTypeKeyword(QueueType type);

/// Limits checked by the store.
constexpr int32_t kMaxQueueDepthLimit = 999999999;  // MAXDEPTH upper bound
constexpr int32_t kMaxMsgLengthLimit = 104857600;   // MAXMSGL upper bound (100 MB)
constexpr int32_t kDefaultMaxDepth = 5000;
constexpr int32_t kDefaultMaxMsgLength = 4194304;
constexpr int32_t kDefaultCcsid = 1208;

/// The queue manager object (QMGR).
struct QmgrAttrs {
  std::string name;                         // QMNAME (read-only)
  int32_t ccsid = kDefaultCcsid;            // CCSID
  int32_t maxmsgl = kDefaultMaxMsgLength;   // MAXMSGL
  std::string deadq;                        // DEADQ
  std::string defxmitq;                     // DEFXMITQ
  std::string descr;                        // DESCR
  bool cmdserv = true;                      // CMDSERV(ENABLED|DISABLED)
  std::string crdate;                       // CRDATE "YYYY-MM-DD" (read-only)
  std::string crtime;                       // CRTIME "HH.MM.SS" (read-only)
};

/// A queue of any type. Attributes that a type does not have are ignored for it (section of
/// docs/design/kqm-store.md lists which type keeps which).
struct QueueDef {
  std::string name;
  QueueType type = QueueType::kLocal;
  std::string descr;                        // DESCR (all types)
  int32_t maxdepth = kDefaultMaxDepth;      // MAXDEPTH (local, model)
  int32_t maxmsgl = kDefaultMaxMsgLength;   // MAXMSGL (local, model)
  int32_t defpsist = MQPER_NOT_PERSISTENT;  // DEFPSIST(NO|YES) (all types)
  int32_t defprty = 0;                      // DEFPRTY 0-9 (all types)
  bool get_enabled = true;                  // GET(ENABLED|DISABLED) (local, model, alias)
  bool put_enabled = true;                  // PUT(ENABLED|DISABLED) (all types)
  int32_t usage = MQUS_NORMAL;              // USAGE(NORMAL|XMITQ) (local, model)
  int32_t deftype = MQQDT_PREDEFINED;       // DEFTYPE: local PREDEFINED/PERMDYN/TEMPDYN (read-only),
                                            // model PERMDYN/TEMPDYN (settable)
  std::string target;                       // TARGET (alias: the base queue)
  std::string rname;                        // RNAME (remote)
  std::string rqmname;                      // RQMNAME (remote)
  std::string xmitq;                        // XMITQ (remote)
  // Triggering (local, model): kqm/trigger/trigger_events.h.
  bool trigger = false;                     // TRIGGER / NOTRIGGER
  int32_t trigtype = MQTT_FIRST;            // TRIGTYPE(NONE|FIRST|EVERY|DEPTH)
  int32_t trigdpth = 1;                     // TRIGDPTH 1-999999999
  int32_t trigmpri = 0;                     // TRIGMPRI 0-9
  std::string trigdata;                     // TRIGDATA (64 characters)
  std::string initq;                        // INITQ
  std::string process;                      // PROCESS
  int32_t propctl = MQPROP_COMPATIBILITY;   // PROPCTL(COMPAT|NONE|ALL|FORCE|V6COMPAT) (local, model,
                                            // alias): message properties on MQGET, kqm/mqi/mqget.cc

  /// The defaults of a new queue of `type` (a model defaults to DEFTYPE(TEMPDYN)).
  static QueueDef Defaults(const std::string& name, QueueType type);
};

/// Read-only run-time status of a local queue.
struct QueueStatus {
  int32_t curdepth = 0;      // CURDEPTH: messages on the queue, uncommitted puts and gets included
  int32_t ipprocs = 0;       // IPPROCS: handles open for input (get)
  int32_t opprocs = 0;       // OPPROCS: handles open for output (put)
  int32_t uncommitted = 0;   // messages in some unit of work (put or got, not yet committed)
};

}  // namespace kqm

#endif  // KQM_STORE_OBJECT_DEFS_H_
