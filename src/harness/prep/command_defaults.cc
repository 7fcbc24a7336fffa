// Defaults per command type (see command_defaults.h). Each function takes the command block and the
// Defaults section's block of the same type, or null.
#include "harness/prep/command_defaults.h"

#include "harness/commands/commands.h"
#include "harness/core/defaults_info_blk.h"
#include "harness/prep/setting_fill.h"

namespace korvane {
namespace {

constexpr const char* kTestBuff = "TestBuff";
constexpr const char* kTestMqmd = "TestMQMD";
constexpr const char* kTestRfh2 = "TestRFH2";
constexpr const char* kDefConn = "DefConn";
constexpr const char* kDirRef = "%Dir%";
constexpr const char* kNoMaxWait = "-1";

// The setting of the default block `d`, or null when there is no default block.
#define FROM(d, field) ((d) != nullptr ? &(d)->field : nullptr)

void GetFile(GetFileBlk& c, const GetFileBlk* d) {
  FillSetting(c.mqmd, FROM(d, mqmd));
  FillSetting(c.rfh2, FROM(d, rfh2));
  FillSetting(c.buffer, FROM(d, buffer));
  FillSetting(c.file, FROM(d, file));
  FillSetting(c.mqmd_file, FROM(d, mqmd_file));
  FillSetting(c.rfh2_file, FROM(d, rfh2_file));
  FillSetting(c.dir, FROM(d, dir));
  FillSetting(c.cmd_max_wait, FROM(d, cmd_max_wait));
  FillSetting(c.mqmd, kTestMqmd);
  FillSetting(c.rfh2, kTestRfh2);
  FillSetting(c.buffer, kTestBuff);
  FillSetting(c.file, "FileIn.txt");
  FillSetting(c.dir, kDirRef);
  FillSetting(c.cmd_max_wait, kNoMaxWait);
  EnsureSetting(c.mqmd_file);
  EnsureSetting(c.rfh2_file);
}

void PutFile(PutFileBlk& c, const PutFileBlk* d) {
  FillSetting(c.mqmd, FROM(d, mqmd));
  FillSetting(c.rfh2, FROM(d, rfh2));
  FillSetting(c.buffer, FROM(d, buffer));
  FillSetting(c.file, FROM(d, file));
  FillSetting(c.mqmd_file, FROM(d, mqmd_file));
  FillSetting(c.rfh2_file, FROM(d, rfh2_file));
  FillSetting(c.dir, FROM(d, dir));
  if (d != nullptr && d->append) c.append = true;
  FillMissingSetting(c.data_var, FROM(d, data_var));
  FillSetting(c.mqmd, kTestMqmd);
  FillSetting(c.rfh2, kTestRfh2);
  FillSetting(c.buffer, kTestBuff);
  FillSetting(c.dir, kDirRef);
  EnsureSetting(c.mqmd_file);
  EnsureSetting(c.rfh2_file);
  // Only a PutFile that writes no MQMD or RFH2 file writes the data file by default.
  if (c.mqmd_file->empty() && c.rfh2_file->empty()) {
    FillSetting(c.file, "FileOut.txt");
  } else {
    EnsureSetting(c.file);
  }
}

void InlineData(InlineDataBlk& c, const InlineDataBlk* d) {
  FillSetting(c.buffer, FROM(d, buffer));
  FillSetting(c.data, FROM(d, data));
  FillSetting(c.buffer, kTestBuff);
  EnsureSetting(c.data);
}

void Overlay(OverlayBlk& c, const OverlayBlk* d) {
  FillSetting(c.pos, FROM(d, pos));
  FillSetting(c.len, FROM(d, len));
  FillSetting(c.buffer, FROM(d, buffer));
  FillSetting(c.data, FROM(d, data));
  FillSetting(c.pos, "1");
  FillSetting(c.len, "0");
  FillSetting(c.buffer, kTestBuff);
  EnsureSetting(c.data);
}

void Extract(ExtractBlk& c, const ExtractBlk* d) {
  FillSetting(c.name, FROM(d, name));
  FillSetting(c.pos, FROM(d, pos));
  FillSetting(c.len, FROM(d, len));
  FillSetting(c.buffer, FROM(d, buffer));
  FillSetting(c.pos, "1");
  FillSetting(c.len, "0");
  FillSetting(c.buffer, kTestBuff);
}

void Substring(SubstringBlk& c, const SubstringBlk* d) {
  FillSetting(c.name, FROM(d, name));
  FillSetting(c.from, FROM(d, from));
  FillSetting(c.pos, FROM(d, pos));
  FillSetting(c.len, FROM(d, len));
  FillSetting(c.pos, "1");
  FillSetting(c.len, "0");
}

void GetMsg(GetMsgBlk& c, const GetMsgBlk* d) {
  FillSetting(c.mqmd, FROM(d, mqmd));
  FillSetting(c.rfh2, FROM(d, rfh2));
  FillSetting(c.connection, FROM(d, connection));
  FillSetting(c.buffer, FROM(d, buffer));
  FillSetting(c.q, FROM(d, q));
  FillSetting(c.cmd_max_wait, FROM(d, cmd_max_wait));
  FillSetting(c.gmo_options, FROM(d, gmo_options));
  FillSetting(c.gmo_match_options, FROM(d, gmo_match_options));
  FillSetting(c.gmo_wait, FROM(d, gmo_wait));
  FillMissingSetting(c.msg_id, FROM(d, msg_id));
  FillMissingSetting(c.correl_id, FROM(d, correl_id));
  FillMissingSetting(c.group_id, FROM(d, group_id));
  FillMissingSetting(c.msg_seq_number, FROM(d, msg_seq_number));
  // A GmoWait from the Defaults section counts as given; the built-in "0" does not.
  if (HasText(c.gmo_wait)) c.gmo_wait_given = true;
  FillSetting(c.mqmd, kTestMqmd);
  FillSetting(c.rfh2, kTestRfh2);
  FillSetting(c.connection, kDefConn);
  FillSetting(c.buffer, kTestBuff);
  FillSetting(c.q, "KORVANE.OUT");
  FillSetting(c.cmd_max_wait, kNoMaxWait);
  FillSetting(c.gmo_wait, "0");
}

void PutMsg(PutMsgBlk& c, const PutMsgBlk* d) {
  FillSetting(c.mqmd, FROM(d, mqmd));
  FillSetting(c.rfh2, FROM(d, rfh2));
  FillSetting(c.connection, FROM(d, connection));
  FillSetting(c.buffer, FROM(d, buffer));
  FillSetting(c.q, FROM(d, q));
  FillSetting(c.qmgr, FROM(d, qmgr));
  FillSetting(c.pmo_options, FROM(d, pmo_options));
  FillMissingSetting(c.data_var, FROM(d, data_var));
  FillMissingSetting(c.msg_id, FROM(d, msg_id));
  FillMissingSetting(c.correl_id, FROM(d, correl_id));
  FillMissingSetting(c.group_id, FROM(d, group_id));
  FillMissingSetting(c.msg_seq_number, FROM(d, msg_seq_number));
  FillMissingSetting(c.format, FROM(d, format));
  // An RFH2 variable named by the command or the Defaults section replaces the default header.
  if (HasText(c.rfh2)) c.rfh2_by_default = false;
  FillSetting(c.mqmd, kTestMqmd);
  FillSetting(c.rfh2, kTestRfh2);
  FillSetting(c.connection, kDefConn);
  FillSetting(c.buffer, kTestBuff);
  FillSetting(c.q, "KORVANE.IN");
  EnsureSetting(c.qmgr);
}

void Select(SelectBlk& c, const SelectBlk* d) {
  FillSetting(c.mqmd, FROM(d, mqmd));
  FillSetting(c.buffer, FROM(d, buffer));
  FillSetting(c.msg_set_name, FROM(d, msg_set_name));
  FillSetting(c.msg_num, FROM(d, msg_num));
  FillSetting(c.mqmd, kTestMqmd);
  FillSetting(c.buffer, kTestBuff);
  FillSetting(c.msg_set_name, "TestMsgSet");
  FillSetting(c.msg_num, "AUTO");
}

void WaitOnMsgDepth(WaitDepthBlk& c, const WaitDepthBlk* d) {
  FillSetting(c.connection, FROM(d, connection));
  FillSetting(c.q, FROM(d, q));
  FillSetting(c.depth, FROM(d, depth));
  FillSetting(c.cmd_max_wait, FROM(d, cmd_max_wait));
  FillSetting(c.connection, kDefConn);
  FillSetting(c.q, "KORVANE.OUT");
  FillSetting(c.depth, "1");
  FillSetting(c.cmd_max_wait, kNoMaxWait);
}

void WaitOnTime(WaitTimeBlk& c, const WaitTimeBlk* d) {
  FillSetting(c.interval, FROM(d, interval));
  FillSetting(c.interval_millis, FROM(d, interval_millis));
  FillSetting(c.time, FROM(d, time));
  if (c.kind == WaitKind::kNone) {
    c.kind = (d != nullptr && d->kind != WaitKind::kNone) ? d->kind : WaitKind::kInterval;
  }
  if (c.interval->empty() && c.interval_millis->empty() && c.time->empty()) {
    c.kind = WaitKind::kInterval;
    c.interval = "10";
  }
}

void Compare(CompareBlk& c, const CompareBlk* d) {
  FillSetting(c.buffer, FROM(d, buffer));
  FillSetting(c.file, FROM(d, file));
  FillSetting(c.mask, FROM(d, mask));
  FillSetting(c.regex, FROM(d, regex));
  FillSetting(c.r1, FROM(d, r1));
  FillSetting(c.r2, FROM(d, r2));
  FillSetting(c.dir, FROM(d, dir));
  if (d != nullptr && d->log_and_continue) c.log_and_continue = true;
  FillSetting(c.buffer, kTestBuff);
  FillSetting(c.dir, kDirRef);
  EnsureSetting(c.file);
  EnsureSetting(c.mask);
  EnsureSetting(c.regex);
  EnsureSetting(c.r1);
  EnsureSetting(c.r2);
}

template <class Blk>
void ConnectionOnly(Blk& c, const Blk* d) {
  FillSetting(c.connection, FROM(d, connection));
  FillSetting(c.connection, kDefConn);
}

void System(SystemBlk& c, const SystemBlk* d) {
  FillSetting(c.command, FROM(d, command));
  EnsureSetting(c.command);
}

void MqscCommand(MqscCommandBlk& c) {
  FillSetting(c.connection, kDefConn);
  FillSetting(c.buffer, "MqscBuff");
  FillSetting(c.q, "SYSTEM.ADMIN.COMMAND.QUEUE");
  FillSetting(c.mqsc_reply_dynamic_q, "KORVANE.MQSC.REPLY.QUEUE.*");
  FillSetting(c.cmd_max_wait, kNoMaxWait);
}

void Position(PositionBlk& c) { FillSetting(c.from, "1"); }

#undef FROM

// The command as its block type, and the Defaults block of the same type (or null).
template <class Blk>
void Apply(const DefaultsInfoBlk* defaults, CommandBlk& command, void (*fill)(Blk&, const Blk*)) {
  const CommandBlk* d = defaults != nullptr ? defaults->DefaultFor(command.type) : nullptr;
  if (d != nullptr && d->type != command.type) d = nullptr;
  fill(static_cast<Blk&>(command), static_cast<const Blk*>(d));
}

}  // namespace

void ApplyCommandDefaults(const DefaultsInfoBlk* defaults, CommandBlk& command) {
  switch (command.type) {
    case CommandType::kGetFile: return Apply<GetFileBlk>(defaults, command, GetFile);
    case CommandType::kPutFile: return Apply<PutFileBlk>(defaults, command, PutFile);
    case CommandType::kInlineData: return Apply<InlineDataBlk>(defaults, command, InlineData);
    case CommandType::kOverlay: return Apply<OverlayBlk>(defaults, command, Overlay);
    case CommandType::kExtract: return Apply<ExtractBlk>(defaults, command, Extract);
    case CommandType::kSubstring: return Apply<SubstringBlk>(defaults, command, Substring);
    case CommandType::kGetMsg: return Apply<GetMsgBlk>(defaults, command, GetMsg);
    case CommandType::kPutMsg: return Apply<PutMsgBlk>(defaults, command, PutMsg);
    case CommandType::kSelect: return Apply<SelectBlk>(defaults, command, Select);
    case CommandType::kWaitOnMsgDepth: return Apply<WaitDepthBlk>(defaults, command, WaitOnMsgDepth);
    case CommandType::kWaitOnTime: return Apply<WaitTimeBlk>(defaults, command, WaitOnTime);
    case CommandType::kCompare: return Apply<CompareBlk>(defaults, command, Compare);
    case CommandType::kCommit: return Apply<CommitBlk>(defaults, command, ConnectionOnly<CommitBlk>);
    case CommandType::kBackout: return Apply<BackoutBlk>(defaults, command, ConnectionOnly<BackoutBlk>);
    case CommandType::kSystem: return Apply<SystemBlk>(defaults, command, System);
    case CommandType::kMqscCommand: return MqscCommand(static_cast<MqscCommandBlk&>(command));
    case CommandType::kPosition: return Position(static_cast<PositionBlk&>(command));
    default: return;  // the other types need no preparation
  }
}

}  // namespace korvane
