// The main control block (MCB): all state of one KorvaneS run.
//
// What it owns: the pending and active tests, the global variables (program parameters, then the
// global built-ins), the Control and Defaults settings, the connections, the intervals, the message
// sets, the run's counters and flags, and the fixed work areas that the XML readers reuse for every
// element (element names and codes per depth, the 39 attribute buffers, the reason-code lists, the
// character data, the scratch List/MQMD/RFH2 blocks, the sub-element block).
//
// Lifetime: the driver makes one MCB before any start-up phase and keeps it for the whole process;
// InitCBs fills it, EndRun releases what it holds (the MCB itself is not freed). Every phase and
// routine gets it by reference. Blocks that other subsystems define are held through Owned<T>
// (harness/core/owned.h), command blocks through std::unique_ptr<CommandBlk>.
//
// Threading: one thread; nothing here is locked.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "harness/core/back_ref_blk.h"
#include "harness/core/blocks_fwd.h"
#include "harness/core/clock.h"
#include "harness/core/command_counters.h"
#include "harness/core/command_type.h"
#include "harness/core/connection_def_blk.h"
#include "harness/core/control_info_blk.h"
#include "harness/core/defaults_info_blk.h"
#include "harness/core/file_text_once.h"
#include "harness/core/interval_info_blk.h"
#include "harness/core/mq_info_blks.h"
#include "harness/core/owned.h"
#include "harness/core/parse_blks.h"
#include "harness/core/reason_code_list.h"
#include "harness/core/test_info_blk.h"
#include "harness/core/work_areas.h"

namespace korvane {

/// Program version shown in banners and the usage text.
inline constexpr const char* kVersion = "V1.3.0";

/// Value of the failure flag once anything has failed.
inline constexpr std::int32_t kFailed = -1;

/// Integer byte order of the host: 2 least significant byte first, 1 most significant first.
inline constexpr std::int32_t kByteOrderLittle = 2;
inline constexpr std::int32_t kByteOrderBig = 1;

struct MCB {
  // Tests: not yet active (in script order; while parsing, the back is the test being read), and
  // being run by the scheduler.
  std::list<std::unique_ptr<TestInfoBlk>> pending_tests;
  std::list<std::unique_ptr<TestInfoBlk>> active_tests;

  std::list<Owned<VarInfoBlk>> global_variables;

  // Parser stacks of the loops and conditionals not yet closed (back is the innermost).
  std::vector<ForBackRefBlk> open_loops;
  std::vector<IfBackRefBlk> open_ifs;

  std::list<std::unique_ptr<IntervalInfoBlk>> intervals;

  std::unique_ptr<ControlInfoBlk> control;
  std::unique_ptr<DefaultsInfoBlk> defaults;

  std::list<std::unique_ptr<ConnectionDefBlk>> connections;
  std::list<Owned<MsgSetHdr>> msg_sets;

  std::string script_file_name;   // argv[1]
  std::vector<char> script_text;  // the compacted script, zero-filled behind; empty once released
  std::string script_name;        // file name without directory and extension
  std::int32_t script_length = 0; // compacted length of script_text
  FileTextOnce script_as_written; // the script file read again as written, for places and --check
  bool check_only = false;        // KorvaneS --check: the parse skips the elements it can and goes on

  std::int32_t failure = 0;  // 0, or kFailed once anything failed

  // Test totals.
  std::int32_t tests_total = 0;
  std::int32_t tests_successful = 0;
  std::int32_t tests_failed = 0;
  std::int32_t tests_incomplete = 0;

  /// Script-wide counters of GetFile, PutFile, GetMsg, PutMsg and Compare, with their used flags
  /// (set by the parser).
  CommandCounters commands;

  bool mqsc_used = false;
  bool no_progress = true;
  bool gmo_wait_used = false;
  bool message_rate_used = false;
  bool mq_used = false;
  std::int32_t concurrency_wait_total = 0;  // milliseconds slept without progress

  std::int32_t parse_depth = 0;
  /// errno of the last failed file operation; LoadFile resets it when it starts.
  std::int32_t last_file_error = 0;

  ReasonCodeList suppressed_codes;
  ReasonCodeList continue_codes;
  ReasonCodeList break_codes;

  ElementStack elements;  // depths 0 to 16
  AttributeBuffers attributes;
  std::array<char, kErrorWorkBufferSize> error_work{};

  std::vector<char> mqsc_reply;      // command-server replies (largest MaxMsgLength)
  std::int32_t mqsc_reply_size = 0;

  bool tests_ran = false;
  /// State of the RandomNum generator, shared by the whole run (harness/exec/random_num.h).
  std::uint32_t random_state = 1;
  LoopKind loop_kind = LoopKind::kNone;
  bool no_log = false;

  /// IntervalLimit entries whose statistic exceeded its limit; each counts one failure in the exit status.
  std::int32_t limit_breaches = 0;
  /// What the run did, kept for the JUnit and HTML result files; null when none is asked for.
  Owned<RunResults> results;

  // Message-rate statistics: the seconds whose target was achieved (1) and missed (2).
  std::int32_t msg_rate_stat1 = 0;
  std::int32_t msg_rate_stat2 = 0;

  /// Character data gathered for the element being parsed (its length is char_data.size()).
  std::string char_data;

  Owned<SecondaryParseBlk> secondary_parse;
  Owned<MsgSetParseBlk> msg_set_parse;

  Owned<ListInfoBlk> scratch_list;
  Owned<ListInfoBlk> list_prototype;
  Owned<MQMDInfoBlk> scratch_mqmd;
  Owned<MQMDInfoBlk> mqmd_prototype;
  Owned<RFH2InfoBlk> scratch_rfh2;  // encoding preset to 546
  Owned<RFH2InfoBlk> rfh2_prototype;

  /// Sub-element values of the command being parsed; made and defined by the script parser.
  Owned<CSE> cse;

  std::int32_t byte_order = kByteOrderLittle;
  std::int64_t counter_frequency = 0;
  std::int64_t half_milli_ticks = 0;  // counter_frequency / 2000
  std::int64_t run_start_counter = 0;
  std::time_t run_start_time = 0;
  std::string time_text;  // "%H:%M:%S" of the start, later of the finish

  /// The time base of the run; tests replace it with a FakeClock.
  Clock* clock = &SystemClock();

  /// Sets the failure flag.
  void Fail() { failure = kFailed; }
  bool Failed() const { return failure != 0; }
};

}  // namespace korvane
