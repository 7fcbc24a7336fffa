// MQINQ: integer and character attributes of a queue or of the queue manager.
//
// A selector that the object's type has no value for (for example MQIA_CURRENT_Q_DEPTH of an
// alias) gives CC 1 and MQRC_SELECTOR_NOT_FOR_TYPE with -1 or asterisks in its place; a selector
// the object does not know at all gives 2067. Tests: mqi/mqinq_test.cc.
#include <cstring>
#include <optional>

#include "kqm/mqi/call.h"
#include "kqm/mqi/structs.h"
#include "kqm/store/database.h"
#include "kqm/store/message_context.h"
#include "kqm/store/messages.h"
#include "kqm/trigger/process_def.h"

namespace kqm {
namespace {

// The limit is inclusive: 256 selectors are accepted and 257 give MQRC_SELECTOR_COUNT_ERROR.
constexpr MQLONG kMaxSelectors = 256;
constexpr MQLONG kNotApplicable = -1;
constexpr MQLONG kCommandLevel = 900;
constexpr MQLONG kMaxUncommittedMsgs = 10000;
constexpr MQLONG kMqcaQMgrDesc = 2014;
constexpr MQLONG kMqcaDefXmitQName = 2025;
// The attributes of a process definition.
constexpr MQLONG kMqiaApplType = 1;
constexpr MQLONG kMqcaApplId = 2001;
constexpr MQLONG kMqcaEnvData = 2007;
constexpr MQLONG kMqcaProcessDesc = 2011;
constexpr MQLONG kMqcaUserData = 2021;

// The two ranges don't overlap and decide which output array a selector fills. Being in range
// isn't enough: the object must also know the selector.
bool IsIntSelector(MQLONG s) { return s >= 1 && s <= 2000; }
bool IsCharSelector(MQLONG s) { return s >= 2001 && s <= 4000; }

// Length of each character attribute.
std::optional<size_t> CharLength(MQLONG s) {
  switch (s) {
    case MQCA_Q_MGR_NAME:
    case MQCA_Q_NAME:
    case MQCA_BASE_Q_NAME:
    case MQCA_REMOTE_Q_NAME:
    case MQCA_REMOTE_Q_MGR_NAME:
    case MQCA_XMIT_Q_NAME:
    case MQCA_DEAD_LETTER_Q_NAME:
    case MQCA_COMMAND_INPUT_Q_NAME:
    case kMqcaDefXmitQName:
      return 48;
    case MQCA_Q_DESC:
    case kMqcaQMgrDesc:
    case kMqcaProcessDesc:
      return 64;
    case kMqcaApplId:
      return MQ_PROCESS_APPL_ID_LENGTH;
    case kMqcaEnvData:
    case kMqcaUserData:
      return MQ_PROCESS_ENV_DATA_LENGTH;
    case MQCA_CREATION_DATE:
      return 12;
    case MQCA_CREATION_TIME:
      return 8;
    case MQCA_INITIATION_Q_NAME:
    case MQCA_PROCESS_NAME:
      return MQ_Q_NAME_LENGTH;
    case MQCA_TRIGGER_DATA:
      return MQ_TRIGGER_DATA_LENGTH;
    default:
      return std::nullopt;
  }
}

// Value of an attribute: known (has a value), not for this type, or unknown selector.
enum class Answer { kValue, kNotForType, kUnknown };

// Answers one selector at a time from data that Inquire has loaded beforehand; it reads nothing
// from the store itself. Process and queue manager handles have their own selector lists, and
// other handles are answered from the queue definition. The handle and the queue manager
// attributes are held by reference, so both must outlive it.
struct Inquirer {
  const ObjectHandle& h;
  const QmgrAttrs& qmgr;
  // Filled only for local queues. For others it keeps its initial state, and Int returns
  // kNotForType before reading it.
  QueueStatus status;
  ProcessDef process;  // of a process handle

