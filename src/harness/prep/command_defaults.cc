// Defaults per command type (see command_defaults.h). Each function takes the command block and the
// Defaults section's block of the same type, or null.
#include "harness/prep/command_defaults.h"

#include <string_view>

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

// Fills the settings of one command `c` from the Defaults block `d` (may be null), then from a
// built-in default; without a built-in the setting is only ensured.
template <class Blk>
struct Filler {
  // A reference, so the const call operator can still write to the command's block.
  Blk& c;
  const Blk* d;

  // Fills in order of precedence: the Defaults text is tried first, and the built-in reaches only
  // a setting that is still empty. With Q "APP.Q" in the Defaults block, a GetMsg without Q ends
  // with "APP.Q" and not "KORVANE.OUT".
  void operator()(OptText Blk::*field, std::string_view builtin = {}) const {
    FillSetting(c.*field, d != nullptr ? &(d->*field) : nullptr);
    FillSetting(c.*field, builtin);
  }
  /// Settings that stay missing unless the Defaults block has the field.
  void WhenDefaultHasIt(OptText Blk::*field) const {
    // Unlike the call operator this keeps "no value" apart from "": an own empty text is kept, an
    // empty default is taken over, and without either the setting has no value.
    FillMissingSetting(c.*field, d != nullptr ? &(d->*field) : nullptr);
  }
};

void GetFile(GetFileBlk& c, const GetFileBlk* d) {
  using B = GetFileBlk;
  const Filler<B> fill{c, d};
  fill(&B::mqmd, kTestMqmd);
  fill(&B::rfh2, kTestRfh2);
  fill(&B::buffer, kTestBuff);
  fill(&B::file, "FileIn.txt");
  fill(&B::mqmd_file);
  fill(&B::rfh2_file);
  fill(&B::dir, kDirRef);
  fill(&B::cmd_max_wait, kNoMaxWait);
}

void PutFile(PutFileBlk& c, const PutFileBlk* d) {
  using B = PutFileBlk;
  const Filler<B> fill{c, d};
  fill(&B::mqmd, kTestMqmd);
  fill(&B::rfh2, kTestRfh2);
  fill(&B::buffer, kTestBuff);
  // Both header file settings have to be filled before the data file, whose built-in depends on
  // them, and filling also gives them the value that the dereference below needs. An RFH2 file
  // "rfh.xml" from the Defaults section alone makes the data file's built-in "" instead of
  // "FileOut.txt".
  fill(&B::mqmd_file);
  fill(&B::rfh2_file);
  fill(&B::dir, kDirRef);
  fill.WhenDefaultHasIt(&B::data_var);
  // The flag can only be switched on here; a PutFile cannot turn off an append set in the Defaults
  // section.
  if (d != nullptr && d->append) c.append = true;
  // Only a PutFile that writes no MQMD or RFH2 file writes the data file by default.
  fill(&B::file, c.mqmd_file->empty() && c.rfh2_file->empty() ? "FileOut.txt" : "");
}

void InlineData(InlineDataBlk& c, const InlineDataBlk* d) {
  using B = InlineDataBlk;
  const Filler<B> fill{c, d};
  fill(&B::buffer, kTestBuff);
  fill(&B::data);
}

void Overlay(OverlayBlk& c, const OverlayBlk* d) {
  using B = OverlayBlk;
  const Filler<B> fill{c, d};
  fill(&B::pos, "1");
  fill(&B::len, "0");
  fill(&B::buffer, kTestBuff);
  fill(&B::data);
}

void Extract(ExtractBlk& c, const ExtractBlk* d) {
  using B = ExtractBlk;
  const Filler<B> fill{c, d};
  fill(&B::name);
  fill(&B::pos, "1");
  fill(&B::len, "0");
  fill(&B::buffer, kTestBuff);
}

void Substring(SubstringBlk& c, const SubstringBlk* d) {
  using B = SubstringBlk;
  const Filler<B> fill{c, d};
  fill(&B::name);
  fill(&B::from);
  fill(&B::pos, "1");
  fill(&B::len, "0");
}

void GetMsg(GetMsgBlk& c, const GetMsgBlk* d) {
  using B = GetMsgBlk;
  const Filler<B> fill{c, d};
  fill(&B::mqmd, kTestMqmd);
  fill(&B::rfh2, kTestRfh2);
  fill(&B::connection, kDefConn);
  fill(&B::buffer, kTestBuff);
  fill(&B::q, "KORVANE.OUT");
  fill(&B::cmd_max_wait, kNoMaxWait);
  fill(&B::gmo_options);
  fill(&B::gmo_match_options);
  // These four have no built-in and may end without a value, so an absent setting stays distinct
  // from one given as empty.
  fill.WhenDefaultHasIt(&B::msg_id);
  fill.WhenDefaultHasIt(&B::correl_id);
  fill.WhenDefaultHasIt(&B::group_id);
  fill.WhenDefaultHasIt(&B::msg_seq_number);
  // A GmoWait from the Defaults section counts as given; the built-in "0" does not.
  fill(&B::gmo_wait);
  // Has to sit between the two fills: after the built-in "0" every GetMsg would have text here and
  // count as given. A Defaults GmoWait of "500" sets the flag, as does the command's own.
  if (HasText(c.gmo_wait)) c.gmo_wait_given = true;
  FillSetting(c.gmo_wait, "0");
}

