// The reason-code lists and IfFollowsRule.
#include "harness/run/reason_codes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "harness/run/run_test_fixture.h"

namespace korvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Table-driven tests for matching a code against a list, for the action that follows a match, and
// for the look-ahead to an If. The action test builds a new test, loop and command for each row,
// applies the lists once and then checks the returned action together with the side effects on
// command, test and MCB. The look-ahead test builds short command lists and asks about the first
// command.
TEST(MatchReasonCodeTest, LooksOnlyAtTheFirstCountCodes) {
  // 2080 is the 16th code and 2085 the 17th, just past the limit. The array is longer than 16 so
  // that a read beyond the limit would find 2085 and fail the row with count 17.
  const std::int32_t codes[ReasonCodeList::kMaxCodes + 4] = {2033, 2009, 0,  0, 0, 0, 0, 0, 0, 0,
                                                            0,    0,    0,  0, 0, 2080, 2085, 0, 0, 0};
  struct Row {
    std::int32_t count;
    std::int32_t rc;
    std::int32_t expected;
  };
  const Row rows[] = {
      {0, 2033, 0},  {1, 2033, 1}, {1, 2009, 0},  {2, 2009, 1},   {16, 2080, 1}, {15, 2080, 0},
      {-3, 2033, 0},
      {17, 2085, 0},  // a count above 16 reads no further than the 16th code
      {16, 0, 1},     // a zero code in the list matches a zero reason code
  };
  for (const Row& row : rows) {
    EXPECT_EQ(MatchReasonCode(row.count, codes, row.rc), row.expected) << row.count << " " << row.rc;
  }
  // A null list matches nothing, not even reason code 0, whatever the count says.
  EXPECT_EQ(MatchReasonCode(3, nullptr, 0), 0);
}

class ReasonCodeListsTest : public RunTest {};