  // Writes `*v` only when it returns kValue; for the other answers the caller's value stays as it
  // was.
  Answer Int(MQLONG sel, MQLONG* v) const {
    if (h.kind == HandleKind::kProcess) {
      if (sel != kMqiaApplType) return Answer::kUnknown;
      *v = process.appltype;
      return Answer::kValue;
    }
    if (h.kind == HandleKind::kQmgr) {
      switch (sel) {
        case MQIA_CODED_CHAR_SET_ID: *v = qmgr.ccsid; return Answer::kValue;
        case MQIA_MAX_MSG_LENGTH: *v = qmgr.maxmsgl; return Answer::kValue;
        case MQIA_PLATFORM: *v = MQPL_UNIX; return Answer::kValue;
        case MQIA_COMMAND_LEVEL: *v = kCommandLevel; return Answer::kValue;
        case MQIA_MAX_PRIORITY: *v = MQPRI_MAX; return Answer::kValue;
        case MQIA_SYNCPOINT: *v = MQSP_AVAILABLE; return Answer::kValue;
        case MQIA_MAX_UNCOMMITTED_MSGS: *v = kMaxUncommittedMsgs; return Answer::kValue;
        default: return Answer::kUnknown;
      }
    }
    // This is the definition of the object that was opened, so an alias reports its own settings
    // and not those of its target.
    const QueueDef& d = h.res.object.def;
    bool local = d.type == QueueType::kLocal;
    bool alias = d.type == QueueType::kAlias;
    switch (sel) {
      // The enum's number goes straight to the program, so renumbering QueueType would change what
      // callers read.
      case MQIA_Q_TYPE: *v = static_cast<MQLONG>(d.type); return Answer::kValue;
      // A queue has no character set of its own here and reports that of the queue manager.
      case MQIA_CODED_CHAR_SET_ID: *v = qmgr.ccsid; return Answer::kValue;
      case MQIA_DEF_PERSISTENCE: *v = d.defpsist; return Answer::kValue;
      case MQIA_DEF_PRIORITY: *v = d.defprty; return Answer::kValue;
      case MQIA_INHIBIT_PUT:
        *v = d.put_enabled ? MQQA_PUT_ALLOWED : MQQA_PUT_INHIBITED;
        return Answer::kValue;
      case MQIA_INHIBIT_GET:
        // Only local queues and aliases can be read from, so other types have no get setting to
        // report.
        if (!local && !alias) return Answer::kNotForType;
        *v = d.get_enabled ? MQQA_GET_ALLOWED : MQQA_GET_INHIBITED;
        return Answer::kValue;
      case MQIA_PROPERTY_CONTROL:
        if (!local && !alias) return Answer::kNotForType;
        *v = d.propctl;
        return Answer::kValue;
      case MQIA_TRIGGER_CONTROL:
      case MQIA_TRIGGER_TYPE:
      case MQIA_TRIGGER_DEPTH:
      case MQIA_TRIGGER_MSG_PRIORITY:
        // The last arm of the chain below has no test of its own, so a selector added to these
        // labels also needs an arm, or it would report the trigger priority.
        if (!local) return Answer::kNotForType;
        *v = sel == MQIA_TRIGGER_CONTROL ? (d.trigger ? MQTC_ON : MQTC_OFF)
             : sel == MQIA_TRIGGER_TYPE  ? d.trigtype
             : sel == MQIA_TRIGGER_DEPTH ? d.trigdpth
                                         : d.trigmpri;
        return Answer::kValue;
      case MQIA_CURRENT_Q_DEPTH:
      case MQIA_OPEN_INPUT_COUNT:
      case MQIA_OPEN_OUTPUT_COUNT:
      case MQIA_MAX_Q_DEPTH:
      case MQIA_MAX_MSG_LENGTH:
      case MQIA_USAGE:
      case MQIA_DEFINITION_TYPE:
        // An alias gets kNotForType even for its depth: the question is not passed on to the
        // target queue. As above, the final arm catches whatever the earlier ones don't name.
        if (!local) return Answer::kNotForType;
        *v = sel == MQIA_CURRENT_Q_DEPTH     ? status.curdepth
             : sel == MQIA_OPEN_INPUT_COUNT  ? status.ipprocs
             : sel == MQIA_OPEN_OUTPUT_COUNT ? status.opprocs
             : sel == MQIA_MAX_Q_DEPTH       ? d.maxdepth
             : sel == MQIA_MAX_MSG_LENGTH    ? d.maxmsgl
             : sel == MQIA_USAGE             ? d.usage
                                             : d.deftype;
        return Answer::kValue;
      default:
        return Answer::kUnknown;
    }
  }

