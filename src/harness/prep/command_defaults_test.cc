/*
 * Applies the defaults to freshly built command blocks and checks the texts, flags and absent
 * values they end with. A null Defaults section isolates the built-ins, while DefaultBlock plants
 * a block in a section to show which source wins. The settings with rules of their own, such as
 * the GmoWait and RFH2 flags, PutFile's data file and the kind of a WaitOnTime, have separate
 * cases, and one long test goes through the plain built-ins of other types. Each command block is
 * used for a single call, so no case depends on another.
 */
#include "harness/prep/command_defaults.h"

#include <gtest/gtest.h>

#include <memory>

#include "harness/commands/commands.h"
#include "harness/core/defaults_info_blk.h"

namespace korvane {
namespace {

// A Defaults section with one block of the given type; returns the block to fill in.
template <class Blk>
Blk& DefaultBlock(DefaultsInfoBlk& defaults) {
  // A slot's index is the type number less one, so Select, type 9, goes into slot 8.
  auto block = std::make_unique<Blk>();
  // Taken before the move empties `block`; it stays valid while `defaults` owns the block.
  Blk& ref = *block;
  defaults.commands[static_cast<int>(ref.type) - 1] = std::move(block);
  return ref;
}

TEST(CommandDefaults, GetMsgWithNoSettingsGetsTheBuiltins) {
  GetMsgBlk c;
  ApplyCommandDefaults(nullptr, c);
  EXPECT_EQ(c.connection, "DefConn");
  EXPECT_EQ(c.q, "KORVANE.OUT");
  EXPECT_EQ(c.buffer, "TestBuff");
  EXPECT_EQ(c.mqmd, "TestMQMD");
  EXPECT_EQ(c.rfh2, "TestRFH2");
  EXPECT_EQ(c.cmd_max_wait, "-1");
  EXPECT_EQ(c.gmo_wait, "0");
  EXPECT_FALSE(c.gmo_wait_given);  // the built-in "0" is not a given GmoWait
  EXPECT_EQ(c.gmo_options, "");
  // No built-in exists for these, so they keep no value, whereas GmoOptions above is ensured as
  // "".
  EXPECT_FALSE(c.msg_id.has_value());
  EXPECT_FALSE(c.msg_seq_number.has_value());
}

// Applies one Defaults block to two commands: one without settings, which takes everything the
// block offers, and one with its own Q and CorrelId, which keeps both.
TEST(CommandDefaults, DefaultsSectionFillsOnlyWhatTheCommandLeavesEmpty) {
  DefaultsInfoBlk defaults;
  GetMsgBlk& d = DefaultBlock<GetMsgBlk>(defaults);
  d.q = "APP.Q";
  d.gmo_wait = "500";
  d.msg_id = "";          // an empty identifier default counts
  d.correl_id = "CID";

  GetMsgBlk plain;
  ApplyCommandDefaults(&defaults, plain);
  EXPECT_EQ(plain.q, "APP.Q");
  EXPECT_EQ(plain.gmo_wait, "500");
  EXPECT_TRUE(plain.gmo_wait_given);
  EXPECT_EQ(plain.msg_id, "");
  EXPECT_EQ(plain.correl_id, "CID");
  EXPECT_FALSE(plain.group_id.has_value());
  EXPECT_EQ(plain.buffer, "TestBuff");

  GetMsgBlk own;
  own.q = "OWN.Q";
  own.correl_id = "";  // given empty: stays empty
  ApplyCommandDefaults(&defaults, own);
  EXPECT_EQ(own.q, "OWN.Q");
  EXPECT_EQ(own.correl_id, "");
}

// Covers the three sources of the RFH2 name; the flag survives only when the name comes from the
// built-in.
TEST(CommandDefaults, PutMsgKeepsTheRfh2DefaultFlagUnlessAnRfh2IsNamed) {
  PutMsgBlk builtin;
  ApplyCommandDefaults(nullptr, builtin);
  EXPECT_TRUE(builtin.rfh2_by_default);
  EXPECT_EQ(builtin.rfh2, "TestRFH2");
  EXPECT_EQ(builtin.q, "KORVANE.IN");
  // The queue manager name is ensured as "", while Format and DataVar may stay without a value.
  EXPECT_EQ(builtin.qmgr, "");
  EXPECT_FALSE(builtin.format.has_value());
  EXPECT_FALSE(builtin.data_var.has_value());

  PutMsgBlk own;
  own.rfh2 = "MyRfh2";
  ApplyCommandDefaults(nullptr, own);
  EXPECT_FALSE(own.rfh2_by_default);

  DefaultsInfoBlk defaults;
  PutMsgBlk& d = DefaultBlock<PutMsgBlk>(defaults);
  d.rfh2 = "DefaultRfh2";
  d.format = "MQSTR";
  d.data_var = "Payload";
  PutMsgBlk from_defaults;
  ApplyCommandDefaults(&defaults, from_defaults);
  EXPECT_FALSE(from_defaults.rfh2_by_default);
  EXPECT_EQ(from_defaults.rfh2, "DefaultRfh2");
  EXPECT_EQ(from_defaults.format, "MQSTR");
  EXPECT_EQ(from_defaults.data_var, "Payload");
}

TEST(CommandDefaults, PutFileWritesTheDataFileByDefaultOnlyWithoutMqmdOrRfh2Files) {
  PutFileBlk plain;
  ApplyCommandDefaults(nullptr, plain);
  EXPECT_EQ(plain.file, "FileOut.txt");
  EXPECT_EQ(plain.dir, "%Dir%");
  EXPECT_FALSE(plain.append);

  PutFileBlk with_mqmd;
  with_mqmd.mqmd_file = "md.xml";
  ApplyCommandDefaults(nullptr, with_mqmd);
  // The MQMD file alone switches the data file off: its built-in becomes "", not "FileOut.txt".
  EXPECT_EQ(with_mqmd.file, "");
  EXPECT_EQ(with_mqmd.rfh2_file, "");

  DefaultsInfoBlk defaults;
  PutFileBlk& d = DefaultBlock<PutFileBlk>(defaults);
  d.rfh2_file = "rfh.xml";
  d.append = true;
  PutFileBlk from_defaults;
  ApplyCommandDefaults(&defaults, from_defaults);
  EXPECT_EQ(from_defaults.rfh2_file, "rfh.xml");
  // An RFH2 file taken from the Defaults section counts like an own one, which works because it is
  // filled before the data file.
  EXPECT_EQ(from_defaults.file, "");
  EXPECT_TRUE(from_defaults.append);
}

TEST(CommandDefaults, WaitOnTimeKind) {
  // The own_ fields go into the command, the default_ fields into a Defaults block when
  // with_default is set, and the last two fields are the expected result.
  struct Row {
    WaitKind own_kind;
    OptText own_interval, own_millis, own_time;
    bool with_default;
    WaitKind default_kind;
    // The one text the Defaults block gets; its Interval and IntervalMillis keep their initial
    // state.
    OptText default_time;
    WaitKind kind;
    OptText interval;
  } rows[] = {
      // Nothing anywhere: Interval "10".
      {WaitKind::kNone, "", "", "", false, WaitKind::kNone, std::nullopt, WaitKind::kInterval, "10"},
      // A given empty Interval: still Interval "10".
      {WaitKind::kInterval, "", "", "", false, WaitKind::kNone, std::nullopt, WaitKind::kInterval, "10"},
      // Own IntervalMillis.
      {WaitKind::kIntervalMillis, "", "250", "", false, WaitKind::kNone, std::nullopt,
       WaitKind::kIntervalMillis, ""},
      // No kind of its own: the default's kind and text.
      {WaitKind::kNone, "", "", "", true, WaitKind::kTime, "12:00:00", WaitKind::kTime, ""},
      // Its own kind wins over the default's.
      {WaitKind::kInterval, "5", "", "", true, WaitKind::kTime, "12:00:00", WaitKind::kInterval, "5"},
  };
  for (const Row& row : rows) {
    // Without a default the section is still passed, but holds no WaitOnTime block, so this also
    // covers a section that lacks the type.
    DefaultsInfoBlk defaults;
    if (row.with_default) {
      WaitTimeBlk& d = DefaultBlock<WaitTimeBlk>(defaults);
      d.kind = row.default_kind;
      d.time = row.default_time;
    }
    WaitTimeBlk c;
    c.kind = row.own_kind;
    c.interval = row.own_interval;
    c.interval_millis = row.own_millis;
    c.time = row.own_time;
    ApplyCommandDefaults(&defaults, c);
    EXPECT_EQ(c.kind, row.kind);
    // For the rows of another kind this expects "": the built-in "10" must not appear beside a
    // text that is present.
    EXPECT_EQ(c.interval, row.interval);
  }
}

// Passes a null section throughout, so each expected text is a built-in or, where there is none,
// the ensured "".
TEST(CommandDefaults, BuiltinsOfTheOtherCommands) {
  ExtractBlk extract;
  ApplyCommandDefaults(nullptr, extract);
  EXPECT_EQ(extract.pos, "1");
  EXPECT_EQ(extract.len, "0");
  EXPECT_EQ(extract.buffer, "TestBuff");

  OverlayBlk overlay;
  ApplyCommandDefaults(nullptr, overlay);
  EXPECT_EQ(overlay.pos, "1");
  EXPECT_EQ(overlay.len, "0");
  EXPECT_EQ(overlay.data, "");

  SubstringBlk substring;
  ApplyCommandDefaults(nullptr, substring);
  EXPECT_EQ(substring.pos, "1");
  EXPECT_EQ(substring.len, "0");

  InlineDataBlk inline_data;
  ApplyCommandDefaults(nullptr, inline_data);
  EXPECT_EQ(inline_data.buffer, "TestBuff");
  EXPECT_EQ(inline_data.data, "");

  GetFileBlk get_file;
  ApplyCommandDefaults(nullptr, get_file);
  EXPECT_EQ(get_file.file, "FileIn.txt");
  EXPECT_EQ(get_file.dir, "%Dir%");
  EXPECT_EQ(get_file.cmd_max_wait, "-1");
  EXPECT_EQ(get_file.mqmd_file, "");

  SelectBlk select;
  ApplyCommandDefaults(nullptr, select);
  EXPECT_EQ(select.msg_set_name, "TestMsgSet");
  EXPECT_EQ(select.msg_num, "AUTO");
  EXPECT_EQ(select.mqmd, "TestMQMD");

  WaitDepthBlk depth;
  ApplyCommandDefaults(nullptr, depth);
  EXPECT_EQ(depth.connection, "DefConn");
  EXPECT_EQ(depth.q, "KORVANE.OUT");
  EXPECT_EQ(depth.depth, "1");
  EXPECT_EQ(depth.cmd_max_wait, "-1");

  CompareBlk compare;
  ApplyCommandDefaults(nullptr, compare);
  EXPECT_EQ(compare.buffer, "TestBuff");
  EXPECT_EQ(compare.dir, "%Dir%");
  EXPECT_EQ(compare.regex, "");
  EXPECT_EQ(compare.r1, "");

  CommitBlk commit;
  ApplyCommandDefaults(nullptr, commit);
  EXPECT_EQ(commit.connection, "DefConn");
  BackoutBlk backout;
  ApplyCommandDefaults(nullptr, backout);
  EXPECT_EQ(backout.connection, "DefConn");

  SystemBlk system;
  ApplyCommandDefaults(nullptr, system);
  EXPECT_EQ(system.command, "");

  MqscCommandBlk mqsc;
  ApplyCommandDefaults(nullptr, mqsc);
  EXPECT_EQ(mqsc.connection, "DefConn");
  EXPECT_EQ(mqsc.buffer, "MqscBuff");
  EXPECT_EQ(mqsc.q, "SYSTEM.ADMIN.COMMAND.QUEUE");
  EXPECT_EQ(mqsc.mqsc_reply_dynamic_q, "KORVANE.MQSC.REPLY.QUEUE.*");
  EXPECT_EQ(mqsc.cmd_max_wait, "-1");

  PositionBlk position;
  ApplyCommandDefaults(nullptr, position);
  EXPECT_EQ(position.from, "1");
}

// Shows both ways a default arrives: an empty text such as Mask is filled while the own Dir "mine"
// beats "expected", and the flag is switched on without regard to the command.
TEST(CommandDefaults, CompareTakesLogAndContinueAndTextsFromTheDefaults) {
  DefaultsInfoBlk defaults;
  CompareBlk& d = DefaultBlock<CompareBlk>(defaults);
  d.log_and_continue = true;
  d.dir = "expected";
  d.mask = "mask.txt";
  CompareBlk c;
  c.dir = "mine";
  ApplyCommandDefaults(&defaults, c);
  EXPECT_TRUE(c.log_and_continue);
  EXPECT_EQ(c.dir, "mine");
  EXPECT_EQ(c.mask, "mask.txt");
}

}  // namespace
}  // namespace korvane
