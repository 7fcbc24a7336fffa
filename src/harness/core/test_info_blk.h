// One test of the script: its commands, variables, buffers and open queues, and its counters.
//
// A TestInfoBlk is owned by the MCB's pending list, then by its active list; the scheduler
// releases it (and everything it owns) when the test ends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

#include "harness/core/blocks_fwd.h"
#include "harness/core/command_blk.h"
#include "harness/core/command_counters.h"
#include "harness/core/owned.h"

namespace korvane {

struct TestInfoBlk {
  CommandList commands;
  /// Index into `commands` of the command the scheduler runs next; commands.size() when none.
  std::size_t current_command = 0;
  /// The per-test built-ins first, then the variables that the test's commands declare.
  std::list<Owned<VarInfoBlk>> variables;
  std::list<Owned<BuffInfoBlk>> buffers;
  std::list<Owned<QueueInfoBlk>> queues;

  std::string name;
  std::int32_t number = 0;        // 1, 2, ... in script order ("Test Num")
  std::int32_t result = 0;        // -1 once a command failed
  bool failed_before_finally = false;

  std::int32_t last_cc = 0;            // LastCC
  std::int32_t last_rc = 0;            // LastRC
  std::int32_t last_data_len = 0;      // LastDataLen
  std::int32_t current_msg_rate = 0;   // TestCurrentMsgRate

  CommandCounters counters;

  std::string last_file;   // LastFile
  std::string last_dir;    // LastDir
  std::string last_queue;  // LastQ
  std::string last_qmgr;   // LastQMgr

  /// The loop start block whose end the scheduler must jump to next, or null.
  ForStartBlk* loop_to_leave = nullptr;
  /// High-resolution counter when the current command started.
  std::int64_t command_start = 0;

  /// The 38 run-state built-ins (LastCC ... ScriptFailedCompare) in `variables`, in name order, noted
  /// when they are made as the first variables of the test, so that the refresh after every step
  /// need not search for them (null: search). A variable stays at its address while it is in the
  /// list; whoever empties `variables` while the test lives clears this too.
  std::array<VarInfoBlk*, 38> run_state_vars{};

  CommandBlk* CurrentCommand() const {
    return current_command < commands.size() ? commands[current_command].get() : nullptr;
  }
};

}  // namespace korvane
