// Covered by mqsc_command_test.cc.
#include "harness/mqsc/mqsc_calls.h"

namespace korvane {
namespace {

// The one table in use, created with the library's calls on first access; SetMqscCalls replaces it
// whole.
MqscCalls& Calls() {
  static MqscCalls calls;
  return calls;
}

}  // namespace

const MqscCalls& MqscMqi() { return Calls(); }

MqscCalls SetMqscCalls(const MqscCalls& calls) {
  const MqscCalls previous = Calls();
  Calls() = calls;
  return previous;
}

}  // namespace korvane
