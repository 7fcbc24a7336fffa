// Queue resolution and the put of one message.
#include "kqm/store/put_path.h"

#include <cstring>

#include "kqm/reports/message_events.h"
#include "kqm/store/database.h"
#include "kqm/store/message_context.h"
#include "kqm/store/message_keys.h"
#include "kqm/store/messages.h"

namespace kqm {
namespace {

// Turns a queue name into a route and puts one message there. ResolveQueue fills a Resolution with
// the definition that was named and the local queue that will store the message, and PutResolved
// validates and completes the caller's descriptor against both. For a remote destination the
// message is first wrapped by BuildTransmissionMessage and stored on a transmission queue. A
// Resolution can be kept between puts, with RefreshResolution re-reading its rows. Lookups here
// tell a missing row from a failed read by the status, so a false result with an OK status means
// not found.
Status Fail(int32_t reason, std::string text) { return Status::Error(reason, std::move(text)); }

// Finds the transmission queue for remote queue manager `rqmname`.
Status ResolveXmitQueue(Database* db, const QmgrAttrs& qmgr, const std::string& xmitq,
                        const std::string& rqmname, QueueRow* row) {
  // The name comes from the first source that yields one: the given xmitq, a queue named like the
  // remote queue manager, then defxmitq. Only the name is chosen here; the checks below judge it,
  // so a bad first choice is an error and does not fall through to the next source.
  Status s;
  std::string name;
  if (!xmitq.empty()) {
    name = xmitq;
  } else {
    QueueRow probe;
    if (ReadQueueRow(db, rqmname, &probe, &s)) {
      name = rqmname;
    } else if (!s.ok()) {
      // A failed read must stop here; otherwise it would pass for a missing queue and the message
      // would take the default route.
      return s;
    } else {
      name = qmgr.defxmitq;
    }
  }
  if (name.empty()) return Fail(MQRC_UNKNOWN_REMOTE_Q_MGR, "no transmission queue for " + rqmname);
  if (!ReadQueueRow(db, name, row, &s)) {
    if (!s.ok()) return s;
    return Fail(MQRC_UNKNOWN_REMOTE_Q_MGR, "transmission queue " + name + " does not exist");
  }
  if (row->def.type != QueueType::kLocal) {
    return Fail(MQRC_XMIT_Q_TYPE_ERROR, "transmission queue " + name + " is not a local queue");
  }
  if (row->def.usage != MQUS_TRANSMISSION) {
    return Fail(MQRC_XMIT_Q_USAGE_ERROR, "queue " + name + " does not have USAGE(XMITQ)");
  }
  return Status::OK();
}

// Callers fill res->object first, because the error text takes its name from there. Only res->base
// is looked up; the two remote names are stored as given, for the MQXQH.
Status ResolveRemote(Database* db, const QmgrAttrs& qmgr, const std::string& xmitq,
                     const std::string& rname, const std::string& rqmname, Resolution* res) {
  // A blank or own queue manager name would send the message back here through a transmission
  // queue, so it is refused.
  if (rqmname.empty() || rqmname == qmgr.name) {
    return Fail(MQRC_UNKNOWN_REMOTE_Q_MGR, "remote definition " + res->object.def.name +
                                               " names no other queue manager");
  }
  res->remote = true;
  res->remote_q = rname;
  res->remote_qmgr = rqmname;
  return ResolveXmitQueue(db, qmgr, xmitq, rqmname, &res->base);
}

// The report options that ask for a report message (PAN and NAN ask the receiving application).
constexpr MQLONG kReportsRequested = MQRO_EXCEPTION | MQRO_EXPIRATION | MQRO_COA | MQRO_COD |
                                     MQRO_PAN | MQRO_NAN;

// Besides the four named types, the range for application-defined types is accepted with both ends
// included: 65536 passes, 65535 does not.
bool ValidMsgType(MQLONG type) {
  return type == MQMT_REQUEST || type == MQMT_REPLY || type == MQMT_REPORT ||
         type == MQMT_DATAGRAM || (type >= 65536 && type <= 999999999);
}

}  // namespace

Status ResolveQueue(Database* db, const QmgrAttrs& qmgr, const std::string& name,
                    const std::string& objqmgr, Resolution* res) {
  *res = Resolution();
  Status s;
  if (!objqmgr.empty() && objqmgr != qmgr.name) {
    // A remote definition named like the queue manager with a blank RNAME is a queue-manager
    // alias: it names the queue manager meant (RQMNAME; blank or ours: this one) and the route
    // (XMITQ).
    std::string target_qmgr = objqmgr;
    std::string xmitq;
    QueueRow alias;
    if (ReadQueueRow(db, objqmgr, &alias, &s) && alias.def.type == QueueType::kRemote &&
        alias.def.rname.empty()) {
      target_qmgr = alias.def.rqmname;
      xmitq = alias.def.xmitq;
    }
    // Checked after the whole condition, since a read error and a missing alias both skip the
    // block. With no alias, target_qmgr is still objqmgr.
    if (!s.ok()) return s;
    // The blank objqmgr makes the nested call skip this branch, so the recursion is one level
    // deep.
    if (target_qmgr.empty() || target_qmgr == qmgr.name) return ResolveQueue(db, qmgr, name, "", res);
    // No stored definition was named, so one is made up from defaults. It supplies the default
    // priority, default persistence and put setting that PutResolved reads from the object.
    res->object.def = QueueDef::Defaults(name, QueueType::kRemote);
    res->object.def.rname = name;
    res->object.def.rqmname = target_qmgr;
    return ResolveRemote(db, qmgr, xmitq, name, target_qmgr, res);
  }
  if (!ReadQueueRow(db, name, &res->object, &s)) {
    if (!s.ok()) return s;
    return Fail(MQRC_UNKNOWN_OBJECT_NAME, "queue " + name + " does not exist");
  }
  const QueueDef& def = res->object.def;
  switch (def.type) {
    case QueueType::kLocal:
    case QueueType::kModel:
      // Object and base are the same row, which RefreshResolution recognises by their equal ids.
      res->base = res->object;
      return Status::OK();
    case QueueType::kRemote:
      if (def.rname.empty()) {
        // A queue-manager alias (or reply-to alias) is no queue to open by name.
        return Fail(MQRC_REMOTE_Q_NAME_ERROR, "remote definition " + def.name + " has no RNAME");
      }
      return ResolveRemote(db, qmgr, def.xmitq, def.rname, def.rqmname, res);
    // One level of alias is followed. An alias whose target is another alias or a model queue ends
    // in MQRC_ALIAS_BASE_Q_TYPE_ERROR, so no loop can arise.
    case QueueType::kAlias: {
      res->has_alias = true;
      if (!ReadQueueRow(db, def.target, &res->alias_base, &s)) {
        if (!s.ok()) return s;
        return Fail(MQRC_UNKNOWN_ALIAS_BASE_Q,
                    "alias " + def.name + " names unknown queue '" + def.target + "'");
      }
      const QueueDef& target = res->alias_base.def;
      if (target.type == QueueType::kLocal) {
        res->base = res->alias_base;
        return Status::OK();
      }
      // res->object remains the alias, so its defaults and put setting still apply although the
      // message leaves through a transmission queue.
      if (target.type == QueueType::kRemote) {
        return ResolveRemote(db, qmgr, target.xmitq,
                             target.rname.empty() ? target.name : target.rname, target.rqmname, res);
      }
      return Fail(MQRC_ALIAS_BASE_Q_TYPE_ERROR,
                  "alias " + def.name + " names " + QueueTypeKeyword(target.type) + " " +
                      target.name);
    }
  }
  return Fail(MQRC_UNEXPECTED_ERROR, "queue " + name + " has an unknown type");
}

// Re-reads rows by id and does not resolve again: new limits or put settings are picked up, but a
// changed TARGET, XMITQ or RNAME is not followed until the name is resolved anew.
Status RefreshResolution(Database* db, Resolution* res) {
  Status s;
  auto refresh = [&](QueueRow* row) {
    // Id 0 marks a definition with no stored row to read, such as the one ResolveQueue makes up
    // for a remote queue manager.
    if (row->id == 0) return true;
    return ReadQueueRowById(db, row->id, row, &s);
  };
  if (!refresh(&res->object)) {
    if (!s.ok()) return s;
    return Fail(MQRC_Q_DELETED, "queue " + res->object.def.name + " has been deleted");
  }
  // A local or model queue needs one read; copying it keeps object and base identical.
  if (res->base.id == res->object.id) {
    res->base = res->object;
    return Status::OK();
  }
  if ((res->has_alias && !refresh(&res->alias_base)) || !refresh(&res->base)) {
    if (!s.ok()) return s;
    return Fail(MQRC_Q_DELETED, "queue " + res->object.def.name + " has been deleted");
  }
  return Status::OK();
}

// The checks down to the queue depth leave md untouched, so a message refused by them keeps its
// descriptor. After that md is completed in place, and the caller sees the resulting ids, defaults
// and context.
Status PutResolved(Database* db, const QmgrAttrs& qmgr, const Resolution& res, MQMD* md,
                   int32_t md_version, std::string_view data, const PutOptions& options,
                   PutOutcome* outcome) {
  *outcome = PutOutcome();
  // The object named by the caller supplies the defaults, while the base queue supplies the length
  // and depth limits.
  const QueueDef& object = res.object.def;
  const QueueDef& base = res.base.def;
  if (md->Persistence != MQPER_NOT_PERSISTENT && md->Persistence != MQPER_PERSISTENT &&
      md->Persistence != MQPER_PERSISTENCE_AS_Q_DEF) {
    return Fail(MQRC_PERSISTENCE_ERROR, "Persistence " + std::to_string(md->Persistence));
  }
  if (md->Priority < MQPRI_PRIORITY_AS_Q_DEF) {
    return Fail(MQRC_PRIORITY_ERROR, "Priority " + std::to_string(md->Priority));
  }
  if (!ValidMsgType(md->MsgType)) {
    return Fail(MQRC_MSG_TYPE_ERROR, "MsgType " + std::to_string(md->MsgType));
  }
  // Zero is refused along with negative values; MQEI_UNLIMITED is the one exception.
  if (md->Expiry <= 0 && md->Expiry != MQEI_UNLIMITED) {
    return Fail(MQRC_EXPIRY_ERROR, "Expiry " + std::to_string(md->Expiry));
  }
  if (md->MsgType == MQMT_REQUEST && FieldText(md->ReplyToQ).empty()) {
    return Fail(MQRC_MISSING_REPLY_TO_Q, "a request message needs a ReplyToQ");
  }
  // The WITH_DATA and WITH_FULL_DATA variants of these options contain the basic bit, so this test
  // catches them too.
  if ((md->Report & kReportsRequested) && FieldText(md->ReplyToQ).empty()) {
    return Fail(MQRC_MISSING_REPLY_TO_Q, "a message that asks for reports needs a ReplyToQ");
  }
  // Each definition on the route can stop the put: the named object, the alias target and the
  // queue that stores the message.
  if (!object.put_enabled || (res.has_alias && !res.alias_base.def.put_enabled) ||
      !base.put_enabled) {
    return Fail(MQRC_PUT_INHIBITED, "puts to " + object.name + " are inhibited");
  }
  int64_t length = static_cast<int64_t>(data.size());
  // When both limits are exceeded, the smaller one gives the reason. For 250 bytes, limits of 100
  // for the queue manager and 200 for the queue report the queue manager; swapped, they report the
  // queue. Equal limits report the queue manager.
  if (length > qmgr.maxmsgl && qmgr.maxmsgl <= base.maxmsgl) {
    return Fail(MQRC_MSG_TOO_BIG_FOR_Q_MGR, "message longer than the queue manager's MAXMSGL");
  }
  if (length > base.maxmsgl) {
    return Fail(MQRC_MSG_TOO_BIG_FOR_Q, "message longer than MAXMSGL of " + base.name);
  }
  if (length > qmgr.maxmsgl) {
    return Fail(MQRC_MSG_TOO_BIG_FOR_Q_MGR, "message longer than the queue manager's MAXMSGL");
  }
  int32_t depth = 0;
  Status s = QueueDepth(db, res.base.id, &depth);
  if (!s.ok()) return s;
  // The depth is taken before the insert, so with maxdepth 5 the fifth message is accepted and the
  // sixth refused.
  if (depth >= base.maxdepth) return Fail(MQRC_Q_FULL, "queue " + base.name + " is full");

  // Complete the descriptor.
  int32_t priority = md->Priority == MQPRI_PRIORITY_AS_Q_DEF ? object.defprty : md->Priority;
  // Too high a priority is a warning, not an error. A put with priority 12 is stored at 9, while
  // md->Priority keeps the 12, because only the as-queue-default value is replaced below.
  if (priority > MQPRI_MAX) {
    outcome->warning = MQRC_PRIORITY_EXCEEDS_MAXIMUM;
    priority = MQPRI_MAX;
  }
  if (md->Priority == MQPRI_PRIORITY_AS_Q_DEF) md->Priority = priority;
  if (md->Persistence == MQPER_PERSISTENCE_AS_Q_DEF) md->Persistence = object.defpsist;
  outcome->persistent = md->Persistence == MQPER_PERSISTENT;
  outcome->priority = priority;
  // A nonzero owner marks a temporary dynamic queue. The test must follow the replacement of the
  // queue default above, or a default of persistent would slip past it.
  if (outcome->persistent && res.base.owner != 0) {
    return Fail(MQRC_PERSISTENT_NOT_ALLOWED, "a temporary dynamic queue takes no persistent messages");
  }
  if (md->CodedCharSetId == MQCCSI_Q_MGR) md->CodedCharSetId = qmgr.ccsid;
  // A stored message takes its key now, so that a MsgId the queue manager makes can carry it.
  int64_t key = 0;
  if (options.insert && !(s = TakeMessageKey(db, res.base, priority, &key)).ok()) return s;
  // An all-zero MsgId asks for a new one even without the option. With insert false no key was
  // taken, so the id is generated without one.
  if ((options.pmo_options & MQPMO_NEW_MSG_ID) || AllZero(md->MsgId, sizeof md->MsgId)) {
    if (key) {
      OwnMessageId(db->message_id_nonce(), key, md->MsgId);
    } else {
      NewMessageId(md->MsgId);
    }
  }
  if (options.pmo_options & MQPMO_NEW_CORREL_ID) NewMessageId(md->CorrelId);
  // The options are tested in this order, so the first match wins if several bits are set.
  if (options.pmo_options & MQPMO_SET_ALL_CONTEXT) {
    // The caller's context is kept as given.
  } else if (options.pmo_options & MQPMO_SET_IDENTITY_CONTEXT) {
    SetOriginContext(md);
  } else if (options.pmo_options & MQPMO_NO_CONTEXT) {
    ClearContext(md);
  } else {
    SetDefaultContext(md);
  }
  if (FieldText(md->ReplyToQMgr).empty()) {
    // A blank reply-to queue manager becomes the one a remote definition of ReplyToQ names, or
    // this queue manager.
    std::string reply_qmgr = qmgr.name;
    QueueRow reply;
    Status s;
    std::string reply_q = FieldText(md->ReplyToQ);
    // The definition must be remote and name a queue manager; otherwise the name of this one
    // stays. A ReplyToQ defined as remote with RQMNAME QM2 gives QM2.
    if (!reply_q.empty() && ReadQueueRow(db, reply_q, &reply, &s) &&
        reply.def.type == QueueType::kRemote && !reply.def.rqmname.empty()) {
      reply_qmgr = reply.def.rqmname;
    }
    if (!s.ok()) return s;
    SetField(md->ReplyToQMgr, reply_qmgr);
  }
  // A descriptor reused from an earlier get may hold an old count; a newly put message starts at
  // zero.
  md->BackoutCount = 0;

  if (!options.insert) return Status::OK();
  if (!res.remote) {
    Status inserted = InsertMessage(db, res.base, priority, outcome->persistent, *md, data,
                                    options.uow, &outcome->seq, key);
    if (!inserted.ok()) return inserted;
    // Arrival handling follows the insert and uses the same unit of work. It is for local
    // destinations; a message on its way elsewhere is only stored.
    return OnArrival(db, qmgr, res.base, *md, data, priority, options.uow);
  }
  MQMD xmit_md;
  std::string xmit = BuildTransmissionMessage(*md, md_version, data, res.remote_q, res.remote_qmgr,
                                              qmgr.ccsid, &xmit_md);
  return InsertMessage(db, res.base, priority, outcome->persistent, xmit_md, xmit, options.uow,
                       &outcome->seq, key);
}

// Each header's Format, CCSID and Encoding describe what follows it. With an extension the chain
// runs from xmit_md to MQXQH, then MQMDE, then the data in its original format.
std::string BuildTransmissionMessage(const MQMD& md, int32_t md_version, std::string_view data,
                                     const std::string& remote_q, const std::string& remote_qmgr,
                                     int32_t qmgr_ccsid, MQMD* xmit_md) {
  static const MQMD kDefaultMd = {MQMD_DEFAULT};
  // The embedded descriptor is version 1 and cannot hold the group and segment fields, so an MQMDE
  // is added when one of them differs from its default.
  bool extension = md_version >= MQMD_VERSION_2 &&
                   (memcmp(md.GroupId, kDefaultMd.GroupId, sizeof md.GroupId) != 0 ||
                    md.MsgSeqNumber != 1 || md.Offset != 0 || md.MsgFlags != MQMF_NONE ||
                    md.OriginalLength != MQOL_UNDEFINED);
  MQXQH xqh = {MQXQH_DEFAULT};
  SetField(xqh.RemoteQName, remote_q);
  SetField(xqh.RemoteQMgrName, remote_qmgr);
  // The version-1 descriptor is the leading part of MQMD, so copying its size drops just the
  // version-2 fields.
  memcpy(&xqh.MsgDesc, &md, sizeof xqh.MsgDesc);
  xqh.MsgDesc.Version = MQMD_VERSION_1;
  std::string out(reinterpret_cast<const char*>(&xqh), sizeof xqh);
  if (extension) {
    MQMDE mde = {MQMDE_DEFAULT};
    mde.Encoding = md.Encoding;
    mde.CodedCharSetId = md.CodedCharSetId;
    memcpy(mde.Format, md.Format, sizeof mde.Format);
    memcpy(mde.GroupId, md.GroupId, sizeof mde.GroupId);
    mde.MsgSeqNumber = md.MsgSeqNumber;
    mde.Offset = md.Offset;
    mde.MsgFlags = md.MsgFlags;
    mde.OriginalLength = md.OriginalLength;
    // The original format values now sit in the MQMDE, so the embedded descriptor can be changed
    // to describe the MQMDE itself.
    xqh.MsgDesc.Encoding = MQENC_NATIVE;
    xqh.MsgDesc.CodedCharSetId = qmgr_ccsid;
    memcpy(xqh.MsgDesc.Format, MQFMT_MD_EXTENSION, sizeof xqh.MsgDesc.Format);
    // out already holds a copy of the header from before these changes, so it is replaced, not
    // appended to.
    out.assign(reinterpret_cast<const char*>(&xqh), sizeof xqh);
    out.append(reinterpret_cast<const char*>(&mde), sizeof mde);
  }
  out.append(data.data(), data.size());
  *xmit_md = md;
  // Fields not reset here, such as MsgId, Persistence and Expiry, stay equal to those of the
  // original message.
  xmit_md->Version = MQMD_VERSION_2;
  xmit_md->Encoding = MQENC_NATIVE;
  xmit_md->CodedCharSetId = qmgr_ccsid;
  memcpy(xmit_md->Format, MQFMT_XMIT_Q_HEADER, sizeof xmit_md->Format);
  // The group and segment fields describe the wrapped message, not the transmission message, so
  // they return to their defaults here.
  memcpy(xmit_md->GroupId, kDefaultMd.GroupId, sizeof xmit_md->GroupId);
  xmit_md->MsgSeqNumber = 1;
  xmit_md->Offset = 0;
  xmit_md->MsgFlags = MQMF_NONE;
  xmit_md->OriginalLength = MQOL_UNDEFINED;
  return out;
}

}  // namespace kqm
