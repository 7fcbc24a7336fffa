// MQOPEN and MQCLOSE.
//
// MQOPEN resolves the object (kqm/store/put_path.h), creates a dynamic queue from a model, checks
// that the options fit the object (remote queues and the queue manager object take output or
// inquire only) and records the handle, so that IPPROCS / OPPROCS count it in every process.
// MQCLOSE deletes the temporary dynamic queue its handle created, and with MQCO_DELETE(_PURGE) a
// permanent dynamic queue. Tests: mqi/mqopen_test.cc.
#include <sys/random.h>

#include <cstdio>
#include <cstring>

#include "kqm/mqi/distribution_list.h"
#include "kqm/mqi/open_close.h"
#include "kqm/mqi/structs.h"
#include "kqm/store/data_root.h"
#include "kqm/store/database.h"
#include "kqm/store/message_context.h"
#include "kqm/store/messages.h"
#include "kqm/trigger/process_def.h"
#include "kqm/trigger/trigger_events.h"

namespace kqm {
namespace {

// Opens and closes objects for a connection. MQOPEN copies the caller's descriptor, sends a
// distribution list to OpenList and the rest to OpenObject, which checks the options and picks a
// function by object type. That function fills an ObjectHandle and adds it to the connection as
// its last step. Queue opens are also recorded in the database, in the same transaction that
// resolves the name and may create a dynamic queue. CloseObject undoes both parts, the database
// record first and the handle in the connection after it.
constexpr MQLONG kInputOptions = MQOO_INPUT_AS_Q_DEF | MQOO_INPUT_SHARED | MQOO_INPUT_EXCLUSIVE;
constexpr MQLONG kContextOptions = MQOO_SAVE_ALL_CONTEXT | MQOO_PASS_IDENTITY_CONTEXT |
                                   MQOO_PASS_ALL_CONTEXT | MQOO_SET_IDENTITY_CONTEXT |
                                   MQOO_SET_ALL_CONTEXT;
// Binding and read-ahead only matter to cluster queues and clients; on this queue manager they
// are accepted and change nothing, as on a queue manager with neither.
constexpr MQLONG kBindOptions = MQOO_BIND_ON_OPEN | MQOO_BIND_NOT_FIXED | MQOO_BIND_ON_GROUP;
constexpr MQLONG kReadAheadOptions = MQOO_READ_AHEAD | MQOO_NO_READ_AHEAD;
constexpr MQLONG kAllOpenOptions = kInputOptions | MQOO_BROWSE | MQOO_OUTPUT | MQOO_INQUIRE |
                                   MQOO_SET | kContextOptions | MQOO_ALTERNATE_USER_AUTHORITY |
                                   MQOO_FAIL_IF_QUIESCING | kBindOptions | kReadAheadOptions |
                                   MQOO_RESOLVE_NAMES | MQOO_RESOLVE_LOCAL_Q | MQOO_CO_OP |
                                   MQOO_NO_MULTICAST;
// The options that ask for a use of the object. The queue manager and process opens mask out
// MQOO_INQUIRE and refuse whatever is left.
constexpr MQLONG kAccessOptions = kInputOptions | MQOO_BROWSE | MQOO_OUTPUT | MQOO_INQUIRE | MQOO_SET;

int CountBits(MQLONG v) { return __builtin_popcount(static_cast<unsigned>(v)); }

MQLONG CheckOptions(MQLONG options) {
  if (options & ~kAllOpenOptions) return MQRC_OPTIONS_ERROR;
  // A binding option alone is enough: such an open reads and writes nothing but still returns the
  // resolved names.
  if ((options & (kAccessOptions | kBindOptions)) == 0) return MQRC_OPTIONS_ERROR;
  // Options within one of these groups exclude each other, so MQOO_INPUT_SHARED with
  // MQOO_INPUT_EXCLUSIVE counts 2 and is refused.
  if (CountBits(options & kInputOptions) > 1) return MQRC_OPTIONS_ERROR;
  if (CountBits(options & kBindOptions) > 1) return MQRC_OPTIONS_ERROR;
  if (CountBits(options & kReadAheadOptions) > 1) return MQRC_OPTIONS_ERROR;
  if ((options & MQOO_CO_OP) && !(options & MQOO_BROWSE)) return MQRC_OPTIONS_ERROR;
  if ((options & MQOO_NO_MULTICAST) && !(options & MQOO_OUTPUT)) return MQRC_OPTIONS_ERROR;
  // Context options that set or pass context belong to output; saving it belongs to input.
  MQLONG put_context = options & (MQOO_PASS_IDENTITY_CONTEXT | MQOO_PASS_ALL_CONTEXT |
                                  MQOO_SET_IDENTITY_CONTEXT | MQOO_SET_ALL_CONTEXT);
  if (put_context && !(options & MQOO_OUTPUT)) return MQRC_OPTIONS_ERROR;
  if ((options & MQOO_SAVE_ALL_CONTEXT) && !(options & kInputOptions)) return MQRC_OPTIONS_ERROR;
  return MQRC_NONE;
}

// The name of a new dynamic queue: DynamicQName with a trailing "*" replaced by a unique suffix.
MQLONG DynamicName(const MQOD& od, int attempt, std::string* name) {
  std::string pattern = NameOf(od.DynamicQName, sizeof od.DynamicQName);
  size_t star = pattern.find('*');
  // The "*" may only come last: "A*B" is refused, while "*" alone gives a name made of the suffix
  // only.
  if (pattern.empty() || (star != std::string::npos && star != pattern.size() - 1)) {
    return MQRC_DYNAMIC_Q_NAME_ERROR;
  }
  std::string prefix = star == std::string::npos ? pattern : pattern.substr(0, star);
  if (star == std::string::npos) {
    // A fixed name can be tried only once; a second attempt means that the first found it taken.
    if (attempt > 0) return MQRC_OBJECT_ALREADY_EXISTS;
    *name = prefix;
  } else {
    unsigned char random[8];
    // When the system gives no random bytes, the last 8 bytes of a new 24-byte message id take
    // their place.
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
      MQBYTE24 id;
      NewMessageId(id);
      memcpy(random, id + 16, sizeof random);
    }
    char suffix[17];
    // Eight bytes become 16 hex digits, each write putting its first digit over the previous
    // terminator. The whole name is cut to MQ_Q_NAME_LENGTH, 48, so a prefix of 40 characters
    // keeps only 8 digits of the suffix.
    for (int i = 0; i < 8; i++) snprintf(suffix + 2 * i, 3, "%02X", random[i]);
    *name = (prefix + suffix).substr(0, MQ_Q_NAME_LENGTH);
  }
  // Hex digits are valid in an object name, so checking the prefix is enough; an empty prefix
  // comes from "*" and is allowed.
  if (!prefix.empty() && !IsValidObjectName(prefix)) return MQRC_DYNAMIC_Q_NAME_ERROR;
  return MQRC_NONE;
}

// Creates the dynamic queue of model `model` in the open transaction.
MQLONG CreateDynamicQueue(Call* call, const MQOD& od, const QueueRow& model, Resolution* res) {
  Database* db = call->db();
  // A generated name that is already in use leads to another suffix, up to 16 times.
  for (int attempt = 0; attempt < 16; attempt++) {
    std::string name;
    MQLONG reason = DynamicName(od, attempt, &name);
    if (reason != MQRC_NONE) return reason;
    Status s;
    QueueRow existing;
    // True means the name is taken. False means either that it is free or that the read failed,
    // which the status tells apart.
    if (ReadQueueRow(db, name, &existing, &s)) continue;
    if (!s.ok()) return s.reason();
    // The new queue takes over the attributes of the model, including deftype, which later tells
    // CloseObject that it is dynamic.
    QueueDef def = model.def;
    def.name = name;
    def.type = QueueType::kLocal;
    // A temporary queue belongs to the connection that opens it; 0 marks a permanent one.
    // OpenQueue relies on this difference, so the connection must have a nonzero id by now.
    int64_t owner = def.deftype == MQQDT_TEMPORARY_DYNAMIC ? call->conn()->id : 0;
    int64_t id = 0;
    s = InsertQueueRow(db, def, owner, &id);
    if (!s.ok()) return s.reason();
    // From here on the resolution names the new queue instead of the model, both as the object
    // opened and as its base, so the open is counted against the new queue.
    res->object.id = id;
    res->object.def = def;
    res->object.owner = owner;
    res->base = res->object;
    return MQRC_NONE;
  }
  return MQRC_OBJECT_ALREADY_EXISTS;
}

MQLONG OpenQmgr(Call* call, MQOD* od, MQLONG options, MQHOBJ* hobj) {
  std::string name = NameOf(od->ObjectName, sizeof od->ObjectName);
  std::string qmgr = NameOf(od->ObjectQMgrName, sizeof od->ObjectQMgrName);
  const std::string& ours = call->conn()->qmgr_name;
  // A blank name stands for the connected queue manager; any other name has to match it.
  if (!name.empty() && name != ours) return MQRC_UNKNOWN_OBJECT_NAME;
  if (!qmgr.empty() && qmgr != ours) return MQRC_UNKNOWN_OBJECT_Q_MGR;
  if (options & (kAccessOptions & ~MQOO_INQUIRE)) return MQRC_OPTION_NOT_VALID_FOR_TYPE;
  if (options & kContextOptions) return MQRC_OPTION_NOT_VALID_FOR_TYPE;
  // Nothing is recorded in the database for this handle, which is why CloseObject skips its
  // transaction for this kind.
  auto handle = std::make_unique<ObjectHandle>();
  handle->options = options;
  handle->kind = HandleKind::kQmgr;
  handle->name = ours;
  SetField(od->ObjectName, ours);
  SetField(od->ResolvedQName, "");
  SetField(od->ResolvedQMgrName, ours);
  *hobj = AddObject(call->conn(), std::move(handle));
  return MQRC_NONE;
}

// A process definition opens for inquire only; its attributes are read at each MQINQ.
MQLONG OpenProcess(Call* call, MQOD* od, MQLONG options, MQHOBJ* hobj) {
  std::string name = NameOf(od->ObjectName, sizeof od->ObjectName);
  std::string qmgr = NameOf(od->ObjectQMgrName, sizeof od->ObjectQMgrName);
  if (!qmgr.empty() && qmgr != call->conn()->qmgr_name) return MQRC_UNKNOWN_OBJECT_Q_MGR;
  if (options & (kAccessOptions & ~MQOO_INQUIRE)) return MQRC_OPTION_NOT_VALID_FOR_TYPE;
  if (options & kContextOptions) return MQRC_OPTION_NOT_VALID_FOR_TYPE;
  ProcessDef process;
  Status s;
  // The status stays ok when the name itself is bad or no such process exists, so those cases give
  // MQRC_UNKNOWN_OBJECT_NAME and a failed read gives its own reason. The definition is read just
  // to prove that it exists.
  if (name.empty() || !IsValidObjectName(name) || !ReadProcess(call->db(), name, &process, &s)) {
    return s.ok() ? MQRC_UNKNOWN_OBJECT_NAME : s.reason();
  }
  auto handle = std::make_unique<ObjectHandle>();
  handle->options = options;
  handle->kind = HandleKind::kProcess;
  handle->name = name;
  SetField(od->ResolvedQName, "");
  SetField(od->ResolvedQMgrName, call->conn()->qmgr_name);
  *hobj = AddObject(call->conn(), std::move(handle));
  return MQRC_NONE;
}

MQLONG OpenQueue(Call* call, MQOD* od, MQLONG options, MQHOBJ* hobj) {
  std::string name = NameOf(od->ObjectName, sizeof od->ObjectName);
  std::string qmgr_name = NameOf(od->ObjectQMgrName, sizeof od->ObjectQMgrName);
  if (name.empty() || !IsValidObjectName(name)) return MQRC_UNKNOWN_OBJECT_NAME;
  if (!qmgr_name.empty() && !IsValidQueueManagerName(qmgr_name)) return MQRC_UNKNOWN_OBJECT_Q_MGR;
  Database* db = call->db();
  // Resolving, creating, checking the input counts and recording the open belong to one
  // transaction. If the count and the record were separated, two openers could each find the queue
  // free for exclusive input. A return before Commit leaves all of it uncommitted.
  Transaction txn(db);
  Status s = txn.Begin(true);
  if (!s.ok()) return s.reason();
  QmgrAttrs qmgr;
  if (!(s = call->store()->GetQmgr(&qmgr)).ok()) return s.reason();
  auto handle = std::make_unique<ObjectHandle>();
  handle->options = options;
  if (!(s = ResolveQueue(db, qmgr, name, qmgr_name, &handle->res)).ok()) return s.reason();
  Resolution& res = handle->res;
  bool created_temp = false;
  if (res.object.def.type == QueueType::kModel) {
    MQLONG reason = CreateDynamicQueue(call, *od, res.object, &res);
    if (reason != MQRC_NONE) return reason;
    created_temp = res.object.owner != 0;
  }
  // Only the resolution shows whether the queue is remote, so this cannot be part of CheckOptions.
  // Messages for a remote queue can be put but not read or inquired on here.
  if (res.remote && (options & (kInputOptions | MQOO_BROWSE | MQOO_INQUIRE | MQOO_SET))) {
    return MQRC_OPTION_NOT_VALID_FOR_TYPE;
  }
  int input = 0;
  if (options & kInputOptions) {
    // 0 is no input, 1 shared and 2 exclusive; MQOO_INPUT_AS_Q_DEF counts as shared.
    input = (options & MQOO_INPUT_EXCLUSIVE) ? 2 : 1;
    int shared = 0, exclusive = 0;
    if (!(s = InputOpenCounts(db, res.base.id, &shared, &exclusive)).ok()) return s.reason();
    // An exclusive opener keeps out every other input, and a shared one keeps out only an
    // exclusive request. With one shared open, a second shared open passes and an exclusive one
    // gets MQRC_OBJECT_IN_USE.
    if (exclusive > 0 || (input == 2 && shared > 0)) return MQRC_OBJECT_IN_USE;
  }
  // Opens without input or output are recorded too, because CloseObject needs an open_id to
  // forget.
  if (!(s = RecordOpen(db, call->conn()->id, res.base.id, input, (options & MQOO_OUTPUT) != 0,
                       &handle->open_id))
           .ok()) {
    return s.reason();
  }
  // A trigger monitor opening its initiation queue may find queues whose messages wait for it.
  if (input && !(s = OnInitiationQueueOpened(db, qmgr, res.base)).ok()) return s.reason();
  // The handle is added and the descriptor filled only after the commit, so a failed open leaves
  // no handle behind.
  if (!(s = txn.Commit()).ok()) return s.reason();
  handle->owns_temp_queue = created_temp;
  handle->name = res.object.def.name;
  // For a model queue this replaces the model's name with the generated one. For an alias
  // ObjectName keeps the alias, while ResolvedQName gets the base queue.
  SetField(od->ObjectName, res.object.def.name);
  SetField(od->ResolvedQName, res.remote ? res.remote_q : res.base.def.name);
  SetField(od->ResolvedQMgrName, res.remote ? res.remote_qmgr : qmgr.name);
  *hobj = AddObject(call->conn(), std::move(handle));
  return MQRC_NONE;
}

}  // namespace