void PutMsg(PutMsgBlk& c, const PutMsgBlk* d) {
  using B = PutMsgBlk;
  const Filler<B> fill{c, d};
  fill(&B::mqmd, kTestMqmd);
  fill(&B::connection, kDefConn);
  fill(&B::buffer, kTestBuff);
  fill(&B::q, "KORVANE.IN");
  fill(&B::qmgr);
  fill(&B::pmo_options);
  fill.WhenDefaultHasIt(&B::data_var);
  fill.WhenDefaultHasIt(&B::msg_id);
  fill.WhenDefaultHasIt(&B::correl_id);
  fill.WhenDefaultHasIt(&B::group_id);
  fill.WhenDefaultHasIt(&B::msg_seq_number);
  fill.WhenDefaultHasIt(&B::format);
  // An RFH2 variable named by the command or the Defaults section replaces the default header.
  fill(&B::rfh2);
  // Tested before the built-in name goes in, or the flag would be cleared for every PutMsg. Naming
  // "TestRFH2" explicitly clears it too, although the text is then the same as the built-in.
  if (HasText(c.rfh2)) c.rfh2_by_default = false;
  FillSetting(c.rfh2, kTestRfh2);
}

void Select(SelectBlk& c, const SelectBlk* d) {
  using B = SelectBlk;
  const Filler<B> fill{c, d};
  fill(&B::mqmd, kTestMqmd);
  fill(&B::buffer, kTestBuff);
  fill(&B::msg_set_name, "TestMsgSet");
  fill(&B::msg_num, "AUTO");
}

void WaitOnMsgDepth(WaitDepthBlk& c, const WaitDepthBlk* d) {
  using B = WaitDepthBlk;
  const Filler<B> fill{c, d};
  fill(&B::connection, kDefConn);
  fill(&B::q, "KORVANE.OUT");
  fill(&B::depth, "1");
  fill(&B::cmd_max_wait, kNoMaxWait);
}

void WaitOnTime(WaitTimeBlk& c, const WaitTimeBlk* d) {
  using B = WaitTimeBlk;
  const Filler<B> fill{c, d};
  // The three texts are filled whatever the kind, so several can be set at once: an own Interval
  // "5" next to a Defaults Time "12:00:00" leaves both in the block, with the kind still
  // kInterval.
  fill(&B::interval);
  fill(&B::interval_millis);
  fill(&B::time);
  // A kind set by the command wins; otherwise the Defaults kind is used, and kInterval when that
  // has none either.
  if (c.kind == WaitKind::kNone) {
    c.kind = (d != nullptr && d->kind != WaitKind::kNone) ? d->kind : WaitKind::kInterval;
  }
  // With no text at all the kind is overruled, so even a command of kind kTime becomes an Interval
  // of "10". The dereferences rely on the three fills above, which leave no setting without a
  // value.
  if (c.interval->empty() && c.interval_millis->empty() && c.time->empty()) {
    c.kind = WaitKind::kInterval;
    c.interval = "10";
  }
}

void Compare(CompareBlk& c, const CompareBlk* d) {
  using B = CompareBlk;
  const Filler<B> fill{c, d};
  fill(&B::buffer, kTestBuff);
  fill(&B::file);
  fill(&B::mask);
  fill(&B::regex);
  fill(&B::r1);
  fill(&B::r2);
  fill(&B::dir, kDirRef);
  if (d != nullptr && d->log_and_continue) c.log_and_continue = true;
}

template <class Blk>
void ConnectionOnly(Blk& c, const Blk* d) {
  // Serves Commit and Backout, for which the connection is the one setting filled.
  Filler<Blk>{c, d}(&Blk::connection, kDefConn);
}

void System(SystemBlk& c, const SystemBlk* d) { Filler<SystemBlk>{c, d}(&SystemBlk::command); }

// MqscCommand and Position have no Defaults block: built-in defaults only.
void MqscCommand(MqscCommandBlk& c, const MqscCommandBlk*) {
  // The unnamed Defaults parameter is there only to match the function type that Apply takes.
  FillSetting(c.connection, kDefConn);
  FillSetting(c.buffer, "MqscBuff");
  FillSetting(c.q, "SYSTEM.ADMIN.COMMAND.QUEUE");
  FillSetting(c.mqsc_reply_dynamic_q, "KORVANE.MQSC.REPLY.QUEUE.*");
  FillSetting(c.cmd_max_wait, kNoMaxWait);
}

void Position(PositionBlk& c, const PositionBlk*) { FillSetting(c.from, "1"); }

// The command as its block type, and the Defaults block of the same type (or null).
template <class Blk>
void Apply(const DefaultsInfoBlk* defaults, CommandBlk& command, void (*fill)(Blk&, const Blk*)) {
  const CommandBlk* d = defaults != nullptr ? defaults->DefaultFor(command.type) : nullptr;
  // A block of another type is dropped, since the cast below would read it as a Blk.
  if (d != nullptr && d->type != command.type) d = nullptr;
  fill(static_cast<Blk&>(command), static_cast<const Blk*>(d));
}

}  // namespace

// Picks the fill function by the command's type tag. Each case must name the block class that
// belongs to its type, because Apply casts to it unchecked.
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
    // Null instead of `defaults`: a Defaults section has no effect on this type or on Position.
    case CommandType::kMqscCommand: return Apply<MqscCommandBlk>(nullptr, command, MqscCommand);
    case CommandType::kPosition: return Apply<PositionBlk>(nullptr, command, Position);
    default: return;  // the other types need no preparation
  }
}

}  // namespace korvane
