// The MQI calls of the start-up inquiries, through a table so that tests can make one of them fail.
//
// OpenResources reaches the queue manager library only through Mqi(); it holds the library's MQCONN,
// MQOPEN, MQINQ and MQCLOSE unless a test has installed others with SetMqiCalls. Single-threaded.
#pragma once

#include <cmqc.h>

namespace korvane {

struct MqiCalls {
  void (*conn)(PMQCHAR qmgr, PMQHCONN hconn, PMQLONG cc, PMQLONG rc) = MQCONN;
  void (*open)(MQHCONN hconn, PMQVOID od, MQLONG options, PMQHOBJ hobj, PMQLONG cc, PMQLONG rc) = MQOPEN;
  void (*inq)(MQHCONN hconn, MQHOBJ hobj, MQLONG selector_count, PMQLONG selectors, MQLONG int_count,
              PMQLONG ints, MQLONG char_length, PMQCHAR chars, PMQLONG cc, PMQLONG rc) = MQINQ;
  void (*close)(MQHCONN hconn, PMQHOBJ hobj, MQLONG options, PMQLONG cc, PMQLONG rc) = MQCLOSE;
};

/// The calls in use.
const MqiCalls& Mqi();

/// Installs `calls`; returns the ones they replace.
MqiCalls SetMqiCalls(const MqiCalls& calls);

}  // namespace korvane
