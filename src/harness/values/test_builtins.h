// What a test keeps of its 58 built-ins until a command names one of them.
//
// A test's built-ins (builtins.h) are not put into its variable list when the test is read: the list
// gets one when the test first looks it up by name (FindTestVariable), holding the value it would
// hold had it been there from the start. Until then, this block keeps what those values are made
// from: the time of the date and time names (the test's creation, then its activation), the texts of
// the last message put or got, and the run state at the last refresh after a step. The built-ins that
// have been made are listed here, so that every refresh reaches them (and only them) without a search.
//
// Owned by the TestInfoBlk; the listed variables are owned by its variable list, and stay at their
// addresses while they are in it (the test's list loses variables only when the test ends).
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "harness/core/command_counters.h"

namespace korvane {

struct VarInfoBlk;

/// The run state as the refresh after a step saw it: the sources of the 38 run-state names.
struct RunStateValues {
  std::int32_t last_cc = 0;
  std::int32_t last_rc = 0;
  std::int32_t last_data_len = 0;
  std::int32_t current_msg_rate = 0;
  std::string last_file;
  std::string last_dir;
  std::string last_queue;
  std::string last_qmgr;
  CommandCounters test;    ///< the test's counters
  CommandCounters script;  ///< the run's counters
};

struct TestBuiltins {
  /// A built-in in the test's list: its index in kTestBuiltinNames and the variable.
  struct Made {
    std::int32_t index;
    VarInfoBlk* var;
  };

  /// The time of the date and time names: when the test was read, then when it was activated.
  std::time_t time = 0;
  /// The texts of the nine message names after the last PutMsg or GetMsg; none before (empty texts).
  std::unique_ptr<std::array<std::string, 9>> message;
  /// The run state at the last refresh after a step; none before the first (empty texts).
  std::unique_ptr<RunStateValues> run_state;
  /// The built-ins made so far, in the order they were made.
  std::vector<Made> made;
};

}  // namespace korvane
