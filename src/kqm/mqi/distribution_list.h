// Distribution lists: MQOPEN with MQOD RecsPresent > 0 opens every queue its MQOR records name,
// and a put to the list handle puts the message on each of them.
//
// Each queue is opened (and put to) as if on its own, with its own handle held by the list handle.
// The call's codes are those of the queues when they all agree; when they differ the call returns
// MQRC_MULTIPLE_REASONS (CC 1 when at least one queue succeeded, else 2) and, when the caller gave
// MQRR response records, one record per queue in the order of the MQOR records. The counts of
// queues reached (KnownDestCount local, UnknownDestCount remote, InvalidDestCount failed) go to
// the MQOD on open and to the MQPMO on put. MQPMR put-message records give each queue its own
// MsgId, CorrelId, GroupId, Feedback or AccountingToken (MQPMO PutMsgRecFields says which) and
// receive the identifiers that the put gave it; the caller's MQMD keeps its MsgId.
// Tests: mqi/distribution_list_test.cc, tests/mqi_apps (distlist.c).
#ifndef KQM_MQI_DISTRIBUTION_LIST_H_
#define KQM_MQI_DISTRIBUTION_LIST_H_

#include <cmqc.h>

#include <string_view>
#include <vector>

#include "kqm/mqi/call.h"

namespace kqm {

/// What an operation on a distribution list did to each queue, and overall.
struct ListOutcome {
  MQLONG cc = MQCC_OK, reason = MQRC_NONE;
  MQLONG known = 0, unknown = 0, invalid = 0;
  std::vector<MQRR> records;  // one per queue
};

/// Whether `od` (read from the caller, `version`) asks for a distribution list.
inline bool IsListOpen(const MQOD& od, MQLONG version) {
  return version >= MQOD_VERSION_2 && od.RecsPresent != 0;
}

/// Opens the distribution list that the caller's MQOD `caller_od` (read into `od`) describes.
/// On success (every queue or some) `*hobj` is the list handle. Returns the call's reason; the
/// outcome holds the rest, written back by WriteOpenOutcome.
MQLONG OpenList(Call* call, const void* caller_od, const MQOD& od, MQLONG options, MQHOBJ* hobj,
                ListOutcome* out);

/// Writes the counts and (for MQRC_MULTIPLE_REASONS) the response records to the caller's MQOD.
void WriteOpenOutcome(void* caller_od, const MQOD& od, const ListOutcome& out);

/// Puts one message on every queue of list handle `list`; the caller's MQPMO `caller_pmo`
/// (read into `*pmo`) holds the records. Returns the call's reason and fills `*out`; `*md` and
/// `*pmo` hold the outputs and the put-message records are written.
MQLONG PutList(Call* call, ObjectHandle* list, MQMD* md, MQLONG md_version, MQPMO* pmo,
               void* caller_pmo, std::string_view data, ListOutcome* out);

/// Writes the counts and (for MQRC_MULTIPLE_REASONS) the response records to the caller's MQPMO.
void WritePutOutcome(void* caller_pmo, const MQPMO& pmo, const ListOutcome& out);

/// Closes every queue of list handle `hobj`, then the list.
MQLONG CloseList(Call* call, MQHOBJ hobj, MQLONG options);

}  // namespace kqm

#endif  // KQM_MQI_DISTRIBUTION_LIST_H_
