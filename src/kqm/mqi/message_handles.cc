// The process-wide table of message handles.
#include "kqm/mqi/message_handles.h"

#include <map>
#include <mutex>

#include "kqm/mqi/connection.h"

namespace kqm {
namespace {

// The mutex guards both the map and the counter. Numbers only count up from 1, so a deleted
// handle's number is not given to a later handle and an old copy of it finds nothing.
struct Table {
  std::mutex mu;
  std::map<MQHMSG, MessageHandle> handles;
  MQHMSG next = 1;
};

// Never destroyed, like the connection table.
Table& TheTable() {
  static Table* table = new Table;
  return *table;
}

// The handle `hmsg` that connection `hconn` may use, or end() with the reason in `*reason`.
std::map<MQHMSG, MessageHandle>::iterator Find(Table& t, MQHMSG hmsg, MQHCONN hconn,
                                               MQLONG* reason) {
  // The caller must hold `t.mu`, here and for as long as it uses the iterator.
  auto it = t.handles.find(hmsg);
  *reason = MQRC_NONE;
  if (it == t.handles.end()) {
    *reason = MQRC_HMSG_ERROR;
  } else if (it->second.hconn != MQHC_UNASSOCIATED_HCONN && it->second.hconn != hconn) {
    *reason = MQRC_HCONN_ERROR;
    it = t.handles.end();
  }
  return it;
}

}  // namespace

void MessageHandle::Reset(std::vector<Property> replacement) {
  props = std::move(replacement);
  // The cursor is an index into the old list, so it must not survive the replacement.
  cursor = -1;
  cursor_deleted = false;
  cursor_name.clear();
}

MQHMSG CreateMessageHandle(MQHCONN hconn, bool validate) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mu);
  MQHMSG h = t.next++;
  MessageHandle& m = t.handles[h];
  m.hconn = hconn;
  m.validate = validate;
  return h;
}

MQLONG UseMessageHandle(MQHMSG hmsg, MQHCONN hconn,
                        const std::function<MQLONG(MessageHandle*)>& use) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mu);
  MQLONG reason;
  auto it = Find(t, hmsg, hconn, &reason);
  // `use` runs with the non-recursive mutex held, so it must not call back into these functions,
  // and it must not keep the pointer after it returns.
  return it == t.handles.end() ? reason : use(&it->second);
}

MQLONG DeleteMessageHandle(MQHMSG hmsg, MQHCONN hconn) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mu);
  MQLONG reason;
  auto it = Find(t, hmsg, hconn, &reason);
  if (it != t.handles.end()) t.handles.erase(it);
  return reason;
}

void DeleteMessageHandlesOf(MQHCONN hconn) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mu);
  // Handles made with MQHC_UNASSOCIATED_HCONN do not match a real connection, so they outlive its
  // MQDISC.
  std::erase_if(t.handles, [hconn](const auto& e) { return e.second.hconn == hconn; });
}

MQLONG CheckPropertyHconn(MQHCONN hconn) {
  if (hconn == MQHC_UNASSOCIATED_HCONN) return MQRC_NONE;
  std::shared_ptr<Connection> c = FindConnection(hconn);
  // The shared_ptr keeps the connection alive while UsableHere looks at it.
  return c && UsableHere(*c) ? MQRC_NONE : MQRC_HCONN_ERROR;
}

}  // namespace kqm
