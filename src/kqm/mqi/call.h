// The start of every MQI call that takes a connection handle: finds the connection (2018) and
// holds its mutex for the rest of the call; finds object handles (2019).
#ifndef KQM_MQI_CALL_H_
#define KQM_MQI_CALL_H_

#include <memory>
#include <mutex>

#include "kqm/mqi/connection.h"

namespace kqm {

class Call {
 public:
  /// MQRC_NONE; 2018 when `hconn` is not a connection this thread may use; 2219 when another
  /// thread's call is in progress on a MQCNO_HANDLE_SHARE_NO_BLOCK connection.
  MQLONG Begin(MQHCONN hconn) {
    hconn_ = hconn;
    conn_ = FindConnection(hconn);
    if (!conn_ || !UsableHere(*conn_)) {
      conn_.reset();
      return MQRC_HCONN_ERROR;
    }
    if (conn_->share == MQCNO_HANDLE_SHARE_NO_BLOCK) {
      lock_ = std::unique_lock<std::mutex>(conn_->mu, std::try_to_lock);
      if (!lock_.owns_lock()) {
        conn_.reset();
        return MQRC_CALL_IN_PROGRESS;
      }
    } else {
      lock_ = std::unique_lock<std::mutex>(conn_->mu);
    }
    return MQRC_NONE;
  }
  /// Begin(hconn), then the object handle `hobj` of the connection in `*handle`: the reason of
  /// Begin, or 2019 when the connection has no such handle.
  MQLONG BeginOn(MQHCONN hconn, MQHOBJ hobj, ObjectHandle** handle) {
    MQLONG reason = Begin(hconn);
    if (reason != MQRC_NONE) return reason;
    *handle = Object(hobj);
    return *handle ? MQRC_NONE : MQRC_HOBJ_ERROR;
  }
  /// The object handle `hobj` of this connection, or nullptr (2019).
  ObjectHandle* Object(MQHOBJ hobj) {
    auto it = conn_->objects.find(hobj);
    return it == conn_->objects.end() ? nullptr : it->second.get();
  }
  Connection* conn() { return conn_.get(); }
  MQHCONN hconn() const { return hconn_; }
  Store* store() { return conn_->store.get(); }
  Database* db() { return conn_->store->db(); }

 private:
  MQHCONN hconn_ = MQHC_UNUSABLE_HCONN;
  std::shared_ptr<Connection> conn_;
  std::unique_lock<std::mutex> lock_;
};

}  // namespace kqm

#endif  // KQM_MQI_CALL_H_