MQLONG OpenObject(Call* call, MQOD* od, MQLONG options, MQHOBJ* hobj) {
  MQLONG reason = CheckOptions(options);
  if (reason != MQRC_NONE) return reason;
  // These two kinds return before a connection id is assigned, as they record no open.
  if (od->ObjectType == MQOT_Q_MGR) return OpenQmgr(call, od, options, hobj);
  if (od->ObjectType == MQOT_PROCESS) return OpenProcess(call, od, options, hobj);
  if (od->ObjectType != MQOT_Q) return MQRC_OBJECT_TYPE_ERROR;
  // This must come before OpenQueue, which stores the id with the open and as the owner of a
  // temporary queue.
  if (!call->conn()->id) {
    // The first open registers the connection (its id marks its handles and unit of work).
    Status s = RegisterConnection(call->db(), &call->conn()->id);
    if (!s.ok()) return s.reason();
  }
  return OpenQueue(call, od, options, hobj);
}

MQLONG CloseObject(Call* call, MQHOBJ hobj, MQLONG options) {
  ObjectHandle* handle = call->Object(hobj);
  if (!handle) return MQRC_HOBJ_ERROR;
  // Lists leave before the option check below, so CloseList receives the options as the caller
  // gave them.
  if (handle->kind == HandleKind::kList) return CloseList(call, hobj, options);
  if (options != MQCO_NONE && options != MQCO_DELETE && options != MQCO_DELETE_PURGE) {
    return MQRC_OPTIONS_ERROR;
  }
  if (handle->kind != HandleKind::kQmgr && handle->kind != HandleKind::kProcess) {
    Database* db = call->db();
    Transaction txn(db);
    Status s = txn.Begin(true);
    if (!s.ok()) return s.reason();
    const QueueRow& base = handle->res.base;
    // A handle opened through an alias does not count as dynamic, so it cannot delete the queue
    // behind the alias.
    bool dynamic = !handle->res.remote && !handle->res.has_alias &&
                   base.def.deftype != MQQDT_PREDEFINED;
    // The handle that created a temporary queue removes it whatever the options are, with no check
    // for remaining messages.
    bool remove = handle->owns_temp_queue;
    if (options != MQCO_NONE && !handle->owns_temp_queue) {
      if (!dynamic) return MQRC_OPTION_NOT_VALID_FOR_TYPE;
      QueueRow current;
      // The row is read again because the queue may have been deleted through another handle since
      // this one was opened. If it is gone, remove stays false and only the open record is
      // dropped.
      if (ReadQueueRowById(db, base.id, &current, &s)) {
        int32_t depth = 0;
        if (!(s = QueueDepth(db, base.id, &depth)).ok()) return s.reason();
        // With 3 messages on the queue MQCO_DELETE fails here and the handle stays open, while
        // MQCO_DELETE_PURGE goes on and removes them too.
        if (options == MQCO_DELETE && depth > 0) return MQRC_Q_NOT_EMPTY;
        remove = true;
      } else if (!s.ok()) {
        return s.reason();
      }
    }
    if (remove) {
      s = DeleteQueueAndMessages(db, base);
    } else {
      s = ForgetOpen(db, handle->open_id);
    }
    if (s.ok()) s = txn.Commit();
    if (!s.ok()) return s.reason();
  }
  // Erasing comes last: base refers into the handle, and a close that failed earlier must leave
  // the handle usable.
  call->conn()->objects.erase(hobj);
  return MQRC_NONE;
}

}  // namespace kqm

