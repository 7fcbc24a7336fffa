// Distribution lists: opening, putting to and closing every queue of the list.
#include "kqm/mqi/distribution_list.h"

#include <cstddef>
#include <cstring>

#include "kqm/mqi/open_close.h"
#include "kqm/mqi/structs.h"
#include "kqm/store/message_context.h"

namespace kqm {
namespace {

// Turns one open, put or close on a distribution list into the same operation on each queue,
// through OpenObject, PutOnHandle and CloseObject. OpenList and PutList hand each queue's result
// to Add, which collects records and counts in a ListOutcome, and Finish reduces those to the
// call's own codes. The Write functions then copy the outcome into the caller's structure, so they
// run after the operation. Queues, records and results are paired by index, so a queue that failed
// to open keeps its place in the list.
constexpr MQLONG kNotForLists = MQOO_INPUT_AS_Q_DEF | MQOO_INPUT_SHARED | MQOO_INPUT_EXCLUSIVE |
                                MQOO_BROWSE | MQOO_INQUIRE | MQOO_SET | MQOO_SAVE_ALL_CONTEXT;
// PutList refuses a field bit outside this set, because RecordSize could not account for its bytes
// and every later record would be read from the wrong place.
constexpr MQLONG kAllRecordFields = MQPMRF_MSG_ID | MQPMRF_CORREL_ID | MQPMRF_GROUP_ID |
                                    MQPMRF_FEEDBACK | MQPMRF_ACCOUNTING_TOKEN;

// A caller's array of records: at `ptr`, or `offset` bytes from `base` (the structure that holds
// the two fields). Null when neither is given; `*both` when both are.
char* Records(const void* base, MQLONG offset, MQPTR ptr, bool* both) {
  *both = offset != 0 && ptr != nullptr;
  // The pointer wins when both are given; callers that must refuse that case look at `*both`.
  if (ptr) return static_cast<char*>(ptr);
  if (offset) return const_cast<char*>(static_cast<const char*>(base)) + offset;
  return nullptr;
}

// Called once per queue, in list order, so that records[i] stays the result of queue i. A failure
// counts as invalid even for a remote queue; a warning still counts as reached.
void Add(ListOutcome* out, MQLONG cc, MQLONG reason, bool remote) {
  out->records.push_back(MQRR{cc, reason});
  if (cc == MQCC_FAILED) {
    out->invalid++;
  } else if (remote) {
    out->unknown++;
  } else {
    out->known++;
  }
}

// The call's codes: those of every queue when they agree, else MQRC_MULTIPLE_REASONS.
void Finish(ListOutcome* out) {
  // Needs at least one record: front() on an empty vector is undefined.
  const MQRR& first = out->records.front();
  bool same = true, any_reached = false;
  for (const MQRR& r : out->records) {
    same = same && r.CompCode == first.CompCode && r.Reason == first.Reason;
    any_reached = any_reached || r.CompCode != MQCC_FAILED;
  }
  if (same) {
    out->cc = first.CompCode;
    out->reason = first.Reason;
  } else {
    // OK, 2085, OK gives a warning; 2085 and 2051 give a failure, since no queue was reached. Both
    // carry MQRC_MULTIPLE_REASONS.
    out->cc = any_reached ? MQCC_WARNING : MQCC_FAILED;
    out->reason = MQRC_MULTIPLE_REASONS;
  }
}

void WriteRecords(char* to, const ListOutcome& out) {
  // When the queues agree, the call's codes already say it all and the caller's array stays as it
  // was. Otherwise the array must have room for one MQRR per queue.
  if (!to || out.reason != MQRC_MULTIPLE_REASONS) return;
  memcpy(to, out.records.data(), out.records.size() * sizeof(MQRR));
}

void WriteCounts(char* structure, size_t known_at, const ListOutcome& out) {
  // The order matters: the three counts are adjacent in both MQOD and MQPMO, so one copy starting
  // at KnownDestCount fills them all.
  MQLONG counts[3] = {out.known, out.unknown, out.invalid};
  memcpy(structure + known_at, counts, sizeof counts);
}

// The size of one put-message record with the fields `fields` (the fields not named are left
// out of the record, as the MQPMR reference says).
size_t RecordSize(MQLONG fields) {
  // For example MQPMRF_CORREL_ID with MQPMRF_FEEDBACK gives 24 + 4 = 28 bytes, so record 2 starts
  // at byte 56.
  size_t n = 0;
  if (fields & MQPMRF_MSG_ID) n += sizeof(MQBYTE24);
  if (fields & MQPMRF_CORREL_ID) n += sizeof(MQBYTE24);
  if (fields & MQPMRF_GROUP_ID) n += sizeof(MQBYTE24);
  if (fields & MQPMRF_FEEDBACK) n += sizeof(MQLONG);
  if (fields & MQPMRF_ACCOUNTING_TOKEN) n += sizeof(MQBYTE32);
  return n;
}

// Copies the fields of put-message record `rec` into `md` (to_md) or the other way.
void ExchangeRecord(char* rec, MQLONG fields, MQMD* md, bool to_md) {
  // `rec` moves on only past fields that are present, so the calls below must keep the order of
  // the record layout and name the same fields as RecordSize.
  auto field = [&](void* f, size_t n) {
    if (to_md) {
      memcpy(f, rec, n);
    } else {
      memcpy(rec, f, n);
    }
    rec += n;
  };
  if (fields & MQPMRF_MSG_ID) field(md->MsgId, sizeof md->MsgId);
  if (fields & MQPMRF_CORREL_ID) field(md->CorrelId, sizeof md->CorrelId);
  if (fields & MQPMRF_GROUP_ID) field(md->GroupId, sizeof md->GroupId);
  if (fields & MQPMRF_FEEDBACK) field(&md->Feedback, sizeof md->Feedback);
  if (fields & MQPMRF_ACCOUNTING_TOKEN) field(md->AccountingToken, sizeof md->AccountingToken);
}

}  // namespace

MQLONG OpenList(Call* call, const void* caller_od, const MQOD& od, MQLONG options, MQHOBJ* hobj,
                ListOutcome* out) {
  // Early returns set only the reason; the failure code stands until Finish replaces it.
  out->cc = MQCC_FAILED;
  // IsListOpen accepts any nonzero count, so a negative one gets this far and is refused here.
  if (od.RecsPresent < 0 || od.ObjectType != MQOT_Q) return out->reason = MQRC_RECS_PRESENT_ERROR;
  bool both = false;
  const char* objects = Records(caller_od, od.ObjectRecOffset, od.ObjectRecPtr, &both);
  if (!objects || both) return out->reason = MQRC_OBJECT_RECORDS_ERROR;
  // Only `both` is wanted here: response records are optional, so finding none is no error.
  Records(caller_od, od.ResponseRecOffset, od.ResponseRecPtr, &both);
  if (both) return out->reason = MQRC_RESPONSE_RECORDS_ERROR;
  if (!(options & MQOO_OUTPUT) || (options & kNotForLists)) {
    return out->reason = MQRC_OPTION_NOT_VALID_FOR_TYPE;
  }
  auto list = std::make_unique<ObjectHandle>();
  list->options = options;
  list->kind = HandleKind::kList;
  for (MQLONG i = 0; i < od.RecsPresent; i++) {
    MQOR rec;
    memcpy(&rec, objects + static_cast<size_t>(i) * sizeof rec, sizeof rec);
    MQOD one = {MQOD_DEFAULT};
    one.Version = MQOD_VERSION_3;
    memcpy(one.ObjectName, rec.ObjectName, sizeof one.ObjectName);
    memcpy(one.ObjectQMgrName, rec.ObjectQMgrName, sizeof one.ObjectQMgrName);
    ListDestination d;
    d.reason = OpenObject(call, &one, options, &d.hobj);
    d.cc = d.reason == MQRC_NONE ? MQCC_OK : MQCC_FAILED;
    if (d.reason == MQRC_NONE) {
      d.remote = call->Object(d.hobj)->res.remote;
    } else {
      // Marks the queue so that PutList and CloseList pass over it, while its codes stay in the
      // entry for later puts to report.
      d.hobj = MQHO_UNUSABLE_HOBJ;
    }
    Add(out, d.cc, d.reason, d.remote);
    list->list.push_back(d);
  }
  Finish(out);
  // A failed outcome means that no queue was opened, so dropping the list here leaves no queue
  // handle behind.
  if (out->cc != MQCC_FAILED) {
    *hobj = AddObject(call->conn(), std::move(list));
  }
  return out->reason;
}

void WriteOpenOutcome(void* caller_od, const MQOD& od, const ListOutcome& out) {
  char* p = static_cast<char*>(caller_od);
  // No records means the arguments were refused before any queue was tried; the caller's counts
  // are left alone.
  if (out.records.empty()) return;
  WriteCounts(p, offsetof(MQOD, KnownDestCount), out);
  bool both = false;
  WriteRecords(Records(caller_od, od.ResponseRecOffset, od.ResponseRecPtr, &both), out);
}

MQLONG PutList(Call* call, ObjectHandle* list, MQMD* md, MQLONG md_version, MQPMO* pmo,
               void* caller_pmo, std::string_view data, ListOutcome* out) {
  out->cc = MQCC_FAILED;
  char* put_records = nullptr;
  MQLONG fields = 0;
  if (pmo->Version >= MQPMO_VERSION_2 && pmo->RecsPresent != 0) {
    // Record i belongs to queue i, so the counts must match, and queues that failed to open need a
    // record too.
    if (pmo->RecsPresent != static_cast<MQLONG>(list->list.size())) {
      return out->reason = MQRC_RECS_PRESENT_ERROR;
    }
    fields = pmo->PutMsgRecFields;
    if (fields & ~kAllRecordFields) return out->reason = MQRC_PMO_RECORD_FLAGS_ERROR;
    bool both = false;
    put_records = Records(caller_pmo, pmo->PutMsgRecOffset, pmo->PutMsgRecPtr, &both);
    if (both || (fields && !put_records)) return out->reason = MQRC_PUT_MSG_RECORDS_ERROR;
    Records(caller_pmo, pmo->ResponseRecOffset, pmo->ResponseRecPtr, &both);
    if (both) return out->reason = MQRC_RESPONSE_RECORDS_ERROR;
  }
  size_t record_size = RecordSize(fields);
  MQMD first;
  bool any = false;
  for (size_t i = 0; i < list->list.size(); i++) {
    const ListDestination& d = list->list[i];
    if (d.hobj == MQHO_UNUSABLE_HOBJ) {
      // The result of the open is reported again on each put, so the counts still add up to the
      // whole list.
      Add(out, d.cc, d.reason, d.remote);
      continue;
    }
    // Each put works on fresh copies, so that what one put fills in does not carry over to the
    // next queue.
    MQMD one = *md;
    MQPMO one_pmo = *pmo;
    char* rec = put_records && fields ? put_records + i * record_size : nullptr;
    if (rec) ExchangeRecord(rec, fields, &one, true);
    MQLONG cc = MQCC_FAILED;
    MQLONG reason = PutOnHandle(call, d.hobj, &one, md_version, &one_pmo, data, &cc);
    Add(out, cc, reason, d.remote);
    // The record of a failed put is not written back, and its descriptor cannot become the one
    // returned to the caller.
    if (cc == MQCC_FAILED) continue;
    if (rec) ExchangeRecord(rec, fields, &one, false);
    if (!any) first = one;
    any = true;
  }
  Finish(out);
  if (any) {
    // The descriptor returns what the puts filled in, but keeps the caller's MsgId: each queue
    // may have had its own (the put-message records return them).
    memcpy(first.MsgId, md->MsgId, sizeof first.MsgId);
    *md = first;
  }
  SetField(pmo->ResolvedQName, "");
  SetField(pmo->ResolvedQMgrName, "");
  return out->reason;
}

void WritePutOutcome(void* caller_pmo, const MQPMO& pmo, const ListOutcome& out) {
  if (out.records.empty()) return;
  WriteCounts(static_cast<char*>(caller_pmo), offsetof(MQPMO, KnownDestCount), out);
  // A version 1 MQPMO has the counts but no record fields, so their offsets must not be read.
  if (pmo.Version < MQPMO_VERSION_2 || pmo.RecsPresent == 0) return;
  bool both = false;
  WriteRecords(Records(caller_pmo, pmo.ResponseRecOffset, pmo.ResponseRecPtr, &both), out);
}

MQLONG CloseList(Call* call, MQHOBJ hobj, MQLONG options) {
  ObjectHandle* list = call->Object(hobj);
  if (!list) return MQRC_HOBJ_ERROR;
  if (options != MQCO_NONE) return MQRC_OPTION_NOT_VALID_FOR_TYPE;
  MQLONG reason = MQRC_NONE;
  for (const ListDestination& d : list->list) {
    if (d.hobj == MQHO_UNUSABLE_HOBJ) continue;
    MQLONG r = CloseObject(call, d.hobj, MQCO_NONE);
    // Keeps the first failure but goes on closing the remaining queues.
    if (reason == MQRC_NONE) reason = r;
  }
  // This destroys the list handle, so it has to follow the loop over its queues. It happens even
  // when a queue failed to close.
  call->conn()->objects.erase(hobj);
  return reason;
}

}  // namespace kqm
