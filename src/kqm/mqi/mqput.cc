// MQPUT and MQPUT1.
//
// The descriptor is completed and stored by PutResolved (kqm/store/put_path.h) in one short write
// transaction, with synchronous=FULL when a persistent message is put outside syncpoint. A request
// put outside syncpoint to SYSTEM.ADMIN.COMMAND.QUEUE while CMDSERV is ENABLED goes to the command
// server within the call (kqm/cmdserver/command_server.h). Tests: mqi/mqput_test.cc.
#include <cstring>

#include "kqm/cmdserver/command_server.h"
#include "kqm/mqi/distribution_list.h"
#include "kqm/mqi/message_handles.h"
#include "kqm/mqi/properties_rfh2.h"
#include "kqm/mqi/open_close.h"
#include "kqm/mqi/structs.h"
#include "kqm/store/database.h"
#include "kqm/store/message_context.h"
#include "kqm/store/messages.h"

namespace kqm {
namespace {

// Carries out MQPUT and MQPUT1 by copying the caller's structures, checking them, and storing the
// message in a write transaction. Both entry points read their arguments with ReadPutArguments and
// meet in PutOnHandle, except for distribution lists, which go to PutList. MQPUT1 wraps the same
// put in an open and a close of its own. PutOnHandle works on local copies of the descriptor and
// put options, and the entry points copy results back to the caller only when the put did not
// fail. A request for the command server is resolved first without being inserted, and is stored
// afterwards only if the server does not take it.
constexpr MQLONG kPmoContextOptions = MQPMO_NO_CONTEXT | MQPMO_DEFAULT_CONTEXT |
                                      MQPMO_PASS_IDENTITY_CONTEXT | MQPMO_PASS_ALL_CONTEXT |
                                      MQPMO_SET_IDENTITY_CONTEXT | MQPMO_SET_ALL_CONTEXT;
constexpr MQLONG kResponseOptions = MQPMO_SYNC_RESPONSE | MQPMO_ASYNC_RESPONSE;
// The publish options only matter to topics; on a queue they change nothing.
constexpr MQLONG kPublishOptions = MQPMO_WARN_IF_NO_SUBS_MATCHED | MQPMO_RETAIN |
                                   MQPMO_SCOPE_QMGR | MQPMO_SUPPRESS_REPLYTO | MQPMO_NOT_OWN_SUBS;
// Any bit outside this mask is refused by CheckPmoOptions, so a newly supported option has to be
// added here as well as handled.
constexpr MQLONG kAllPmoOptions = MQPMO_SYNCPOINT | MQPMO_NO_SYNCPOINT | MQPMO_NEW_MSG_ID |
                                  MQPMO_NEW_CORREL_ID | MQPMO_LOGICAL_ORDER | kPmoContextOptions |
                                  MQPMO_ALTERNATE_USER_AUTHORITY | MQPMO_FAIL_IF_QUIESCING |
                                  kResponseOptions | MQPMO_RESOLVE_LOCAL_Q |
                                  MQPMO_MD_FOR_OUTPUT_ONLY | kPublishOptions;

// Rejects unknown bits first, then pairs that contradict each other. Giving neither syncpoint
// option is accepted, and PutOnHandle then treats the put as outside syncpoint.
MQLONG CheckPmoOptions(MQLONG options) {
  if (options & ~kAllPmoOptions) return MQRC_OPTIONS_ERROR;
  if ((options & MQPMO_SYNCPOINT) && (options & MQPMO_NO_SYNCPOINT)) return MQRC_OPTIONS_ERROR;
  // At most one context option may be set. For example, MQPMO_NO_CONTEXT with
  // MQPMO_SET_ALL_CONTEXT counts 2 bits and is refused, while 0 or 1 passes.
  if (__builtin_popcount(static_cast<unsigned>(options & kPmoContextOptions)) > 1) {
    return MQRC_OPTIONS_ERROR;
  }
  if ((options & kResponseOptions) == kResponseOptions) return MQRC_OPTIONS_ERROR;
  return MQRC_NONE;
}

// The open options a put's context options need.
MQLONG CheckContextAuthority(MQLONG pmo_options, MQLONG open_options) {
  // A stronger open option also covers the weaker puts: setting all context needs exactly its own
  // open option, while passing identity context is satisfied by any of four.
  if ((pmo_options & MQPMO_SET_ALL_CONTEXT) && !(open_options & MQOO_SET_ALL_CONTEXT)) {
    return MQRC_OPTIONS_ERROR;
  }
  if ((pmo_options & MQPMO_SET_IDENTITY_CONTEXT) &&
      !(open_options & (MQOO_SET_IDENTITY_CONTEXT | MQOO_SET_ALL_CONTEXT))) {
    return MQRC_OPTIONS_ERROR;
  }
  if ((pmo_options & MQPMO_PASS_ALL_CONTEXT) &&
      !(open_options & (MQOO_PASS_ALL_CONTEXT | MQOO_SET_ALL_CONTEXT))) {
    return MQRC_OPTIONS_ERROR;
  }
  if ((pmo_options & MQPMO_PASS_IDENTITY_CONTEXT) &&
      !(open_options & (MQOO_PASS_IDENTITY_CONTEXT | MQOO_PASS_ALL_CONTEXT |
                        MQOO_SET_IDENTITY_CONTEXT | MQOO_SET_ALL_CONTEXT))) {
    return MQRC_OPTIONS_ERROR;
  }
  return MQRC_NONE;
}

// Copies the context saved on handle `from` into `md` for a put that passes context, and returns
// the put options that keep it (set-identity or set-all).
MQLONG PassContext(Call* call, MQHOBJ from, MQLONG pmo_options, MQMD* md, MQLONG* store_options) {
  // The source handle must have been opened with MQOO_SAVE_ALL_CONTEXT. Any other handle is an
  // error, even if messages were read through it.
  ObjectHandle* ctx = call->Object(from);
  if (!ctx || !(ctx->options & MQOO_SAVE_ALL_CONTEXT)) return MQRC_CONTEXT_HANDLE_ERROR;
  // A handle that has saved nothing yet is not an error: the message then gets a cleared context.
  MQMD saved = ctx->has_saved_context ? ctx->saved_context : MQMD{MQMD_DEFAULT};
  if (!ctx->has_saved_context) ClearContext(&saved);
  memcpy(md->UserIdentifier, saved.UserIdentifier, sizeof md->UserIdentifier);
  memcpy(md->AccountingToken, saved.AccountingToken, sizeof md->AccountingToken);
  memcpy(md->ApplIdentityData, saved.ApplIdentityData, sizeof md->ApplIdentityData);
  // The pass option is swapped for the matching set option so that the store keeps the fields
  // copied here. MQPMO_NO_SYNCPOINT with MQPMO_PASS_IDENTITY_CONTEXT becomes MQPMO_NO_SYNCPOINT
  // with MQPMO_SET_IDENTITY_CONTEXT.
  MQLONG rest = pmo_options & ~kPmoContextOptions;
  // The origin fields are copied only when all context is passed. With identity alone they are
  // left to the put.
  if (pmo_options & MQPMO_PASS_ALL_CONTEXT) {
    md->PutApplType = saved.PutApplType;
    memcpy(md->PutApplName, saved.PutApplName, sizeof md->PutApplName);
    memcpy(md->PutDate, saved.PutDate, sizeof md->PutDate);
    memcpy(md->PutTime, saved.PutTime, sizeof md->PutTime);
    memcpy(md->ApplOriginData, saved.ApplOriginData, sizeof md->ApplOriginData);
    *store_options = rest | MQPMO_SET_ALL_CONTEXT;
  } else {
    *store_options = rest | MQPMO_SET_IDENTITY_CONTEXT;
  }
  return MQRC_NONE;
}

// Stores a request that the command server left queued.
Status KeepRequest(Database* db, const Resolution& res, int32_t priority, bool persistent,
                   const MQMD& md, std::string_view data) {
  Transaction txn(db);
  // The sync level is chosen before Begin, as in PutOnHandle. Each later step runs only if the one
  // before succeeded, so Commit is reached only after a good insert.
  Status s = db->SetSynchronousFull(persistent);
  if (s.ok()) s = txn.Begin(true);
  if (s.ok()) s = InsertMessage(db, res.base, priority, persistent, md, data, 0);
  if (s.ok()) s = txn.Commit();
  return s;
}

// The properties a put gives its message: those of MQPMO OriginalMsgHandle that the Action copies
// (all of them for a new message), then those of NewMsgHandle, which replace any of the same name.
MQLONG PutProperties(Call* call, const MQPMO& pmo, std::vector<Property>* props) {
  // This check guards the table lookup below, where Action is the index. The order of kCopy must
  // therefore follow the numeric order of the MQACTP values.
  if (pmo.Action < MQACTP_NEW || pmo.Action > MQACTP_REPORT) return MQRC_ACTION_ERROR;
  static const MQLONG kCopy[] = {MQCOPY_ALL, MQCOPY_FORWARD, MQCOPY_REPLY, MQCOPY_REPORT};
  MQLONG copy = kCopy[pmo.Action];
  if (pmo.OriginalMsgHandle != MQHM_NONE) {
    MQLONG reason = UseMessageHandle(pmo.OriginalMsgHandle, call->hconn(), [&](MessageHandle* m) {
      for (const Property& p : m->props) {
        // For a reply, a property marked MQCOPY_REPLY or MQCOPY_ALL is kept and one marked only
        // MQCOPY_FORWARD is dropped. A new message takes them all whatever their marks.
        if (pmo.Action == MQACTP_NEW || (p.copy_options & (copy | MQCOPY_ALL))) props->push_back(p);
      }
      return MQRC_NONE;
    });
    if (reason != MQRC_NONE) return reason;
  }
  // This must come after the original handle's properties, because merging lets the later set win
  // on equal names.
  if (pmo.NewMsgHandle != MQHM_NONE) {
    MQLONG reason = UseMessageHandle(pmo.NewMsgHandle, call->hconn(), [&](MessageHandle* m) {
      MergeProperties(m->props, props);
      return MQRC_NONE;
    });
    if (reason != MQRC_NONE) return reason;
  }
  return MQRC_NONE;
}

}  // namespace

// Puts one message on an open handle. Returns the completion code through `*cc`.
MQLONG PutOnHandle(Call* call, MQHOBJ hobj, MQMD* md, MQLONG md_version, MQPMO* pmo,
                   std::string_view data, MQLONG* cc) {
  *cc = MQCC_FAILED;
  // Checks run before anything is stored, and *cc is already MQCC_FAILED, so each early return
  // below reports a failure without setting it again.
  ObjectHandle* h = call->Object(hobj);
  if (!h) return MQRC_HOBJ_ERROR;
  MQLONG reason = CheckPmoOptions(pmo->Options);
  if (reason != MQRC_NONE) return reason;
  if (h->kind == HandleKind::kQmgr || !(h->options & MQOO_OUTPUT)) return MQRC_NOT_OPEN_FOR_OUTPUT;
  if ((reason = CheckContextAuthority(pmo->Options, h->options)) != MQRC_NONE) return reason;
  MQLONG store_options = pmo->Options;
  // PassContext writes into md and changes only store_options. pmo->Options stays as the caller
  // gave it.
  if (pmo->Options & (MQPMO_PASS_ALL_CONTEXT | MQPMO_PASS_IDENTITY_CONTEXT)) {
    reason = PassContext(call, pmo->Context, pmo->Options, md, &store_options);
    if (reason != MQRC_NONE) return reason;
  }
  std::vector<Property> props;
  if ((reason = PutProperties(call, *pmo, &props)) != MQRC_NONE) return reason;
  // Properties travel in an MQRFH2 in front of the data; the caller's descriptor keeps describing
  // the caller's data.
  const MQMD described = *md;
  // Declared outside the block because data is a view and points into this string for the rest of
  // the function.
  std::string with_properties;
  if (!props.empty()) {
    with_properties = PropertiesHeader(props, md);
    with_properties.append(data);
    data = with_properties;
  }
  bool syncpoint = (pmo->Options & MQPMO_SYNCPOINT) != 0;
  PutOptions options;
  options.pmo_options = store_options;
  // Inside syncpoint the message is tied to the connection's id as its unit of work. Zero marks a
  // put that belongs to none.
  options.uow = syncpoint ? call->conn()->id : 0;
  Database* db = call->db();
  // A first guess at whether the commit must be durable, made from the definition held by the
  // handle. That definition can be out of date, so the loop below corrects the guess if needed.
  bool durable = !syncpoint && (md->Persistence == MQPER_PERSISTENT ||
                                (md->Persistence == MQPER_PERSISTENCE_AS_Q_DEF &&
                                 h->res.object.def.defpsist == MQPER_PERSISTENT));
  BlankPadNames(md);
  // PutResolved fills in md, so this copy lets a second attempt start from the same input. It also
  // supplies the fields given back to the caller at the end.
  const MQMD given = *md;
  PutOutcome outcome;
  QmgrAttrs qmgr;
  bool to_command_server = false;
  Status s;
  // Two attempts are enough. The second happens only after durable was set to true, and with that
  // the retry condition can no longer hold.
  for (int attempt = 0; attempt < 2; attempt++) {
    *md = given;
    if (!(s = db->SetSynchronousFull(durable)).ok()) return s.reason();
    Transaction txn(db);
    if (!(s = txn.Begin(true)).ok()) return s.reason();
    // Definitions are refreshed inside the transaction, so the routing and the command-server test
    // below use current values and not those from open time.
    if (!(s = RefreshDefinitions(call->conn(), h)).ok()) return s.reason();
    qmgr = call->conn()->qmgr;
    to_command_server = !syncpoint && !h->res.remote && qmgr.cmdserv &&
                        h->res.base.def.name == kCommandQueueName;
    // For a command request PutResolved still completes the descriptor and fills in outcome, but
    // does not store the message.
    options.insert = !to_command_server;
    s = PutResolved(db, qmgr, h->res, md, md_version, data, options, &outcome);
    if (!s.ok()) return s.reason();
    // Leaves this attempt before its Commit, so the message is not stored twice. Command requests
    // skip the retry because nothing was inserted, and KeepRequest picks its own sync level.
    if (outcome.persistent && !syncpoint && !durable && !to_command_server) {
      durable = true;  // learnt from the queue's definition: put again, durably
      continue;
    }
    if (!(s = txn.Commit()).ok()) return s.reason();
    break;
  }
  // Runs after the loop, when the write transaction has ended. If the request is not served, it is
  // stored with the priority and persistence already worked out, so the caller still sees a normal
  // put.
  if (to_command_server && !ServeCommandRequest(call->store(), *md, data)) {
    s = KeepRequest(db, h->res, outcome.priority, outcome.persistent, *md, data);
    if (!s.ok()) return s.reason();
  }
  // For a remote queue these are the names at the far end and not the transmission queue that
  // holds the message.
  SetField(pmo->ResolvedQName, h->res.remote ? h->res.remote_q : h->res.base.def.name);
  SetField(pmo->ResolvedQMgrName, h->res.remote ? h->res.remote_qmgr : qmgr.name);
  // The message is stored with its effective priority, persistence and CCSID; for the caller
  // these are input fields and keep what it gave (MQPRI_PRIORITY_AS_Q_DEF stays -1).
  md->Priority = given.Priority;
  md->Persistence = given.Persistence;
  md->CodedCharSetId = given.CodedCharSetId;
  md->BackoutCount = given.BackoutCount;
  // Format and Encoding come from described and not from given, because given was copied after
  // PropertiesHeader was handed md. Using given could show the caller the header's format in place
  // of that of its own data.
  memcpy(md->Format, described.Format, sizeof md->Format);
  md->Encoding = described.Encoding;
  BlankPadNames(md);
  *cc = outcome.warning ? MQCC_WARNING : MQCC_OK;
  // The warning doubles as the reason code: zero is MQRC_NONE and goes with MQCC_OK.
  return outcome.warning;
}

namespace {

// The arguments MQPUT and MQPUT1 share, checked and copied from the caller.
struct PutArguments {
  MQMD md;
  MQPMO pmo;
  MQLONG md_version = 0, pmo_version = 0;
  // A view of the caller's buffer, not a copy, so it must not be kept beyond the call.
  std::string_view data;
};

MQLONG ReadPutArguments(PMQVOID pMsgDesc, PMQVOID pPutMsgOpts, MQLONG BufferLength,
                        PMQVOID pBuffer, PutArguments* a) {
  MQLONG reason = ReadMd(pMsgDesc, &a->md, &a->md_version);
  if (reason != MQRC_NONE) return reason;
  if ((reason = ReadPmo(pPutMsgOpts, &a->pmo, &a->pmo_version)) != MQRC_NONE) return reason;
  if (a->pmo.Options & MQPMO_MD_FOR_OUTPUT_ONLY) {
    // The descriptor only receives what the put fills in: the message gets the defaults.
    static const MQMD kDefault = {MQMD_DEFAULT};
    // Only the contents are replaced. md_version keeps what the caller's descriptor had, since
    // WriteMd needs it when the results are written back.
    a->md = kDefault;
  }
  // The sign is tested before the cast to size_t, which would turn -1 into a huge length. A null
  // buffer is fine when the length is 0, giving an empty message.
  if (BufferLength < 0) return MQRC_BUFFER_LENGTH_ERROR;
  if (BufferLength > 0 && !pBuffer) return MQRC_BUFFER_ERROR;
  a->data = std::string_view(static_cast<const char*>(pBuffer), static_cast<size_t>(BufferLength));
  return MQRC_NONE;
}

// A put with MQPMO_ASYNC_RESPONSE is made at once, like any other; MQSTAT reports it.
void NoteAsyncPut(Call* call, const std::string& object, const MQPMO& pmo, MQLONG cc,
                  MQLONG reason) {
  // Failed puts are recorded too, as long as the call got past its argument checks. Without the
  // option nothing is recorded.
  if (!(pmo.Options & MQPMO_ASYNC_RESPONSE)) return;
  RecordAsyncPut(call->conn(), cc, reason, object, "",
                 NameOf(pmo.ResolvedQName, sizeof pmo.ResolvedQName),
                 NameOf(pmo.ResolvedQMgrName, sizeof pmo.ResolvedQMgrName));
}

// Callers use this only when the put did not fail, so after a failure these outputs are not
// written to the caller's structures.
void WritePutOutputs(PMQVOID pMsgDesc, PMQVOID pPutMsgOpts, const PutArguments& a) {
  WriteMd(pMsgDesc, a.md, a.md_version);
  WritePmoOutputs(pPutMsgOpts, a.pmo);
}

}  // namespace
}  // namespace kqm

