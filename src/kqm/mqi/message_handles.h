// Message handles (MQCRTMH): a process-wide table of the property lists that applications build
// and read with MQSETMP / MQINQMP, put with MQPMO NewMsgHandle and get with MQGMO MsgHandle.
//
// A handle belongs to the connection it was made with, or to none (MQHC_UNASSOCIATED_HCONN), in
// which case any connection of the process may use it. The table's mutex is held for the whole of
// each use, so handles can be used from any thread; MQPUT and MQGET take it while holding their
// connection's mutex, never the other way round. MQDISC deletes the handles of its connection.
#ifndef KQM_MQI_MESSAGE_HANDLES_H_
#define KQM_MQI_MESSAGE_HANDLES_H_

#include <cmqc.h>

#include <functional>
#include <string>
#include <vector>

#include "kqm/mqi/properties.h"

namespace kqm {

struct MessageHandle {
  MQHCONN hconn = MQHC_UNASSOCIATED_HCONN;
  bool validate = true;  // property names are checked (MQCMHO_NO_VALIDATION turns that off)
  std::vector<Property> props;
  // The property cursor: the index of the property MQINQMP returned last (-1: none), whether
  // that property has since been deleted, and the name that inquiry asked for.
  int cursor = -1;
  bool cursor_deleted = false;
  std::string cursor_name;

  /// Replaces the properties (a get into the handle) and resets the cursor.
  void Reset(std::vector<Property> replacement);
};

/// Makes a handle for connection `hconn` (or none) and returns it.
MQHMSG CreateMessageHandle(MQHCONN hconn, bool validate);

/// Runs `use` on handle `hmsg` with the table locked and returns what it returns;
/// MQRC_HMSG_ERROR when there is no such handle, MQRC_HCONN_ERROR when it belongs to another
/// connection than `hconn`.
MQLONG UseMessageHandle(MQHMSG hmsg, MQHCONN hconn, const std::function<MQLONG(MessageHandle*)>& use);

/// Deletes handle `hmsg` (the same checks as UseMessageHandle).
MQLONG DeleteMessageHandle(MQHMSG hmsg, MQHCONN hconn);

/// Deletes every handle of connection `hconn` (MQDISC).
void DeleteMessageHandlesOf(MQHCONN hconn);

/// The check every property call makes of its connection handle: MQHC_UNASSOCIATED_HCONN, or a
/// connection this thread may use (else MQRC_HCONN_ERROR).
MQLONG CheckPropertyHconn(MQHCONN hconn);

}  // namespace kqm

#endif  // KQM_MQI_MESSAGE_HANDLES_H_
