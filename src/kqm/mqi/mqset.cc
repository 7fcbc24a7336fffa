// MQSET: changes the inhibit attributes of a queue (MQIA_INHIBIT_GET, MQIA_INHIBIT_PUT) through an
// object handle opened with MQOO_SET.
//
// Every selector and value is checked before anything changes, so a call that fails changes
// nothing. The definition named at MQOPEN is the one changed (an alias's own GET and PUT, not its
// target's); the change is seen at once by every handle in every process. Trigger attributes are
// not kept by this queue manager: their selectors give 2067 like any other selector MQSET cannot
// change. Tests: tests/mqi_apps (set.c).
#include <vector>

#include "kqm/mqi/call.h"
#include "kqm/mqi/structs.h"
#include "kqm/store/database.h"

namespace kqm {
namespace {

constexpr MQLONG kMaxSelectors = 256;

struct Change {
  MQLONG selector;
  bool inhibited;
};

MQLONG CheckAndCollect(const ObjectHandle& h, MQLONG count, const MQLONG* selectors,
                       MQLONG int_count, const MQLONG* ints, MQLONG char_length,
                       std::vector<Change>* changes) {
  if (count < 0 || count > kMaxSelectors) return MQRC_SELECTOR_COUNT_ERROR;
  if (count > 0 && !selectors) return MQRC_SELECTOR_ERROR;
  if (int_count < 0) return MQRC_INT_ATTR_COUNT_ERROR;
  if (char_length < 0) return MQRC_CHAR_ATTR_LENGTH_ERROR;
  MQLONG needed = 0;
  for (MQLONG i = 0; i < count; i++) {
    MQLONG s = selectors[i];
    if (s != MQIA_INHIBIT_GET && s != MQIA_INHIBIT_PUT) return MQRC_SELECTOR_ERROR;
    for (MQLONG j = 0; j < i; j++) {
      if (selectors[j] == s) return MQRC_SELECTOR_ERROR;  // each attribute once
    }
    QueueType type = h.res.object.def.type;
    if (s == MQIA_INHIBIT_GET && type == QueueType::kRemote) return MQRC_SELECTOR_NOT_FOR_TYPE;
    needed++;
  }
  if (int_count < needed) return MQRC_INT_ATTR_COUNT_TOO_SMALL;
  if (needed > 0 && !ints) return MQRC_INT_ATTRS_ARRAY_ERROR;
  for (MQLONG i = 0; i < count; i++) {
    MQLONG v = ints[i];
    bool get = selectors[i] == MQIA_INHIBIT_GET;
    MQLONG allowed = get ? MQQA_GET_ALLOWED : MQQA_PUT_ALLOWED;
    MQLONG inhibited = get ? MQQA_GET_INHIBITED : MQQA_PUT_INHIBITED;
    if (v != allowed && v != inhibited) return MQRC_INHIBIT_VALUE_ERROR;
    changes->push_back({selectors[i], v == inhibited});
  }
  return MQRC_NONE;
}

MQLONG Apply(Call* call, ObjectHandle* h, const std::vector<Change>& changes) {
  if (changes.empty()) return MQRC_NONE;
  Database* db = call->db();
  Transaction txn(db);
  Status s = txn.Begin(true);
  if (!s.ok()) return s.reason();
  if (!(s = RefreshDefinitions(call->conn(), h)).ok()) return s.reason();
  QueueDef def = h->res.object.def;
  for (const Change& c : changes) {
    if (c.selector == MQIA_INHIBIT_GET) def.get_enabled = !c.inhibited;
    if (c.selector == MQIA_INHIBIT_PUT) def.put_enabled = !c.inhibited;
  }
  if (!(s = UpdateQueueRow(db, h->res.object.id, def)).ok()) return s.reason();
  if (!(s = txn.Commit()).ok()) return s.reason();
  return MQRC_NONE;
}

}  // namespace
}  // namespace kqm

using namespace kqm;

extern "C" void MQSET(MQHCONN Hconn, MQHOBJ Hobj, MQLONG SelectorCount, PMQLONG pSelectors,
                      MQLONG IntAttrCount, PMQLONG pIntAttrs, MQLONG CharAttrLength,
                      PMQCHAR pCharAttrs, PMQLONG pCompCode, PMQLONG pReason) {
  (void)pCharAttrs;  // no character attribute can be set
  Guarded(pCompCode, pReason, [&] {
    Call call;
    MQLONG reason = call.Begin(Hconn);
    if (reason != MQRC_NONE) return SetReason(pCompCode, pReason, reason);
    ObjectHandle* h = call.Object(Hobj);
    if (!h) return SetReason(pCompCode, pReason, MQRC_HOBJ_ERROR);
    if (!(h->options & MQOO_SET) || h->is_qmgr) {
      return SetReason(pCompCode, pReason, MQRC_NOT_OPEN_FOR_SET);
    }
    std::vector<Change> changes;
    reason = CheckAndCollect(*h, SelectorCount, pSelectors, IntAttrCount, pIntAttrs,
                             CharAttrLength, &changes);
    if (reason == MQRC_NONE) reason = Apply(&call, h, changes);
    SetReason(pCompCode, pReason, reason);
  });
}
