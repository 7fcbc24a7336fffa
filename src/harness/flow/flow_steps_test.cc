// The control-flow steps called in states they do not handle, on blocks of another type or with
// links the parser did not set: each is the logic error E069 naming its step function, with the
// failure flag, and never follows a missing link. One If chain stepped by hand shows the jumps.
#include "harness/flow/flow_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "harness/commands/control_flow_commands.h"
#include "harness/exec/exec_test_fixture.h"
#include "harness/run/step_table.h"

namespace korvane {
namespace {

// Calls the control-flow step functions directly on blocks that are appended to the test and
// linked by hand, which lets a test choose the state and leave links out. Add appends a block and
// hands back a typed reference; ExpectLogicError puts a block into a state, runs one step and
// checks the result, the new state, the failure flag and the last log line. The first three tests
// go through that helper, while the last two step an If chain themselves to check conditions and
// jumps.
class FlowStepsTest : public ExecTest {
 protected:
  template <typename Blk, typename... Args>
  Blk& Add(Args&&... args) {
    return static_cast<Blk&>(*AppendCommand(test.commands, std::make_unique<Blk>(std::forward<Args>(args)...)));
  }

  // Clears the failure flag and the log first, so cases can follow one another on one fixture
  // without an earlier error passing for a new one.
  void ExpectLogicError(StepFunction step, CommandBlk& command, std::int32_t state, std::string_view name) {
    SCOPED_TRACE(std::string(name) + " in state " + std::to_string(state));
    mcb.failure = 0;
    ClearLog();
    command.state = state;
    EXPECT_EQ(step(mcb, test, command), -1);
    EXPECT_EQ(command.state, CMD_FAILED);
    EXPECT_TRUE(mcb.Failed());
    const auto lines = LogLines();
    // Stops the helper before back() is called on an empty vector.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "E069 Test Num=007     " + std::string(name) + " logic error.");
  }
};

TEST_F(FlowStepsTest, UnhandledStatesAreLogicErrors) {
  auto& start = Add<ForStartBlk>(LoopKind::kFor);
  auto& end = Add<ForEndBlk>(LoopKind::kFor);
  // The loop and If links are set so that the state, not a missing link, is what the steps reject.
  start.end = &end;
  end.start = &start;
  auto& if_start = Add<IfStartBlk>();
  auto& else_blk = Add<ElseBlk>();
  auto& if_end = Add<IfEndBlk>();
  if_start.next_branch = &else_blk;
  else_blk.start = &if_start;
  else_blk.end = &if_end;
  if_end.start = &if_start;
  auto& cont = Add<ContinueBlk>();
  auto& brk = Add<BreakBlk>();
  auto& exit_test = Add<ExitTestBlk>();
  auto& fail_test = Add<FailTestBlk>();
  auto& fin_start = Add<FinallyStartBlk>();

  struct Case {
    StepFunction step;
    CommandBlk* block;
    std::int32_t state;
    std::string_view name;
  };
  // The last two rows pass a block of another type in CMD_INITIALISE, so they exercise the type
  // check; the rows before them pair a step with its own block type and a state it does not
  // handle.
  const Case cases[] = {
      {ExecuteForStartCmd, &start, CMD_COMPLETED, "ExecuteForStartCmd"},
      {ExecuteForEndCmd, &end, CMD_DONE, "ExecuteForEndCmd"},
      {ExecuteIfStartCmd, &if_start, CMD_COMPLETED, "ExecuteIfStartCmd"},
      {ExecuteElseCmd, &else_blk, CMD_FAILED, "ExecuteElseCmd"},
      {ExecuteIfEndCmd, &if_end, CMD_RUN, "ExecuteIfEndCmd"},
      {ExecuteIfEndCmd, &if_end, CMD_FAILED, "ExecuteIfEndCmd"},
      {ExecuteContinueCmd, &cont, CMD_FAILED, "ExecuteContinueCmd"},
      {ExecuteBreakCmd, &brk, CMD_COMPLETED, "ExecuteBreakCmd"},
      {ExecuteExitTestCmd, &exit_test, CMD_FAILED, "ExecuteExitTestCmd"},
      {ExecuteFailTestCmd, &fail_test, CMD_COMPLETED, "ExecuteFailTestCmd"},
      {ExecuteFinallyStartCmd, &fin_start, CMD_COMPLETED, "ExecuteFinallyStartCmd"},
      {ExecuteFinallyEndCmd, &fin_start, CMD_INITIALISE, "ExecuteFinallyEndCmd"},  // a block of another type
      {ExecuteForEndCmd, &if_end, CMD_INITIALISE, "ExecuteForEndCmd"},
  };
  for (const Case& c : cases) ExpectLogicError(c.step, *c.block, c.state, c.name);
}

TEST_F(FlowStepsTest, MissingLinksAreLogicErrorsNotCrashes) {
  auto& start = Add<ForStartBlk>(LoopKind::kFor);  // no end block
  auto& end = Add<ForEndBlk>(LoopKind::kFor);      // no start block
  auto& if_start = Add<IfStartBlk>();              // no next branch
  auto& else_if = Add<ElseIfBlk>();                // no chain at all
  auto& else_blk = Add<ElseBlk>();
  auto& if_end = Add<IfEndBlk>();
  // These step and state pairs differ from the unhandled ones above, which leaves the missing link
  // as the cause under test.
  ExpectLogicError(ExecuteForStartCmd, start, CMD_INITIALISE, "ExecuteForStartCmd");
  ExpectLogicError(ExecuteForEndCmd, end, CMD_RUN, "ExecuteForEndCmd");
  ExpectLogicError(ExecuteIfStartCmd, if_start, CMD_INITIALISE, "ExecuteIfStartCmd");
  ExpectLogicError(ExecuteElseIfCmd, else_if, CMD_INITIALISE, "ExecuteElseIfCmd");
  ExpectLogicError(ExecuteElseCmd, else_blk, CMD_INITIALISE, "ExecuteElseCmd");
  ExpectLogicError(ExecuteIfEndCmd, if_end, CMD_COMPLETED, "ExecuteIfEndCmd");
}

TEST_F(FlowStepsTest, UnknownLoopKindIsALogicError) {
  auto& start = Add<ForStartBlk>(LoopKind::kNone);
  auto& end = Add<ForEndBlk>(LoopKind::kNone);
  // The end link is set, so the loop kind is what remains for the step to reject.
  start.end = &end;
  ExpectLogicError(ExecuteForStartCmd, start, CMD_INITIALISE, "ExecuteForStartCmd");
}

TEST_F(FlowStepsTest, ConditionWithoutPredicateAtRunTimeIsALogicError) {
  auto& if_start = Add<IfStartBlk>();
  auto& if_end = Add<IfEndBlk>();
  if_start.next_branch = &if_end;
  // The condition is only a variable reference, so its lack of a predicate shows up once the value
  // has been substituted.
  if_start.cond = "%x%";
  PutTest("x", "no predicate here");
  if_start.state = CMD_INITIALISE;
  // This call only moves the block to CMD_RUN; the condition is rejected by the second call.
  ASSERT_EQ(ExecuteIfStartCmd(mcb, test, if_start), 0);
  ASSERT_EQ(if_start.state, CMD_RUN);
  EXPECT_EQ(ExecuteIfStartCmd(mcb, test, if_start), -1);
  EXPECT_EQ(if_start.state, CMD_FAILED);
  EXPECT_TRUE(mcb.Failed());
  EXPECT_EQ(test.last_cc, 2);
  EXPECT_EQ(test.last_rc, 9970);
  EXPECT_EQ(LogLines().back(), "E069 Test Num=007     ExecuteIfStartCmd logic error.");
}

TEST_F(FlowStepsTest, FalseIfHandsOverToItsElseAndATakenFlagSkipsIt) {
  auto& if_start = Add<IfStartBlk>();
  auto& else_blk = Add<ElseBlk>();
  auto& if_end = Add<IfEndBlk>();
  if_start.cond = "1.EQ.2";
  if_start.next_branch = &else_blk;
  if_start.end = &if_end;
  else_blk.start = &if_start;
  else_blk.end = &if_end;
  if_end.start = &if_start;

  if_start.state = CMD_INITIALISE;
  // Starts at the If, so the later change of current_command to the Else shows that the step
  // itself jumped.
  test.current_command = if_start.position;
  ASSERT_EQ(ExecuteIfStartCmd(mcb, test, if_start), 0);
  // The first call reached CMD_RUN; this one finds 1.EQ.2 false and jumps. The If goes back to
  // CMD_INITIALISE, which leaves it ready to be run again.
  ASSERT_EQ(ExecuteIfStartCmd(mcb, test, if_start), 0);
  EXPECT_EQ(if_start.state, CMD_INITIALISE);
  EXPECT_EQ(test.current_command, else_blk.position);
  EXPECT_FALSE(if_start.branch_taken);

  // A flag left set (a Continue left a body of this If): the Else resumes at the If end.
  if_start.branch_taken = true;
  else_blk.state = CMD_INITIALISE;
  ClearLog();
  // One call is enough here: with the flag already set, the Else jumps straight from
  // CMD_INITIALISE without a CMD_RUN step.
  ASSERT_EQ(ExecuteElseCmd(mcb, test, else_blk), 0);
  EXPECT_EQ(else_blk.state, CMD_INITIALISE);
  EXPECT_EQ(test.current_command, if_end.position);
  EXPECT_EQ(LogLines().back(),
            "I258 Test Num=007   Command=Else. A prior condition has evaluated to TRUE resuming execution at </IF>.");

  const Steps steps = Run(ExecuteIfEndCmd, if_end);
  EXPECT_EQ(steps.state, CMD_DONE);
  EXPECT_FALSE(if_start.branch_taken);  // only the If end clears it
}

}  // namespace
}  // namespace korvane
