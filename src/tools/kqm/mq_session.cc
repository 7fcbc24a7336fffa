// RAII wrappers of MQI handles for the kqm tool.
#include "mq_session.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kqm::cli {

void SetName(char* field, size_t size, const std::string& text) {
  // Blanks go in first and the text over them. A text that fills the field leaves no terminating
  // null.
  std::memset(field, ' ', size);
  std::memcpy(field, text.data(), std::min(size, text.size()));
}

std::string GetName(const char* field, size_t size) {
  // Bounded by `size`, since a full field has no null to stop at.
  std::string text(field, strnlen(field, size));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

Connection::~Connection() {
  if (!connected_) return;
  MQLONG cc, reason;
  MQDISC(&hconn_, &cc, &reason);
}

MQLONG Connection::Connect(const std::string& qmgr) {
  MQCHAR48 name;
  SetName(name, sizeof name, qmgr);
  MQLONG cc, reason;
  MQCONN(name, &hconn_, &cc, &reason);
  // A handle this process already holds (MQRC_ALREADY_CONNECTED) is borrowed: its owner disconnects it.
  connected_ = cc == MQCC_OK;
  return cc == MQCC_FAILED ? reason : 0;
}

Queue::~Queue() {
  if (!open_) return;
  MQLONG cc, reason;
  // Uses the connection's handle, so the Connection must outlive the Queue: declare it first.
  MQCLOSE(connection_->handle(), &hobj_, MQCO_NONE, &cc, &reason);
}

MQLONG Queue::Open(const std::string& name, MQLONG options) {
  MQOD od = {MQOD_DEFAULT};
  SetName(od.ObjectName, sizeof od.ObjectName, name);
  MQLONG cc, reason;
  MQOPEN(connection_->handle(), &od, options, &hobj_, &cc, &reason);
  // A warning still yields an open handle, so it counts as open and is closed later.
  open_ = cc != MQCC_FAILED;
  return cc == MQCC_FAILED ? reason : 0;
}

}  // namespace kqm::cli