// Each row starts from CC 2 and RC 2033 and differs in which lists hold 2033 and whether the
// command is in a loop. The first break row has it in all three lists and the first continue row
// in two, so these rows prove the order and not just the match.
TEST_F(ReasonCodeListsTest, BreakThenContinueThenSuppressDecideInThatOrder) {
  struct Row {
    const char* what;
    std::vector<std::int32_t> break_on, continue_on, suppressed;
    bool in_loop;
    ReasonCodeAction action;
    std::int32_t state;
    std::int32_t cc_after, rc_after;
    const char* message;  // null: none
  };
  const Row rows[] = {
      {"no list holds the code", {2009}, {2080}, {2085}, true, ReasonCodeAction::kNone, CMD_RUN, 2, 2033, nullptr},
      {"break in a loop", {2033}, {2033}, {2033}, true, ReasonCodeAction::kBreak, CMD_BREAK, 2, 2033,
       "I118 Test Num=004     GetMsg CC=2 RC=2033 matched <BreakOnRC> condition. "
       "Ending For/ForEver/ForEach loop Name=Loop1"},
      {"break outside a loop", {2033}, {}, {}, false, ReasonCodeAction::kBreak, CMD_BREAK, 2, 2033,
       "I118 Test Num=004     GetMsg CC=2 RC=2033 matched <BreakOnRC> condition. Ending Test Name=T4"},
      {"continue in a loop", {}, {2033}, {2033}, true, ReasonCodeAction::kContinue, CMD_CONTINUE, 2, 2033,
       "I119 Test Num=004     GetMsg CC=2 RC=2033 matched <ContinueOnRC> condition. "
       "Continuing For/ForEver/ForEach loop Name=Loop1"},
      {"continue outside a loop", {}, {2033}, {}, false, ReasonCodeAction::kContinue, CMD_CONTINUE, 2, 2033,
       "I119 Test Num=004     GetMsg CC=2 RC=2033 matched <ContinueOnRC> condition. Ending Test Name=T4"},
      {"suppressed", {}, {}, {2009, 2033}, true, ReasonCodeAction::kSuppressed, CMD_RUN, 0, 0,
       "I117 Test Num=004     GetMsg CC=2 RC=2033 suppressed. Condition code and reason code reset to zero."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new log for each row, so that the expected message must be the only line in it.
    control().log_stream.reset(std::tmpfile());
    // Starts as true because a jump has to clear it; the other rows check that it stays set.
    mcb_.no_progress = true;
    ForStartBlk loop(LoopKind::kFor);
    loop.name = "Loop1";
    TestInfoBlk test;
    test.number = 4;
    test.name = "T4";
    FakeBlk command(CommandType::kGetMsg, Plan());
    command.state = CMD_RUN;
    // A null loop stands for a command directly in the test, where the message must name T4
    // instead of Loop1.
    command.loop = row.in_loop ? &loop : nullptr;
    for (std::int32_t rc : row.break_on) command.reason_codes.break_on.Add(rc);
    for (std::int32_t rc : row.continue_on) command.reason_codes.continue_on.Add(rc);
    for (std::int32_t rc : row.suppressed) command.reason_codes.suppressed.Add(rc);
    std::int32_t cc = 2, rc = 2033;
    // The same block is passed twice, once as the command whose state changes and once as the
    // holder of the loop and the lists.
    EXPECT_EQ(ApplyReasonCodeLists(mcb_, test, command, command, cc, rc), row.action);
    EXPECT_EQ(command.state, row.state);
    EXPECT_EQ(cc, row.cc_after);
    EXPECT_EQ(rc, row.rc_after);
    if (row.message == nullptr) {
      EXPECT_THAT(LogLines(), IsEmpty());
    } else {
      EXPECT_THAT(LogLines(), ElementsAre(row.message));
    }
    // Only break and continue leave traces in the test and the MCB. Outside a loop they still
    // clear no_progress, but loop_to_leave stays null.
    const bool jumps = row.action == ReasonCodeAction::kBreak || row.action == ReasonCodeAction::kContinue;
    EXPECT_EQ(test.loop_to_leave, jumps && row.in_loop ? &loop : nullptr);
    EXPECT_EQ(mcb_.no_progress, !jumps);
    EXPECT_EQ(test.last_rc, jumps ? 2033 : 0);  // a jump stores the codes; the caller stores the rest
  }
}

// The rows vary the flags of the If and its distance from the current command. Either flag is
// enough on its own, and an If without flags does not count.
TEST(IfFollowsRuleTest, OnlyAnIfThatReadsLastCCOrLastRCDirectlyAfterTheCommand) {
  struct Row {
    const char* what;
    bool if_next;
    bool reads_cc, reads_rc;
    bool command_between;
    bool expected;
  };
  const Row rows[] = {
      {"If on LastRC next", true, false, true, false, true},
      {"If on LastCC next", true, true, false, false, true},
      {"If on neither", true, false, false, false, false},
      {"marked If one command later", true, false, true, true, false},
      {"no If", false, false, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TestInfoBlk test;
    AppendCommand(test.commands, std::make_unique<CommandBlk>(CommandType::kGetMsg));
    // The extra command moves a marked If to index 2, while only index 1 is examined, so the
    // answer must be false.
    if (row.command_between) AppendCommand(test.commands, std::make_unique<CommandBlk>(CommandType::kStdOut));
    if (row.if_next) {
      auto if_start = std::make_unique<IfStartBlk>();
      if_start->uses_last_cc = row.reads_cc;
      if_start->uses_last_rc = row.reads_rc;
      AppendCommand(test.commands, std::move(if_start));
    }
    // The command that would have failed is the first one, so its successor is at index 1, if
    // there is one.
    test.current_command = 0;
    EXPECT_EQ(IfFollowsRule(test), row.expected);
  }
  TestInfoBlk last;
  AppendCommand(last.commands, std::make_unique<CommandBlk>(CommandType::kGetMsg));
  EXPECT_FALSE(IfFollowsRule(last));  // the last command has no successor
}

}  // namespace
}  // namespace korvane