using namespace kqm;

extern "C" void MQOPEN(MQHCONN Hconn, PMQVOID pObjDesc, MQLONG Options, PMQHOBJ pHobj,
                       PMQLONG pCompCode, PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    Call call;
    MQLONG reason = call.Begin(Hconn);
    if (reason != MQRC_NONE) return SetReason(pCompCode, pReason, reason);
    // Checked before the descriptor is read, because the failures after this point write an
    // unusable handle through pHobj.
    if (!pHobj) return SetReason(pCompCode, pReason, MQRC_HOBJ_ERROR);
    MQOD od;
    MQLONG version = 0;
    if ((reason = ReadOd(pObjDesc, &od, &version)) != MQRC_NONE) {
      *pHobj = MQHO_UNUSABLE_HOBJ;
      return SetReason(pCompCode, pReason, reason);
    }
    MQHOBJ hobj = MQHO_UNUSABLE_HOBJ;
    // A list can open in part, so its handle and outcome are written back without looking at the
    // reason, and the completion code comes from the outcome.
    if (IsListOpen(od, version)) {
      ListOutcome out;
      reason = OpenList(&call, pObjDesc, od, Options, &hobj, &out);
      *pHobj = hobj;
      WriteOpenOutcome(pObjDesc, od, out);
      return SetCodes(pCompCode, pReason, out.cc, reason);
    }
    reason = OpenObject(&call, &od, Options, &hobj);
    *pHobj = hobj;
    // od is a local copy, so after a failed open the caller's descriptor is unchanged.
    if (reason == MQRC_NONE) WriteOdOutputs(pObjDesc, od, version);
    SetReason(pCompCode, pReason, reason);
  });
}

extern "C" void MQCLOSE(MQHCONN Hconn, PMQHOBJ pHobj, MQLONG Options, PMQLONG pCompCode,
                        PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    Call call;
    MQLONG reason = call.Begin(Hconn);
    if (reason != MQRC_NONE) return SetReason(pCompCode, pReason, reason);
    if (!pHobj) return SetReason(pCompCode, pReason, MQRC_HOBJ_ERROR);
    reason = CloseObject(&call, *pHobj, Options);
    // The caller's handle is invalidated only on success, so a refused close can be tried again
    // with other options.
    if (reason == MQRC_NONE) *pHobj = MQHO_UNUSABLE_HOBJ;
    SetReason(pCompCode, pReason, reason);
  });
}
