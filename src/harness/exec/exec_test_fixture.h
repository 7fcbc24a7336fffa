// For the tests of the step functions of this folder: the values fixture (an MCB with a log read back
// line by line, a fake clock, one test numbered 7) and a driver that steps a command to its end.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "harness/core/command_blk.h"
#include "harness/run/step_table.h"
#include "harness/values/builtins.h"
#include "harness/values/values_test_fixture.h"

namespace korvane {

class ExecTest : public ValuesTest {
 protected:
  struct Steps {
    std::vector<std::int32_t> returns;  ///< one per call
    std::int32_t state = CMD_BUILT;     ///< the state after the last call
  };

  /// Steps `command` from CMD_INITIALISE until CMD_DONE (or until a call fails to move it, at most
  /// six calls), the way the scheduler visits it.
  Steps Run(StepFunction step, CommandBlk& command) {
    Steps s;
    command.state = CMD_INITIALISE;
    for (int i = 0; i < 6 && command.state != CMD_DONE; ++i) {
      s.returns.push_back(step(mcb, test, command));
      if (mcb.Failed() && command.state == CMD_FAILED) break;  // the scheduler would stop here
    }
    s.state = command.state;
    return s;
  }

  std::string ValueOf(std::string_view name) {
    const VarInfoBlk* v = FindTestVariable(mcb, test, name);
    if (v == nullptr) return "<no variable>";
    return v->value.value_or("<none>");
  }
};

}  // namespace korvane
