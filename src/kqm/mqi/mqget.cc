// MQGET.
//
// Each attempt is one short transaction: find the first matching available message in get order
// (priority descending, FIFO within a priority), convert it if asked, then remove it (outside
// syncpoint), mark it got by the unit of work (under syncpoint) or only move the browse cursor.
// MQGMO_WAIT waits in the queue manager's shared wait queues, in order of arrival, for a commit
// that makes messages available (PRAGMA data_version polled about once a millisecond where the
// store has no wait queues), until WaitInterval runs out. Tests:
// mqi/mqget_test.cc, tests/kqm (cross-process waits).
#include <time.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "kqm/mqi/call.h"
#include "kqm/mqi/message_handles.h"
#include "kqm/mqi/properties_rfh2.h"
#include "kqm/mqi/structs.h"
#include "kqm/mqi/text_conversion.h"
#include "kqm/reports/message_events.h"
#include "kqm/store/database.h"
#include "kqm/store/message_context.h"
#include "kqm/store/messages.h"

namespace kqm {
namespace {

constexpr MQLONG kBrowseOptions = MQGMO_BROWSE_FIRST | MQGMO_BROWSE_NEXT |
                                  MQGMO_BROWSE_MSG_UNDER_CURSOR | MQGMO_MSG_UNDER_CURSOR;
constexpr MQLONG kPropertyOptions = MQGMO_PROPERTIES_FORCE_MQRFH2 | MQGMO_NO_PROPERTIES |
                                    MQGMO_PROPERTIES_IN_HANDLE | MQGMO_PROPERTIES_COMPATIBILITY;
constexpr MQLONG kAllGmoOptions =
    MQGMO_WAIT | MQGMO_SET_SIGNAL | MQGMO_FAIL_IF_QUIESCING | MQGMO_SYNCPOINT |
    MQGMO_SYNCPOINT_IF_PERSISTENT | MQGMO_NO_SYNCPOINT | MQGMO_MARK_SKIP_BACKOUT | kBrowseOptions |
    MQGMO_LOCK | MQGMO_UNLOCK | MQGMO_ACCEPT_TRUNCATED_MSG | MQGMO_CONVERT | MQGMO_LOGICAL_ORDER |
    MQGMO_COMPLETE_MSG | MQGMO_ALL_MSGS_AVAILABLE | MQGMO_ALL_SEGMENTS_AVAILABLE |
    kPropertyOptions;
constexpr MQLONG kAllMatchOptions = MQMO_MATCH_MSG_ID | MQMO_MATCH_CORREL_ID | MQMO_MATCH_GROUP_ID |
                                    MQMO_MATCH_MSG_SEQ_NUMBER | MQMO_MATCH_OFFSET |
                                    MQMO_MATCH_MSG_TOKEN;

MQLONG CheckGmo(const MQGMO& g, MQLONG version) {
  MQLONG o = g.Options;
  if (o & ~kAllGmoOptions) return MQRC_OPTIONS_ERROR;
  if (o & MQGMO_SET_SIGNAL) return MQRC_OPTIONS_ERROR;
  if ((o & MQGMO_SYNCPOINT) && (o & MQGMO_NO_SYNCPOINT)) return MQRC_OPTIONS_ERROR;
  if ((o & MQGMO_SYNCPOINT_IF_PERSISTENT) && (o & (MQGMO_SYNCPOINT | MQGMO_NO_SYNCPOINT))) {
    return MQRC_OPTIONS_ERROR;
  }
  if (__builtin_popcount(static_cast<unsigned>(o & kBrowseOptions)) > 1) return MQRC_OPTIONS_ERROR;
  if (__builtin_popcount(static_cast<unsigned>(o & kPropertyOptions)) > 1) return MQRC_OPTIONS_ERROR;
  // Properties in a message handle need the handle (MQGMO version 4).
  if ((o & MQGMO_PROPERTIES_IN_HANDLE) &&
      (version < MQGMO_VERSION_4 || g.MsgHandle == MQHM_NONE)) {
    return MQRC_HMSG_ERROR;
  }
  bool browse = o & (MQGMO_BROWSE_FIRST | MQGMO_BROWSE_NEXT | MQGMO_BROWSE_MSG_UNDER_CURSOR);
  if (browse && (o & (MQGMO_SYNCPOINT | MQGMO_SYNCPOINT_IF_PERSISTENT))) return MQRC_OPTIONS_ERROR;
  if ((o & MQGMO_WAIT) && g.WaitInterval < MQWI_UNLIMITED) return MQRC_WAIT_INTERVAL_ERROR;
  if (version >= MQGMO_VERSION_2 && (g.MatchOptions & ~kAllMatchOptions)) {
    return MQRC_MATCH_OPTIONS_ERROR;
  }
  return MQRC_NONE;
}

// What to select, from the getter's descriptor and options.
MessageMatch BuildMatch(const MQMD& md, MQLONG md_version, const MQGMO& gmo, MQLONG gmo_version) {
  MessageMatch m;
  MQLONG match = gmo_version >= MQGMO_VERSION_2 ? gmo.MatchOptions
                                                : (MQMO_MATCH_MSG_ID | MQMO_MATCH_CORREL_ID);
  if ((match & MQMO_MATCH_MSG_ID) && !AllZero(md.MsgId, sizeof md.MsgId)) {
    m.msg_id = true;
    memcpy(m.msg_id_value, md.MsgId, sizeof md.MsgId);
  }
  if ((match & MQMO_MATCH_CORREL_ID) && !AllZero(md.CorrelId, sizeof md.CorrelId)) {
    m.correl_id = true;
    memcpy(m.correl_id_value, md.CorrelId, sizeof md.CorrelId);
  }
  if (gmo_version >= MQGMO_VERSION_2 && md_version >= MQMD_VERSION_2) {
    if ((match & MQMO_MATCH_GROUP_ID) && !AllZero(md.GroupId, sizeof md.GroupId)) {
      m.group_id = true;
      memcpy(m.group_id_value, md.GroupId, sizeof md.GroupId);
    }
    if (match & MQMO_MATCH_MSG_SEQ_NUMBER) {
      m.seq_number = true;
      m.seq_number_value = md.MsgSeqNumber;
    }
  }
  return m;
}

constexpr int64_t kPollNs = 1000000;  // how often a waiting get looks at data_version
// How often a waiting get also backs out the work of processes that died, so that a message a
// crashed process had got under syncpoint comes back to waiting getters without delay.
constexpr int64_t kRecoverNs = 250000000;

int64_t NowNs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void SleepNs(int64_t ns) {
  struct timespec ts = {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  nanosleep(&ts, nullptr);
}

// What a get does with the properties of the message (the MQRFH2 property folders at its start).
enum class PropertyDelivery {
  kInMessage,      // left in the message data (MQGMO_PROPERTIES_FORCE_MQRFH2)
  kCompatibility,  // left there when one of them is a usr, jms, mcd or mqext property, else removed
  kInHandle,       // moved to the message handle
  kNone,           // removed (MQGMO_NO_PROPERTIES)
};

// With MQGMO_PROPERTIES_AS_Q_DEF the PROPCTL of the queue opened (`propctl`) decides: with a
// message handle the properties go to the handle unless it is FORCE; without one COMPAT applies
// the compatibility rule, NONE removes them, and ALL, FORCE and V6COMPAT leave the MQRFH2 in the
// message as it is stored (kqm keeps a message's properties in the MQRFH2 it was put with, or that
// MQPUT built from the putter's handle).
PropertyDelivery DeliveryOf(const MQGMO& gmo, MQLONG gmo_version, int32_t propctl) {
  MQLONG o = gmo.Options;
  if (o & MQGMO_NO_PROPERTIES) return PropertyDelivery::kNone;
  if (o & MQGMO_PROPERTIES_FORCE_MQRFH2) return PropertyDelivery::kInMessage;
  if (o & MQGMO_PROPERTIES_COMPATIBILITY) return PropertyDelivery::kCompatibility;
  bool handle = gmo_version >= MQGMO_VERSION_4 && gmo.MsgHandle != MQHM_NONE;
  if (o & MQGMO_PROPERTIES_IN_HANDLE) return PropertyDelivery::kInHandle;
  if (propctl == MQPROP_FORCE_MQRFH2) return PropertyDelivery::kInMessage;
  if (handle) return PropertyDelivery::kInHandle;
  switch (propctl) {
    case MQPROP_NONE: return PropertyDelivery::kNone;
    case MQPROP_ALL:
    case MQPROP_V6COMPAT: return PropertyDelivery::kInMessage;
    default: return PropertyDelivery::kCompatibility;
  }
}

// Delivers the properties of `msg` as `delivery` says; those for the handle go to `*props`.
void DeliverProperties(PropertyDelivery delivery, StoredMessage* msg,
                       std::vector<Property>* props) {
  props->clear();
  if (memcmp(msg->md.Format, MQFMT_RF_HEADER_2, MQ_FORMAT_LENGTH) != 0) return;
  switch (delivery) {
    case PropertyDelivery::kInMessage: return;
    case PropertyDelivery::kInHandle: return TakeProperties(&msg->md, &msg->data, props);
    case PropertyDelivery::kNone: return TakeProperties(&msg->md, &msg->data, nullptr);
    case PropertyDelivery::kCompatibility: return DropPropertiesUnlessCompatible(&msg->md, &msg->data);
  }
}

struct GetRequest {
  ObjectHandle* handle;
  MQMD given;            // the getter's descriptor (ids to match, CCSID and encoding wanted)
  MQLONG md_version;
  MQGMO gmo;
  MQLONG gmo_version;
  MQLONG buffer_length;
  void* buffer;
};

struct GetResult {
  MQMD md;
  std::vector<Property> props;  // for the message handle
  MQLONG data_length = 0;
  MQLONG cc = MQCC_FAILED;
};

// Converts message text for MQGMO_CONVERT; returns the warning reason (0 when none).
MQLONG ConvertForGetter(const GetRequest& req, MQLONG qmgr_ccsid, StoredMessage* msg) {
  MQLONG wanted = req.given.CodedCharSetId > 0 ? req.given.CodedCharSetId : qmgr_ccsid;
  MQLONG have = msg->md.CodedCharSetId > 0 ? msg->md.CodedCharSetId : qmgr_ccsid;
  if (have == wanted) return MQRC_NONE;
  if (memcmp(msg->md.Format, MQFMT_STRING, MQ_FORMAT_LENGTH) != 0) return MQRC_FORMAT_ERROR;
  std::string converted;
  if (!ConvertText(msg->data, have, wanted, &converted)) return MQRC_NOT_CONVERTED;
  msg->data = std::move(converted);
  msg->md.CodedCharSetId = wanted;
  msg->md.Encoding = req.given.Encoding;
  return MQRC_NONE;
}

// What a get selects, from its options and the handle's browse cursor.
MQLONG Selection(const GetRequest& req, MessageMatch* match) {
  const ObjectHandle* h = req.handle;
  MQLONG o = req.gmo.Options;
  *match = BuildMatch(req.given, req.md_version, req.gmo, req.gmo_version);
  if (o & (MQGMO_BROWSE_MSG_UNDER_CURSOR | MQGMO_MSG_UNDER_CURSOR)) {
    if (!h->cursor_valid) return MQRC_NO_MSG_UNDER_CURSOR;
    *match = MessageMatch();
    match->exact_seq = h->cursor_seq;
  } else if ((o & MQGMO_BROWSE_NEXT) && h->cursor_valid) {
    match->after_seq = h->cursor_seq;
  }
  return MQRC_NONE;
}

// Whether a message the get selects may be there, in a read transaction (no write lock): a
// waiting getter looks before it attempts. True also when it cannot tell.
bool Probe(Call* call, const GetRequest& req) {
  Database* db = call->db();
  Transaction txn(db);
  MessageMatch match;
  if (!txn.Begin(false).ok() || !RefreshDefinitions(call->conn(), req.handle).ok() ||
      Selection(req, &match) != MQRC_NONE) {
    return true;
  }
  StoredMessage msg;
  Status s;
  return FindMessage(db, req.handle->res.base, match, &msg, &s) || !s.ok();
}

// Attempt's answer to a waiting getter whose look a commit overtook (WaitQueues::LookIsCurrent).
constexpr MQLONG kLookAgain = -1;

// One attempt. Returns the reason; 2033 when no message matched. A waiting getter passes its
// place in `waits` (else -1).
MQLONG Attempt(Call* call, const GetRequest& req, GetResult* out, WaitQueues* waits = nullptr,
               int place = -1) {
  ObjectHandle* h = req.handle;
  MQLONG o = req.gmo.Options;
  bool browse = o & (MQGMO_BROWSE_FIRST | MQGMO_BROWSE_NEXT | MQGMO_BROWSE_MSG_UNDER_CURSOR);
  MessageMatch match;
  if (MQLONG reason = Selection(req, &match); reason != MQRC_NONE) return reason;
  Database* db = call->db();
  bool durable = !browse && h->last_got_persistent;
  Status s;
  for (int attempt = 0; attempt < 2; attempt++) {
    if (!(s = db->SetSynchronousFull(durable)).ok()) return s.reason();
    Transaction txn(db);
    if (!(s = txn.Begin(!browse)).ok()) return s.reason();
    // Holding the write lock: a commit older getters have not looked at yet is theirs first.
    if (!browse && waits && !waits->LookIsCurrent(place)) return kLookAgain;
    if (!(s = RefreshDefinitions(call->conn(), h)).ok()) return s.reason();
    if (!h->res.base.def.get_enabled || (h->res.has_alias && !h->res.object.def.get_enabled)) {
      return MQRC_GET_INHIBITED;
    }
    bool discarded = false;
    if (!browse && !(s = DiscardExpired(db, call->conn()->qmgr, h->res.base, &discarded)).ok()) {
      return s.reason();
    }
    StoredMessage msg;
    if (!FindMessage(db, h->res.base, match, &msg, &s)) {
      if (!s.ok()) return s.reason();
      // The expired messages stay discarded (and their reports sent) though nothing was got.
      if (discarded && !(s = txn.Commit()).ok()) return s.reason();
      if (match.exact_seq) return MQRC_NO_MSG_UNDER_CURSOR;
      return MQRC_NO_MSG_AVAILABLE;
    }
    bool syncpoint = (o & MQGMO_SYNCPOINT) || ((o & MQGMO_SYNCPOINT_IF_PERSISTENT) && msg.persistent);
    if (!browse) h->last_got_persistent = msg.persistent;
    if (!browse && !syncpoint && msg.persistent && !durable) {
      durable = true;  // remove a persistent message durably: take it again with FULL sync
      continue;
    }
    std::optional<StoredMessage> as_stored;  // for a confirm-on-delivery report
    if (!browse && WantsRetrievalReport(msg.md.Report)) as_stored = msg;
    DeliverProperties(DeliveryOf(req.gmo, req.gmo_version, h->res.object.def.propctl), &msg,
                      &out->props);
    MQLONG warning = MQRC_NONE;
    if (o & MQGMO_CONVERT) {
      warning = ConvertForGetter(req, call->conn()->qmgr.ccsid, &msg);
    }
    MQLONG length = static_cast<MQLONG>(msg.data.size());
    bool truncated = length > req.buffer_length;
    bool take = !truncated || (o & MQGMO_ACCEPT_TRUNCATED_MSG);
    if (!browse && take) {
      s = syncpoint ? MarkGot(db, msg.seq, call->conn()->id) : DeleteMessage(db, msg.seq);
      if (s.ok() && as_stored) {
        s = OnRetrieval(db, call->conn()->qmgr, *as_stored, syncpoint ? call->conn()->id : 0);
      }
      if (!s.ok()) return s.reason();
    }
    if (!(s = txn.Commit()).ok()) return s.reason();
    if (browse && take) {
      h->cursor_valid = true;
      h->cursor_seq = msg.seq;
    }
    if (!browse && take && (h->options & MQOO_SAVE_ALL_CONTEXT)) {
      h->has_saved_context = true;
      h->saved_context = msg.md;
    }
    size_t copy = std::min(msg.data.size(), static_cast<size_t>(req.buffer_length));
    if (copy) memcpy(req.buffer, msg.data.data(), copy);
    out->md = msg.md;
    out->data_length = length;
    if (truncated) {
      warning = take ? MQRC_TRUNCATED_MSG_ACCEPTED : MQRC_TRUNCATED_MSG_FAILED;
    }
    out->cc = warning ? MQCC_WARNING : MQCC_OK;
    return warning;
  }
  return MQRC_UNEXPECTED_ERROR;
}

int64_t Deadline(const GetRequest& req) {
  return NowNs() +
         (req.gmo.WaitInterval < 0 ? 0 : static_cast<int64_t>(req.gmo.WaitInterval) * 1000000);
}

// A waiting get where the store has no shared wait queues: polls data_version.
MQLONG PollingGet(Call* call, const GetRequest& req, GetResult* out) {
  int64_t deadline = Deadline(req);
  bool unlimited = req.gmo.WaitInterval == MQWI_UNLIMITED;
  Database* db = call->db();
  int64_t next_recovery = NowNs() + kRecoverNs;
  for (;;) {
    int64_t version = db->DataVersion();
    MQLONG reason = Attempt(call, req, out);
    if (reason != MQRC_NO_MSG_AVAILABLE) return reason;
    for (;;) {
      int64_t now = NowNs();
      int64_t left = deadline - now;
      if (!unlimited && left <= 0) return MQRC_NO_MSG_AVAILABLE;
      if (now >= next_recovery) {
        // What this connection changes does not move its own data_version: try again after it.
        next_recovery = now + kRecoverNs;
        RecoverDeadConnections(db);
        break;
      }
      SleepNs(unlimited ? kPollNs : std::min(kPollNs, left));
      if (db->DataVersion() != version) break;
    }
  }
}

// A waiting get registers on its queue in the shared wait queues (kqm/store/wait_queues.h) and
// sleeps until a commit signals it. Getters are served in the order in which they began to wait:
// a getter looks only once the older ones have looked since the latest commit, one that found
// nothing passes the signal on, and one that got a message signals the next (there may be more).
// At kRecoverNs it also looks without a signal, and backs out the work of processes that died.
MQLONG Get(Call* call, const GetRequest& req, GetResult* out) {
  if (!(req.gmo.Options & MQGMO_WAIT)) return Attempt(call, req, out);
  Database* db = call->db();
  WaitQueues* waits = db->wait_queues();
  int64_t queue = req.handle->res.base.id;
  int place = waits ? waits->RegisterGetter(queue) : -1;
  if (place < 0) return PollingGet(call, req, out);
  struct Unregister {
    WaitQueues* waits;
    int place;
    ~Unregister() { waits->UnregisterGetter(place); }
  } unregister{waits, place};
  int64_t deadline = Deadline(req);
  bool unlimited = req.gmo.WaitInterval == MQWI_UNLIMITED;
  int64_t next_recovery = NowNs() + kRecoverNs;
  bool first = true;
  for (;;) {
    // Older getters look first; each passes the signal on when it found nothing for it.
    if (waits->BeginLook(place)) {
      if (first || Probe(call, req)) {
        MQLONG reason = Attempt(call, req, out, waits, place);
        if (reason == kLookAgain) continue;
        if (reason != MQRC_NO_MSG_AVAILABLE) {
          if (out->cc != MQCC_FAILED) waits->SignalGetters(queue, place);
          return reason;
        }
      }
      waits->LookedInVain(place);
    }
    first = false;
    int64_t now = NowNs();
    int64_t left = deadline - now;
    if (!unlimited && left <= 0) return MQRC_NO_MSG_AVAILABLE;
    if (now >= next_recovery) {
      next_recovery = now + kRecoverNs;
      RecoverDeadConnections(db);
    }
    int64_t nap = std::min(kRecoverNs, next_recovery - now);
    waits->WaitForSignal(place, unlimited ? nap : std::min(nap, left));
  }
}

void FillGmoOutputs(const ObjectHandle& h, const MQMD& md, MQLONG returned, MQGMO* gmo) {
  SetField(gmo->ResolvedQName, h.res.base.def.name);
  gmo->ReturnedLength = returned;
  gmo->GroupStatus = (md.MsgFlags & MQMF_LAST_MSG_IN_GROUP) ? MQGS_LAST_MSG_IN_GROUP
                     : (md.MsgFlags & MQMF_MSG_IN_GROUP)    ? MQGS_MSG_IN_GROUP
                                                            : MQGS_NOT_IN_GROUP;
  gmo->SegmentStatus = (md.MsgFlags & MQMF_LAST_SEGMENT) ? MQSS_LAST_SEGMENT
                       : (md.MsgFlags & MQMF_SEGMENT)    ? MQSS_SEGMENT
                                                         : MQSS_NOT_A_SEGMENT;
  gmo->Segmentation = (md.MsgFlags & MQMF_SEGMENTATION_ALLOWED) ? MQSEG_ALLOWED : MQSEG_INHIBITED;
}

}  // namespace
}  // namespace kqm

using namespace kqm;

extern "C" void MQGET(MQHCONN Hconn, MQHOBJ Hobj, PMQVOID pMsgDesc, PMQVOID pGetMsgOpts,
                      MQLONG BufferLength, PMQVOID pBuffer, PMQLONG pDataLength, PMQLONG pCompCode,
                      PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    Call call;
    GetRequest req;
    MQLONG reason = call.BeginOn(Hconn, Hobj, &req.handle);
    if (reason != MQRC_NONE) return SetReason(pCompCode, pReason, reason);
    if ((reason = ReadMd(pMsgDesc, &req.given, &req.md_version)) != MQRC_NONE ||
        (reason = ReadGmo(pGetMsgOpts, &req.gmo, &req.gmo_version)) != MQRC_NONE) {
      return SetReason(pCompCode, pReason, reason);
    }
    if (BufferLength < 0) return SetReason(pCompCode, pReason, MQRC_BUFFER_LENGTH_ERROR);
    if (BufferLength > 0 && !pBuffer) return SetReason(pCompCode, pReason, MQRC_BUFFER_ERROR);
    if (!pDataLength) return SetReason(pCompCode, pReason, MQRC_DATA_LENGTH_ERROR);
    if ((reason = CheckGmo(req.gmo, req.gmo_version)) != MQRC_NONE) {
      return SetReason(pCompCode, pReason, reason);
    }
    MQLONG o = req.gmo.Options;
    ObjectHandle* h = req.handle;
    if (h->kind == HandleKind::kQmgr) return SetReason(pCompCode, pReason, MQRC_NOT_OPEN_FOR_INPUT);
    bool browse = o & (MQGMO_BROWSE_FIRST | MQGMO_BROWSE_NEXT | MQGMO_BROWSE_MSG_UNDER_CURSOR);
    if (browse && !(h->options & MQOO_BROWSE)) {
      return SetReason(pCompCode, pReason, MQRC_NOT_OPEN_FOR_BROWSE);
    }
    if (!browse && !(h->options & (MQOO_INPUT_AS_Q_DEF | MQOO_INPUT_SHARED | MQOO_INPUT_EXCLUSIVE))) {
      return SetReason(pCompCode, pReason, MQRC_NOT_OPEN_FOR_INPUT);
    }
    MQHMSG hmsg = req.gmo_version >= MQGMO_VERSION_4 ? req.gmo.MsgHandle : MQHM_NONE;
    if (hmsg != MQHM_NONE) {
      reason = UseMessageHandle(hmsg, Hconn, [](MessageHandle*) { return MQRC_NONE; });
      if (reason != MQRC_NONE) return SetReason(pCompCode, pReason, MQRC_HMSG_ERROR);
    }
    req.buffer_length = BufferLength;
    req.buffer = pBuffer;
    GetResult result;
    reason = Get(&call, req, &result);
    if (hmsg != MQHM_NONE && result.cc != MQCC_FAILED) {
      UseMessageHandle(hmsg, Hconn, [&](MessageHandle* m) {
        m->Reset(std::move(result.props));
        return MQRC_NONE;
      });
    }
    if (result.cc != MQCC_FAILED || reason == MQRC_TRUNCATED_MSG_FAILED) {
      MQMD out = result.md;
      BlankPadNames(&out);
      WriteMd(pMsgDesc, out, req.md_version);
      FillGmoOutputs(*h, out, std::min(result.data_length, BufferLength), &req.gmo);
      WriteGmoOutputs(pGetMsgOpts, req.gmo, req.gmo_version);
      *pDataLength = result.data_length;
    }
    SetCodes(pCompCode, pReason, result.cc, reason);
  });
}