using namespace kqm;

extern "C" void MQPUT(MQHCONN Hconn, MQHOBJ Hobj, PMQVOID pMsgDesc, PMQVOID pPutMsgOpts,
                      MQLONG BufferLength, PMQVOID pBuffer, PMQLONG pCompCode, PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    Call call;
    ObjectHandle* handle = nullptr;
    MQLONG reason = call.BeginOn(Hconn, Hobj, &handle);
    if (reason != MQRC_NONE) return SetReason(pCompCode, pReason, reason);
    PutArguments a;
    reason = ReadPutArguments(pMsgDesc, pPutMsgOpts, BufferLength, pBuffer, &a);
    if (reason != MQRC_NONE) return SetReason(pCompCode, pReason, reason);
    MQLONG cc = MQCC_FAILED;
    // A list handle stands for several queues, so it has its own outcome. WritePutOutcome runs
    // even when the whole put failed, while the descriptor and options are written back only
    // otherwise.
    if (handle->kind == HandleKind::kList) {
      ListOutcome out;
      reason = PutList(&call, handle, &a.md, a.md_version, &a.pmo, pPutMsgOpts, a.data, &out);
      if (out.cc != MQCC_FAILED) WritePutOutputs(pMsgDesc, pPutMsgOpts, a);
      WritePutOutcome(pPutMsgOpts, a.pmo, out);
      NoteAsyncPut(&call, "", a.pmo, out.cc, reason);
      return SetCodes(pCompCode, pReason, out.cc, reason);
    }
    reason = PutOnHandle(&call, Hobj, &a.md, a.md_version, &a.pmo, a.data, &cc);
    if (cc != MQCC_FAILED) WritePutOutputs(pMsgDesc, pPutMsgOpts, a);
    NoteAsyncPut(&call, handle->name, a.pmo, cc, reason);
    SetCodes(pCompCode, pReason, cc, reason);
  });
}

