// MQSET: changes the inhibit attributes of a queue (MQIA_INHIBIT_GET, MQIA_INHIBIT_PUT) and the
// trigger attributes of a local queue (MQIA_TRIGGER_CONTROL, _TYPE, _DEPTH, _MSG_PRIORITY,
// MQCA_TRIGGER_DATA) through an object handle opened with MQOO_SET.
//
// Every selector and value is checked before anything changes, so a call that fails changes
// nothing. The definition named at MQOPEN is the one changed (an alias's own GET and PUT, not its
// target's); the change is seen at once by every handle in every process. Setting trigger
// attributes over messages that meet the trigger conditions makes a trigger message
// (kqm/trigger/trigger_events.h). Tests: tests/mqi_apps (set.c), trigger/trigger_test.cc.
#include <string>
#include <vector>

#include "kqm/mqi/call.h"
#include "kqm/mqi/structs.h"
#include "kqm/store/database.h"
#include "kqm/store/message_context.h"
#include "kqm/trigger/trigger_events.h"

namespace kqm {
namespace {

constexpr MQLONG kMaxSelectors = 256;

struct Change {
  MQLONG selector;
  MQLONG value = 0;   // integer attributes
  std::string text;   // character attributes
};

bool IsTriggerSelector(MQLONG s) {
  return s == MQIA_TRIGGER_CONTROL || s == MQIA_TRIGGER_TYPE || s == MQIA_TRIGGER_DEPTH ||
         s == MQIA_TRIGGER_MSG_PRIORITY || s == MQCA_TRIGGER_DATA;
}

// The reason for a bad value of integer attribute `s`, or MQRC_NONE.
MQLONG CheckValue(MQLONG s, MQLONG v) {
  switch (s) {
    case MQIA_INHIBIT_GET:
      return v == MQQA_GET_ALLOWED || v == MQQA_GET_INHIBITED ? MQRC_NONE : MQRC_INHIBIT_VALUE_ERROR;
    case MQIA_INHIBIT_PUT:
      return v == MQQA_PUT_ALLOWED || v == MQQA_PUT_INHIBITED ? MQRC_NONE : MQRC_INHIBIT_VALUE_ERROR;
    case MQIA_TRIGGER_CONTROL:
      return v == MQTC_OFF || v == MQTC_ON ? MQRC_NONE : MQRC_TRIGGER_CONTROL_ERROR;
    case MQIA_TRIGGER_TYPE:
      return v >= MQTT_NONE && v <= MQTT_DEPTH ? MQRC_NONE : MQRC_TRIGGER_TYPE_ERROR;
    case MQIA_TRIGGER_DEPTH:
      return v >= 1 && v <= kMaxQueueDepthLimit ? MQRC_NONE : MQRC_TRIGGER_DEPTH_ERROR;
    case MQIA_TRIGGER_MSG_PRIORITY:
      return v >= 0 && v <= MQPRI_MAX ? MQRC_NONE : MQRC_TRIGGER_MSG_PRIORITY_ERR;
  }
  return MQRC_SELECTOR_ERROR;
}

MQLONG CheckAndCollect(const ObjectHandle& h, MQLONG count, const MQLONG* selectors,
                       MQLONG int_count, const MQLONG* ints, MQLONG char_length,
                       const MQCHAR* chars, std::vector<Change>* changes) {
  if (count < 0 || count > kMaxSelectors) return MQRC_SELECTOR_COUNT_ERROR;
  if (count > 0 && !selectors) return MQRC_SELECTOR_ERROR;
  if (int_count < 0) return MQRC_INT_ATTR_COUNT_ERROR;
  if (char_length < 0) return MQRC_CHAR_ATTR_LENGTH_ERROR;
  MQLONG ints_needed = 0, chars_needed = 0;
  QueueType type = h.res.object.def.type;
  for (MQLONG i = 0; i < count; i++) {
    MQLONG s = selectors[i];
    bool known = s == MQIA_INHIBIT_GET || s == MQIA_INHIBIT_PUT || IsTriggerSelector(s);
    if (!known) return MQRC_SELECTOR_ERROR;
    for (MQLONG j = 0; j < i; j++) {
      if (selectors[j] == s) return MQRC_SELECTOR_ERROR;  // each attribute once
    }
    if (s == MQIA_INHIBIT_GET && type == QueueType::kRemote) return MQRC_SELECTOR_NOT_FOR_TYPE;
    if (IsTriggerSelector(s) && type != QueueType::kLocal) return MQRC_SELECTOR_NOT_FOR_TYPE;
    if (s == MQCA_TRIGGER_DATA) {
      chars_needed += MQ_TRIGGER_DATA_LENGTH;
    } else {
      ints_needed++;
    }
  }
  if (int_count < ints_needed) return MQRC_INT_ATTR_COUNT_TOO_SMALL;
  if (ints_needed > 0 && !ints) return MQRC_INT_ATTRS_ARRAY_ERROR;
  if (char_length < chars_needed) return MQRC_CHAR_ATTR_LENGTH_ERROR;
  if (chars_needed > 0 && !chars) return MQRC_CHAR_ATTRS_ERROR;
  MQLONG next_int = 0, next_char = 0;
  for (MQLONG i = 0; i < count; i++) {
    Change c;
    c.selector = selectors[i];
    if (c.selector == MQCA_TRIGGER_DATA) {
      c.text = FieldText(chars + next_char, MQ_TRIGGER_DATA_LENGTH);
      next_char += MQ_TRIGGER_DATA_LENGTH;
    } else {
      c.value = ints[next_int++];
      if (MQLONG reason = CheckValue(c.selector, c.value); reason != MQRC_NONE) return reason;
    }
    changes->push_back(std::move(c));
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
  QueueRow row = h->res.object;
  QueueDef& def = row.def;
  bool triggering = false;
  for (const Change& c : changes) {
    switch (c.selector) {
      case MQIA_INHIBIT_GET: def.get_enabled = c.value == MQQA_GET_ALLOWED; break;
      case MQIA_INHIBIT_PUT: def.put_enabled = c.value == MQQA_PUT_ALLOWED; break;
      case MQIA_TRIGGER_CONTROL: def.trigger = c.value == MQTC_ON; break;
      case MQIA_TRIGGER_TYPE: def.trigtype = c.value; break;
      case MQIA_TRIGGER_DEPTH: def.trigdpth = c.value; break;
      case MQIA_TRIGGER_MSG_PRIORITY: def.trigmpri = c.value; break;
      case MQCA_TRIGGER_DATA: def.trigdata = c.text; break;
    }
    triggering = triggering || (IsTriggerSelector(c.selector) && c.selector != MQCA_TRIGGER_DATA);
  }
  if (!(s = UpdateQueueRow(db, row.id, def)).ok()) return s.reason();
  // Switching triggering on over messages that meet the conditions is a trigger event.
  if (triggering && !(s = CheckStandingTrigger(db, call->conn()->qmgr, row)).ok()) {
    return s.reason();
  }
  if (!(s = txn.Commit()).ok()) return s.reason();
  return MQRC_NONE;
}

}  // namespace
}  // namespace kqm

using namespace kqm;

extern "C" void MQSET(MQHCONN Hconn, MQHOBJ Hobj, MQLONG SelectorCount, PMQLONG pSelectors,
                      MQLONG IntAttrCount, PMQLONG pIntAttrs, MQLONG CharAttrLength,
                      PMQCHAR pCharAttrs, PMQLONG pCompCode, PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    Call call;
    ObjectHandle* h = nullptr;
    MQLONG reason = call.BeginOn(Hconn, Hobj, &h);
    if (reason != MQRC_NONE) return SetReason(pCompCode, pReason, reason);
    if (!(h->options & MQOO_SET) || h->kind == HandleKind::kQmgr) {
      return SetReason(pCompCode, pReason, MQRC_NOT_OPEN_FOR_SET);
    }
    std::vector<Change> changes;
    reason = CheckAndCollect(*h, SelectorCount, pSelectors, IntAttrCount, pIntAttrs,
                             CharAttrLength, pCharAttrs, &changes);
    if (reason == MQRC_NONE) reason = Apply(&call, h, changes);
    SetReason(pCompCode, pReason, reason);
  });
}
