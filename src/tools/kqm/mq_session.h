// RAII wrappers of an MQI connection and an open queue for the kqm tool: the destructors close and
// disconnect, so every exit path of a verb releases its handles.
#pragma once

#include <cmqc.h>

#include <string>

namespace kqm::cli {

/// Copies `text` into a fixed MQ name field, blank-padded (truncated at the field's size).
void SetName(char* field, size_t size, const std::string& text);
/// A fixed MQ name field without trailing blanks or nulls.
std::string GetName(const char* field, size_t size);

class Connection {
 public:
  Connection() = default;
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  /// MQCONN to `qmgr`; returns the reason (0 when connected, also to a handle the process already had).
  MQLONG Connect(const std::string& qmgr);
  MQHCONN handle() const { return hconn_; }

 private:
  MQHCONN hconn_ = MQHC_UNUSABLE_HCONN;
  bool connected_ = false;
};

class Queue {
 public:
  explicit Queue(Connection* connection) : connection_(connection) {}
  ~Queue();
  Queue(const Queue&) = delete;
  Queue& operator=(const Queue&) = delete;

  /// MQOPEN of queue `name` with `options`; returns the reason (0 when open).
  MQLONG Open(const std::string& name, MQLONG options);
  MQHOBJ handle() const { return hobj_; }

 private:
  Connection* connection_;
  MQHOBJ hobj_ = MQHO_UNUSABLE_HOBJ;
  bool open_ = false;
};

}  // namespace kqm::cli
