// The MQI calls of the start-up inquiries and of MqscCommand's exchange, through a table so that
// tests can make one of them fail, or answer with responses that a real command server never sends
// (several completion codes, damaged structures).
//
// OpenResources (MQCONN or, for a client channel, MQCONNX, then MQOPEN, MQINQ, MQCLOSE) and ExecuteMqscCommandCmd (MQPUT, MQGET) reach the
// queue manager library only through Mqi(); it holds the library's calls unless a test has installed
// others with SetMqiCalls. Single-threaded.
#pragma once

#include <cmqc.h>

namespace korvane {

/// The shape of MQGET.
using MqiGet = void (*)(MQHCONN hconn, MQHOBJ hobj, PMQVOID md, PMQVOID gmo, MQLONG length, PMQVOID buffer,
                        PMQLONG data_length, PMQLONG cc, PMQLONG rc);

struct MqiCalls {
  void (*conn)(PMQCHAR qmgr, PMQHCONN hconn, PMQLONG cc, PMQLONG rc) = MQCONN;
  void (*open)(MQHCONN hconn, PMQVOID od, MQLONG options, PMQHOBJ hobj, PMQLONG cc, PMQLONG rc) = MQOPEN;
  void (*inq)(MQHCONN hconn, MQHOBJ hobj, MQLONG selector_count, PMQLONG selectors, MQLONG int_count,
              PMQLONG ints, MQLONG char_length, PMQCHAR chars, PMQLONG cc, PMQLONG rc) = MQINQ;
  void (*close)(MQHCONN hconn, PMQHOBJ hobj, MQLONG options, PMQLONG cc, PMQLONG rc) = MQCLOSE;
  void (*put)(MQHCONN hconn, MQHOBJ hobj, PMQVOID md, PMQVOID pmo, MQLONG length, PMQVOID buffer, PMQLONG cc,
              PMQLONG rc) = MQPUT;
  MqiGet get = MQGET;
  void (*connx)(PMQCHAR qmgr, PMQCNO options, PMQHCONN hconn, PMQLONG cc, PMQLONG rc) = MQCONNX;
};

/// The calls in use.
const MqiCalls& Mqi();

/// Installs `calls`; returns the ones they replace.
MqiCalls SetMqiCalls(const MqiCalls& calls);

}  // namespace korvane
