// Covered by open_resources_test.cc and mqsc_command_test.cc.
#include "harness/mq/mqi_calls.h"

namespace korvane {
namespace {

MqiCalls& Current() {
  static MqiCalls calls;
  return calls;
}

}  // namespace

const MqiCalls& Mqi() { return Current(); }

MqiCalls SetMqiCalls(const MqiCalls& calls) {
  const MqiCalls previous = Current();
  Current() = calls;
  return previous;
}

}  // namespace korvane