  // The character counterpart of Int, with the same split by handle kind. Each selector handled
  // here also needs a length in CharLength.
  Answer Char(MQLONG sel, std::string* v) const {
    if (h.kind == HandleKind::kProcess) {
      switch (sel) {
        case MQCA_PROCESS_NAME: *v = process.name; return Answer::kValue;
        case kMqcaProcessDesc: *v = process.descr; return Answer::kValue;
        case kMqcaApplId: *v = process.applicid; return Answer::kValue;
        case kMqcaEnvData: *v = process.envrdata; return Answer::kValue;
        case kMqcaUserData: *v = process.userdata; return Answer::kValue;
        default: return Answer::kUnknown;
      }
    }
    if (h.kind == HandleKind::kQmgr) {
      switch (sel) {
        case MQCA_Q_MGR_NAME: *v = qmgr.name; return Answer::kValue;
        case MQCA_DEAD_LETTER_Q_NAME: *v = qmgr.deadq; return Answer::kValue;
        case MQCA_COMMAND_INPUT_Q_NAME: *v = kCommandQueueName; return Answer::kValue;
        case kMqcaQMgrDesc: *v = qmgr.descr; return Answer::kValue;
        case kMqcaDefXmitQName: *v = qmgr.defxmitq; return Answer::kValue;
        case MQCA_CREATION_DATE: *v = qmgr.crdate; return Answer::kValue;
        case MQCA_CREATION_TIME: *v = qmgr.crtime; return Answer::kValue;
        default: return Answer::kUnknown;
      }
    }
    const QueueDef& d = h.res.object.def;
    switch (sel) {
      case MQCA_Q_NAME: *v = d.name; return Answer::kValue;
      case MQCA_Q_DESC: *v = d.descr; return Answer::kValue;
      case MQCA_BASE_Q_NAME:
        // The base queue name is the alias's target, so a local queue answers kNotForType and not
        // its own name.
        if (d.type != QueueType::kAlias) return Answer::kNotForType;
        *v = d.target;
        return Answer::kValue;
      case MQCA_INITIATION_Q_NAME:
      case MQCA_PROCESS_NAME:
      case MQCA_TRIGGER_DATA:
        if (d.type != QueueType::kLocal) return Answer::kNotForType;
        *v = sel == MQCA_INITIATION_Q_NAME ? d.initq : sel == MQCA_PROCESS_NAME ? d.process : d.trigdata;
        return Answer::kValue;
      case MQCA_REMOTE_Q_NAME:
      case MQCA_REMOTE_Q_MGR_NAME:
      case MQCA_XMIT_Q_NAME:
        if (d.type != QueueType::kRemote) return Answer::kNotForType;
        *v = sel == MQCA_REMOTE_Q_NAME ? d.rname : sel == MQCA_REMOTE_Q_MGR_NAME ? d.rqmname : d.xmitq;
        return Answer::kValue;
      default:
        return Answer::kUnknown;
    }
  }
};

// Checks the arguments, loads the attributes, then goes over the selectors twice: first to
// validate them and add up the space needed, then to fill the arrays. `*cc` starts as failed and
// changes only at the end, so each early return is a failure with its reason.
MQLONG Inquire(Call* call, ObjectHandle* h, MQLONG count, const MQLONG* selectors,
               MQLONG int_count, MQLONG* ints, MQLONG char_length, MQCHAR* chars, MQLONG* cc) {
  *cc = MQCC_FAILED;
  if (!(h->options & MQOO_INQUIRE)) return MQRC_NOT_OPEN_FOR_INQUIRE;
  if (count < 0 || count > kMaxSelectors) return MQRC_SELECTOR_COUNT_ERROR;
  // A null array is accepted when its count is zero. The same holds for both output arrays, so a
  // caller that wants only integers can pass a null character buffer with length 0.
  if (count > 0 && !selectors) return MQRC_SELECTOR_ERROR;
  if (int_count < 0) return MQRC_INT_ATTR_COUNT_ERROR;
  if (int_count > 0 && !ints) return MQRC_INT_ATTRS_ARRAY_ERROR;
  if (char_length < 0) return MQRC_CHAR_ATTR_LENGTH_ERROR;
  if (char_length > 0 && !chars) return MQRC_CHAR_ATTRS_ERROR;
  Database* db = call->db();
  QmgrAttrs qmgr;
  // Needed for queue handles as well, since they report the queue manager's CCSID.
  Status s = call->store()->GetQmgr(&qmgr);
  if (!s.ok()) return s.reason();
  // Built before the handle is refreshed below, which works because it refers to the handle and
  // does not copy it: the selectors see the refreshed definition.
  Inquirer inq{*h, qmgr, QueueStatus(), ProcessDef()};
  if (h->kind == HandleKind::kProcess) {
    // A false result with `s` still ok means the process wasn't found; otherwise `s` holds the
    // store's error.
    if (!ReadProcess(db, h->name, &inq.process, &s)) {
      return s.ok() ? MQRC_UNKNOWN_OBJECT_NAME : s.reason();  // deleted since the open
    }
  } else if (h->kind != HandleKind::kQmgr) {
    if (h->res.remote || h->res.object.def.type != QueueType::kLocal) {
      // Definitions other than local queues answer from their own row.
      if (h->res.object.id && !(s = RefreshResolution(db, &h->res)).ok()) return s.reason();
    } else {
      // The definition is refreshed before the status is read, because the status is looked up by
      // the name in the resolution.
      if (!(s = RefreshResolution(db, &h->res)).ok()) return s.reason();
      if (!(s = call->store()->GetQueueStatus(h->res.base.def.name, &inq.status)).ok()) {
        return s.reason();
      }
    }
  }
  // Check every selector first, as no attribute is returned for a bad one.
  MQLONG ints_needed = 0, chars_needed = 0;
  for (MQLONG i = 0; i < count; i++) {
    MQLONG sel = selectors[i];
    MQLONG iv;
    std::string cv;
    if (IsIntSelector(sel)) {
      // The value is thrown away; only the answer counts in this pass. kNotForType goes through
      // and is counted, as its filler takes up a slot too.
      if (inq.Int(sel, &iv) == Answer::kUnknown) return MQRC_SELECTOR_ERROR;
      ints_needed++;
    } else if (IsCharSelector(sel) && CharLength(sel)) {
      if (inq.Char(sel, &cv) == Answer::kUnknown) return MQRC_SELECTOR_ERROR;
      chars_needed += static_cast<MQLONG>(*CharLength(sel));
    } else {
      return MQRC_SELECTOR_ERROR;
    }
  }
  MQLONG warning = MQRC_NONE;
  MQLONG ints_done = 0, chars_done = 0;
  for (MQLONG i = 0; i < count; i++) {
    MQLONG sel = selectors[i];
    if (IsIntSelector(sel)) {
      // Goes on instead of leaving the loop, because character selectors may follow and have room
      // of their own.
      if (ints_done >= int_count) continue;
      MQLONG v = kNotApplicable;
      if (inq.Int(sel, &v) == Answer::kNotForType) {
        v = kNotApplicable;
        // Keeps the first warning; further selectors of this kind change nothing.
        if (!warning) warning = MQRC_SELECTOR_NOT_FOR_TYPE;
      }
      ints[ints_done++] = v;
    } else {
      // The first pass refused character selectors without a length, so there is one to read here.
      size_t len = *CharLength(sel);
      // Example: with room for 100, a queue name takes 48 and a 64-byte description would reach
      // 112, so it is left out and chars_done becomes 101. A second 48-byte name would have fitted
      // after the first, but is skipped too, so the caller never finds it where the description
      // belongs.
      if (chars_done + static_cast<MQLONG>(len) > char_length) {
        chars_done = char_length + 1;  // stop filling: later ones would not line up
        continue;
      }
      std::string v;
      if (inq.Char(sel, &v) == Answer::kNotForType) {
        // The asterisks cover the attribute's full length, so the fields after it keep their
        // offsets.
        v.assign(len, '*');
        if (!warning) warning = MQRC_SELECTOR_NOT_FOR_TYPE;
      }
      SetField(chars + chars_done, len, v);
      chars_done += static_cast<MQLONG>(len);
    }
  }
  // Lack of space replaces a not-for-type warning, and a short character buffer in turn replaces a
  // short integer array, as only one reason can be returned. What did fit has been filled in all
  // the same.
  if (ints_needed > int_count) warning = MQRC_INT_ATTR_COUNT_TOO_SMALL;
  if (chars_needed > char_length) warning = MQRC_CHAR_ATTRS_TOO_SHORT;
  *cc = warning ? MQCC_WARNING : MQCC_OK;
  return warning;
}

}  // namespace
}  // namespace kqm

using namespace kqm;

// Finds the object behind the handle and leaves the rest to Inquire. A bad connection or object
// handle is reported before the other arguments are looked at.
extern "C" void MQINQ(MQHCONN Hconn, MQHOBJ Hobj, MQLONG SelectorCount, PMQLONG pSelectors,
                      MQLONG IntAttrCount, PMQLONG pIntAttrs, MQLONG CharAttrLength,
                      PMQCHAR pCharAttrs, PMQLONG pCompCode, PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    Call call;
    ObjectHandle* h = nullptr;
    MQLONG reason = call.BeginOn(Hconn, Hobj, &h);
    if (reason != MQRC_NONE) return SetReason(pCompCode, pReason, reason);
    MQLONG cc = MQCC_FAILED;
    reason = Inquire(&call, h, SelectorCount, pSelectors, IntAttrCount, pIntAttrs, CharAttrLength,
                     pCharAttrs, &cc);
    // The completion code is passed separately because a reason other than MQRC_NONE may be a
    // warning here, with the attributes already filled in.
    SetCodes(pCompCode, pReason, cc, reason);
  });
}
