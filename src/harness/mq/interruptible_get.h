// An MQGET that waits (MQGMO_WAIT) and still lets an interrupted run end soon.
//
// MQGET's own wait goes on through a signal, so a GetMsg with a long GmoWait would hold an
// interrupted run until the wait is over. The wait is therefore made of MQGETs of at most
// kWaitSliceMs each, asking for the same message each time: a message that arrives is got by the
// slice that is waiting, and after a slice that found nothing the wait ends once a signal is
// recorded (harness/core/interrupt.h). GetMsg waits so for a message, MqscCommand for each response
// of the command server.
#pragma once

#include <cmqc.h>

#include "harness/mq/mqi_calls.h"

namespace korvane {

/// The longest one MQGET of a wait waits, in milliseconds.
inline constexpr MQLONG kWaitSliceMs = 1000;

struct GetCall {
  MQHCONN hconn;
  MQHOBJ hobj;
  MQLONG buffer_length;
  void* buffer;
  MqiGet get = MQGET;  ///< the call that gets (MqscCommand's goes through Mqi())
};

/// MQGET with `gmo` (which asks for MQGMO_WAIT for gmo.WaitInterval milliseconds or MQWI_UNLIMITED);
/// `md`, `data_length`, `cc` and `rc` as MQGET sets them, and `gmo.WaitInterval` as it was given.
/// An interval below MQWI_UNLIMITED, which the queue manager refuses, is one MQGET as given.
/// True when the wait ended because the run is interrupted (`rc` is then MQRC_NO_MSG_AVAILABLE).
bool InterruptibleGet(const GetCall& call, MQMD& md, MQGMO& gmo, MQLONG& data_length, MQLONG& cc,
                      MQLONG& rc);

}  // namespace korvane