extern "C" void MQPUT1(MQHCONN Hconn, PMQVOID pObjDesc, PMQVOID pMsgDesc, PMQVOID pPutMsgOpts,
                       MQLONG BufferLength, PMQVOID pBuffer, PMQLONG pCompCode, PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    Call call;
    MQLONG reason = call.Begin(Hconn);
    if (reason != MQRC_NONE) return SetReason(pCompCode, pReason, reason);
    MQOD od;
    MQLONG od_version = 0;
    if ((reason = ReadOd(pObjDesc, &od, &od_version)) != MQRC_NONE) {
      return SetReason(pCompCode, pReason, reason);
    }
    PutArguments a;
    reason = ReadPutArguments(pMsgDesc, pPutMsgOpts, BufferLength, pBuffer, &a);
    if (reason != MQRC_NONE) return SetReason(pCompCode, pReason, reason);
    const MQPMO& pmo = a.pmo;
    // PutOnHandle makes the same check, but only after the open. Checking here refuses bad options
    // before any object is opened.
    if ((reason = CheckPmoOptions(pmo.Options)) != MQRC_NONE) {
      return SetReason(pCompCode, pReason, reason);
    }
    // Each context option of the put asks for its counterpart at open, which is what
    // CheckContextAuthority will look for on the temporary handle.
    MQLONG open_options = MQOO_OUTPUT;
    if (pmo.Options & MQPMO_SET_ALL_CONTEXT) open_options |= MQOO_SET_ALL_CONTEXT;
    if (pmo.Options & MQPMO_SET_IDENTITY_CONTEXT) open_options |= MQOO_SET_IDENTITY_CONTEXT;
    if (pmo.Options & MQPMO_PASS_ALL_CONTEXT) open_options |= MQOO_PASS_ALL_CONTEXT;
    if (pmo.Options & MQPMO_PASS_IDENTITY_CONTEXT) open_options |= MQOO_PASS_IDENTITY_CONTEXT;
    if (pmo.Options & MQPMO_FAIL_IF_QUIESCING) open_options |= MQOO_FAIL_IF_QUIESCING;
    MQHOBJ hobj = MQHO_UNUSABLE_HOBJ;
    if (IsListOpen(od, od_version)) {
      ListOutcome opened, put;
      reason = OpenList(&call, pObjDesc, od, open_options, &hobj, &opened);
      if (opened.cc == MQCC_FAILED) {
        WriteOpenOutcome(pObjDesc, od, opened);
        return SetCodes(pCompCode, pReason, opened.cc, reason);
      }
      // Queues that could not be opened report the open's reason, the others the put's.
      reason = PutList(&call, call.Object(hobj), &a.md, a.md_version, &a.pmo, pPutMsgOpts,
                       a.data, &put);
      // The list is closed whatever the put returned, before the results are written out.
      CloseList(&call, hobj, MQCO_NONE);
      if (put.cc != MQCC_FAILED) WritePutOutputs(pMsgDesc, pPutMsgOpts, a);
      // If the put produced no records, the object descriptor gets the outcome of the open
      // instead.
      WriteOpenOutcome(pObjDesc, od, put.records.empty() ? opened : put);
      WritePutOutcome(pPutMsgOpts, a.pmo, put);
      NoteAsyncPut(&call, "", pmo, put.cc, reason);
      return SetCodes(pCompCode, pReason, put.cc, reason);
    }
    if ((reason = OpenObject(&call, &od, open_options, &hobj)) != MQRC_NONE) {
      return SetReason(pCompCode, pReason, reason);
    }
    MQLONG cc = MQCC_FAILED;
    reason = PutOnHandle(&call, hobj, &a.md, a.md_version, &a.pmo, a.data, &cc);
    // Closes even after a failed put, so the temporary handle does not outlive the call.
    MQLONG close_reason = CloseObject(&call, hobj, MQCO_NONE);
    NoteAsyncPut(&call, NameOf(od.ObjectName, sizeof od.ObjectName), pmo, cc, reason);
    if (cc != MQCC_FAILED) {
      WriteOdOutputs(pObjDesc, od, od_version);
      WritePutOutputs(pMsgDesc, pPutMsgOpts, a);
      // A close problem is reported only if the put had nothing to report. The message is already
      // put by then, so the result is a warning and not a failure, and a warning from the put
      // itself takes precedence.
      if (close_reason != MQRC_NONE && reason == MQRC_NONE) {
        cc = MQCC_WARNING;
        reason = close_reason;
      }
    }
    SetCodes(pCompCode, pReason, cc, reason);
  });
}
