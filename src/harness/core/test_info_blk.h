// One test of the script: its commands, variables, buffers and open queues, and its counters.
//
// A TestInfoBlk is owned by the MCB's pending list, then by its active list; the scheduler
// releases it (and everything it owns) when the test ends.
#pragma once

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
  /// The variables that the test's commands declare, and its built-ins as it looks them up.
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

  /// What the test's built-ins are made from until it looks them up, and the ones made so far
  /// (harness/values/test_builtins.h); none for a test whose built-ins were never set up.
  Owned<TestBuiltins> builtins;

  CommandBlk* CurrentCommand() const {
    return current_command < commands.size() ? commands[current_command].get() : nullptr;
  }
};

}  // namespace korvane
