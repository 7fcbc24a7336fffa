/*
 * Checks the starting values of the MCB, the Control block and the Defaults block, and that an
 * Owned block is destroyed exactly once. Each test builds its own objects, so no state passes from
 * one to the next and their order does not matter.
 */
#include "harness/core/mcb.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(MCBTest, StartsClearedWithItsInitialFlags) {
  MCB mcb;
  EXPECT_FALSE(mcb.Failed());
  EXPECT_TRUE(mcb.no_progress);
  EXPECT_EQ(mcb.byte_order, kByteOrderLittle);
  EXPECT_TRUE(mcb.pending_tests.empty());
  EXPECT_EQ(mcb.commands.FailedTotal(), 0);
  EXPECT_EQ(mcb.clock, &SystemClock());
  mcb.Fail();
  EXPECT_EQ(mcb.failure, kFailed);
}

TEST(OwnedTest, ReleasingTwiceThroughTheOwnerIsHarmless) {
  struct Probe {
    // Counts through a pointer to an int of the test, so the count can still be read after the
    // Probe is gone.
    explicit Probe(int* count) : count(count) {}
    ~Probe() { ++*count; }
    int* count;
  };
  int destroyed = 0;
  Owned<Probe> owner = MakeOwned<Probe>(&destroyed);
  owner.reset();
  owner.reset();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(owner, nullptr);
}

TEST(ControlInfoBlkTest, Defaults) {
  ControlInfoBlk control;
  EXPECT_EQ(control.test_max_wait, 60);
  EXPECT_EQ(control.next_log_msg_interval, 5);
  EXPECT_EQ(control.concurrency, 1);
  EXPECT_EQ(control.concurrency_wait, 20);
  EXPECT_FALSE(control.log_file.has_value());
  MsgSetFileEntry entry;
  EXPECT_EQ(entry.parser_name, "MSGSET");
  EXPECT_EQ(entry.msg_set_name, "TestMsgSet");
}

TEST(DefaultsInfoBlkTest, OneDefaultPerCommandTypeUpToSystem) {
  DefaultsInfoBlk defaults;
  // Only two slots are filled, so a lookup for another type has to give null and not a neighbour's
  // default.
  defaults.commands[0] = std::make_unique<CommandBlk>(CommandType::kGetFile);
  defaults.commands[14] = std::make_unique<CommandBlk>(CommandType::kSystem);
  EXPECT_EQ(defaults.DefaultFor(CommandType::kGetFile)->type, CommandType::kGetFile);
  EXPECT_EQ(defaults.DefaultFor(CommandType::kSystem)->type, CommandType::kSystem);
  EXPECT_EQ(defaults.DefaultFor(CommandType::kPutFile), nullptr);
  EXPECT_EQ(defaults.DefaultFor(CommandType::kForStart), nullptr);
}

}  // namespace
}  // namespace korvane
