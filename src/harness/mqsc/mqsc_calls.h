// The MQI calls of MqscCommand's exchange, through a table so that tests can answer with responses
// that a real command server never sends (several completion codes, damaged structures).
//
// ExecuteMqscCommandCmd reaches MQPUT and MQGET only through MqscMqi(); it holds the library's calls
// unless a test has installed others with SetMqscCalls. Single-threaded.
#pragma once

#include <cmqc.h>

namespace korvane {

struct MqscCalls {
  void (*put)(MQHCONN hconn, MQHOBJ hobj, PMQVOID md, PMQVOID pmo, MQLONG length, PMQVOID buffer, PMQLONG cc,
              PMQLONG rc) = MQPUT;
  void (*get)(MQHCONN hconn, MQHOBJ hobj, PMQVOID md, PMQVOID gmo, MQLONG length, PMQVOID buffer,
              PMQLONG data_length, PMQLONG cc, PMQLONG rc) = MQGET;
};

/// The calls in use.
const MqscCalls& MqscMqi();

/// Installs `calls`; returns the ones they replace.
MqscCalls SetMqscCalls(const MqscCalls& calls);

}  // namespace korvane
