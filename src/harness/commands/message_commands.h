// Command blocks of the messaging commands: GetMsg, PutMsg, Select, WaitOnMsgDepth, Commit,
// Backout and MqscCommand.
//
// The parser fills the texts exactly as written; the identifier overrides of GetMsg and PutMsg
// stay missing when the script does not give them, so that PrepareTests can tell "not given"
// from "given empty". Run-time links (buffer, queue, connection) are added by the messaging code.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "harness/commands/command_fields.h"
#include "harness/commands/message_rate_blk.h"
#include "harness/core/blocks_fwd.h"
#include "harness/core/command_blk.h"
#include "harness/core/owned.h"

namespace korvane {

struct GetMsgRun;  // harness/msg/get_msg_run.h
struct PutMsgRun;  // harness/msg/put_msg_run.h
struct MqscRun;    // harness/mqsc/mqsc_run.h
struct MsgSetTreeNode;  // harness/msgset/msg_set.h

/// `Browse Mode=` of a GetMsg.
enum class BrowseMode : std::int32_t { kNone = 0, kFirst = 1, kNext = 2, kAuto = 3 };
/// `Group Mode=` of a PutMsg.
enum class GroupMode : std::int32_t { kNone = 0, kNext = 1, kLast = 2, kAuto = 3 };

/// The words of the two modes, in the order of their values from 1.
inline constexpr std::string_view kBrowseModeWords[] = {"FIRST", "NEXT", "AUTO"};
inline constexpr std::string_view kGroupModeWords[] = {"NEXT", "LAST", "AUTO"};

/// "FIRST", "NEXT", "AUTO"; kNone for any other text.
BrowseMode BrowseModeFromText(std::string_view text);
/// "NEXT", "LAST", "AUTO"; kNone for any other text.
GroupMode GroupModeFromText(std::string_view text);

/// GetMsg (7): gets or browses a message from a queue.
struct GetMsgBlk : CommandBlk, LoopAndReasonCodes {
  GetMsgBlk() : CommandBlk(CommandType::kGetMsg) {}
  OptText connection;
  OptText mqmd;
  OptText rfh2;
  OptText buffer;
  OptText q;
  OptText cmd_max_wait;
  OptText gmo_options;
  OptText gmo_match_options;
  OptText gmo_wait;
  OptText msg_id;          ///< missing when not given
  OptText correl_id;       ///< missing when not given
  OptText group_id;        ///< missing when not given
  OptText msg_seq_number;  ///< missing when not given
  bool convert = false;
  bool syncpoint = false;
  bool remove_dlh = false;
  bool remove_xqh = false;
  bool interval_in_msg_id = false;
  bool interval_in_correl_id = false;
  bool gmo_wait_given = false;  ///< set when the command's own `GmoWait` is non-empty
  BrowseMode browse = BrowseMode::kNone;
  /// The interval named by IntervalInMsgId or IntervalInCorrelId (owned by the MCB), or none.
  IntervalInfoBlk* interval = nullptr;
  /// Run-time state of ExecuteGetMsgCmd (values resolved at the last initialisation, links, times).
  Owned<GetMsgRun> run;
};

/// PutMsg (8): puts a message on a queue, optionally at a message rate.
struct PutMsgBlk : CommandBlk, LoopAndReasonCodes {
  PutMsgBlk() : CommandBlk(CommandType::kPutMsg) {}
  OptText connection;
  OptText data_var;  ///< `DataVar` attribute; missing when not given or empty
  OptText mqmd;
  OptText rfh2;
  OptText buffer;
  OptText q;
  OptText qmgr;
  OptText pmo_options;
  OptText msg_id;          ///< missing when not given
  OptText correl_id;       ///< missing when not given
  OptText group_id;        ///< missing when not given
  OptText msg_seq_number;  ///< missing when not given
  OptText format;          ///< missing when not given
  bool syncpoint = false;
  bool set_identity_context = false;
  bool set_all_context = false;
  bool interval_in_msg_id = false;
  bool interval_in_correl_id = false;
  GroupMode group = GroupMode::kNone;
  IntervalInfoBlk* interval = nullptr;
  std::unique_ptr<MessageRateBlk> message_rate;
  /// Set when built; PrepareTests clears it when the command or the Defaults section names an
  /// RFH2 variable.
  bool rfh2_by_default = true;
  /// Run-time state of ExecutePutMsgCmd (values resolved at the last initialisation, links).
  Owned<PutMsgRun> run;
};

/// Select (9): generates a message of a message set into a buffer.
struct SelectBlk : CommandBlk, LoopAndReasonCodes {
  SelectBlk() : CommandBlk(CommandType::kSelect) {}
  OptText mqmd;
  OptText buffer;
  OptText msg_set_name;
  OptText msg_num;
  // Run-time state (harness/msgset/select_cmd.cc): the settings resolved at the last
  // initialisation, and the cursor (the message this command selected last), kept between runs.
  std::string resolved_mqmd;
  std::string resolved_buffer;
  std::string resolved_msg_set_name;
  std::string resolved_msg_num;
  std::int32_t msg_index = 0;
  MsgSetHdr* msg_set = nullptr;   ///< owned by the MCB
  BuffInfoBlk* target = nullptr;  ///< owned by the test
  const MsgSetTreeNode* cursor = nullptr;
};

/// WaitOnMsgDepth (10): waits until a queue holds a number of messages.
struct WaitDepthBlk : CommandBlk {
  WaitDepthBlk() : CommandBlk(CommandType::kWaitOnMsgDepth) {}
  OptText connection;
  OptText q;
  OptText depth;
  OptText cmd_max_wait;
  // Run-time fields, set at initialisation.
  ConnectionDefBlk* conn = nullptr;  ///< owned by the MCB's connection list
  QueueInfoBlk* queue = nullptr;     ///< owned by the test's queue list
  std::int32_t required_depth = 0;
  std::int32_t wait_seconds = 0;
  std::int64_t start_time = 0;        ///< calendar seconds
  std::int64_t give_up_time = 0;
  std::int64_t next_report_time = 0;
};

/// Commit (13).
struct CommitBlk : CommandBlk, LoopAndReasonCodes {
  CommitBlk() : CommandBlk(CommandType::kCommit) {}
  OptText connection;
  ConnectionDefBlk* conn = nullptr;  ///< found at initialisation; owned by the MCB
};

/// Backout (14).
struct BackoutBlk : CommandBlk, LoopAndReasonCodes {
  BackoutBlk() : CommandBlk(CommandType::kBackout) {}
  OptText connection;
  ConnectionDefBlk* conn = nullptr;  ///< found at initialisation; owned by the MCB
};

/// The model queue from which MqscCommand opens its reply queue.
inline constexpr const char* kMqscReplyModelQueue = "SYSTEM.MQSC.REPLY.QUEUE";

/// MqscCommand (27): sends an MQSC command to the command server and collects the replies.
struct MqscCommandBlk : CommandBlk, LoopAndReasonCodes {
  MqscCommandBlk() : CommandBlk(CommandType::kMqscCommand) {}
  OptText connection;
  OptText buffer;
  OptText q;  ///< the command queue
  std::string reply_model_q = kMqscReplyModelQueue;
  OptText mqsc_reply_dynamic_q;
  OptText command;
  OptText cmd_max_wait;
  /// Run-time state of ExecuteMqscCommandCmd (values resolved at the last initialisation, links).
  Owned<MqscRun> run;
};

}  // namespace korvane
