/*
 * Checks the pass tests for each kind of loop and the options that each mode gives. The loops are
 * never run: the tests set the counter or the current element by hand, as a running loop would
 * have left them, and ask about that single moment.
 */
#include "harness/msg/loop_pass.h"

#include <cmqc.h>
#include <gtest/gtest.h>

#include "harness/commands/control_flow_commands.h"
#include "harness/core/test_info_blk.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

TEST(LoopPass, ForLoopFirstAndLastPasses) {
  TestInfoBlk test;
  ForStartBlk loop(LoopKind::kFor);
  loop.from_value = 1;
  loop.to_value = 3;
  struct Case {
    std::int32_t counter;
    bool first, last;
  };
  // One row for each pass of a loop from 1 to 3, where only the ends give true.
  for (const Case& c : {Case{1, true, false}, Case{2, false, false}, Case{3, false, true}}) {
    loop.counter = c.counter;
    EXPECT_EQ(IsFirstLoopPass(test, &loop), c.first) << c.counter;
    EXPECT_EQ(IsLastLoopPass(test, &loop), c.last) << c.counter;
  }
  EXPECT_TRUE(IsFirstLoopPass(test, nullptr));
  EXPECT_TRUE(IsLastLoopPass(test, nullptr)) << "outside a loop every pass is the last";
}

TEST(LoopPass, ForEverHasNoLastPass) {
  TestInfoBlk test;
  ForStartBlk loop(LoopKind::kForEver);
  // From, to and counter are all equal, which would be the last pass of a For, so the false below
  // comes from the loop kind alone.
  loop.from_value = loop.to_value = loop.counter = 1;
  EXPECT_TRUE(IsFirstLoopPass(test, &loop));
  EXPECT_FALSE(IsLastLoopPass(test, &loop));
}

TEST(LoopPass, ForEachFollowsTheCurrentElement) {
  TestInfoBlk test;
  VarInfoBlk* list = AppendNewVariable(test.variables, VarType::kList, "Items", std::nullopt);
  ASSERT_NE(list, nullptr);
  for (const char* v : {"a", "b", "c"}) list->List()->Append(v);
  ForStartBlk loop(LoopKind::kForEach);
  loop.list = "Items";
  auto it = list->List()->elements.begin();
  // The loop holds the address of the element inside the list, so the test must point into the
  // list itself and not at a copy of the text.
  loop.current_element = &*it;
  EXPECT_TRUE(IsFirstLoopPass(test, &loop));
  EXPECT_FALSE(IsLastLoopPass(test, &loop));
  ++it;
  loop.current_element = &*it;
  EXPECT_FALSE(IsFirstLoopPass(test, &loop));
  EXPECT_FALSE(IsLastLoopPass(test, &loop));
  ++it;
  loop.current_element = &*it;
  EXPECT_TRUE(IsLastLoopPass(test, &loop));
  // The current element is still the last one, but the list can no longer be found by name, and
  // the answer must then be false and not a crash.
  loop.list = "Missing";
  EXPECT_FALSE(IsLastLoopPass(test, &loop));
}

TEST(LoopPass, ModesGiveTheirOptions) {
  // The fixed modes are given the pass flag that would mislead them, to show that only the
  // automatic modes look at it.
  EXPECT_EQ(BrowseOption(BrowseMode::kNone, true), 0);
  EXPECT_EQ(BrowseOption(BrowseMode::kFirst, false), MQGMO_BROWSE_FIRST);
  EXPECT_EQ(BrowseOption(BrowseMode::kNext, true), MQGMO_BROWSE_NEXT);
  EXPECT_EQ(BrowseOption(BrowseMode::kAuto, true), MQGMO_BROWSE_FIRST);
  EXPECT_EQ(BrowseOption(BrowseMode::kAuto, false), MQGMO_BROWSE_NEXT);
  EXPECT_EQ(GroupFlagsFor(GroupMode::kNone, true), MqmdGroupFlags::kNone);
  EXPECT_EQ(GroupFlagsFor(GroupMode::kNext, true), MqmdGroupFlags::kInGroup);
  EXPECT_EQ(GroupFlagsFor(GroupMode::kLast, false), MqmdGroupFlags::kLastInGroup);
  EXPECT_EQ(GroupFlagsFor(GroupMode::kAuto, false), MqmdGroupFlags::kInGroup);
  EXPECT_EQ(GroupFlagsFor(GroupMode::kAuto, true), MqmdGroupFlags::kLastInGroup);
}

}  // namespace
}  // namespace korvane
