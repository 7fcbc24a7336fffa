/*
 * Steps math commands through ExecuteMathCmd with the driver of ExecTest and checks return values,
 * variables, return codes and log lines. Two tables carry most of the cases, one for successful
 * computations with their remainders and one for failures. The rest covers the creation of a
 * remainder variable, an Eval without an operator, an unusable target and a state outside the step
 * sequence. Most cases put a variable T in place first, build a block that names it and then run
 * the block to its end.
 */
#include "harness/exec/math_cmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/commands/variable_commands.h"
#include "harness/exec/exec_test_fixture.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;

class MathCmdTest : public ExecTest {
 protected:
  // Removes a variable of the same name before adding the new one, so that table rows can set up T
  // again and again without leaving duplicates in the list.
  VarInfoBlk* Target(VarType type, std::string value, std::string name = "T") {
    test.variables.remove_if([&name](const Owned<VarInfoBlk>& v) { return v->name == name; });
    return Put(test.variables, name, std::move(value), type);
  }
  // The block names T as its target. An empty rem means no remainder variable, since Initialise
  // treats an empty setting as missing.
  static std::unique_ptr<MathFunctionBlk> Block(MathFunction f, std::string operand, std::string rem = "") {
    auto blk = std::make_unique<MathFunctionBlk>(f);
    blk->name = "T";
    blk->rem = std::move(rem);
    blk->expression = std::move(operand);
    return blk;
  }
};

TEST_F(MathCmdTest, AddWithItsMessages) {
  Target(VarType::kNum, "5");
  auto blk = Block(MathFunction::kAdd, "3");
  Steps s = Run(ExecuteMathCmd, *blk);
  // One value per visit: Initialise, Run and the closing step, which accounts for the "completed
  // successfully" line.
  EXPECT_EQ(s.returns, (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(ValueOf("T"), "8");
  EXPECT_EQ(LogLines(), (Lines{
                            "I044 Test Num=007   Command=Add. Initialise.",
                            "I045 Test Num=007   Command=Add. Run.",
                            "I+++ Test Num=007     %T% was assigned the value \"8\" after <Add> of 5 + 3 Format=\"%d\".",
                            "I038 Test Num=007   Command=Add completed successfully. ExecutionTime=0.000000.",
                        }));
}

// One successful command with the texts expected in the variables and in the log. The lines are
// given without their common prefix and final period, which the loop adds.
struct MathCase {
  MathFunction function;
  VarType target_type;
  const char* target;
  const char* operand;
  VarType rem_type;  // kList: no remainder variable
  const char* result;
  const char* remainder;
  const char* line;      // the value line
  const char* rem_line;  // the remainder line, or nullptr
};

TEST_F(MathCmdTest, EachFunctionWithItsRemainder) {
  // List serves as the marker for no remainder because no row here uses a List variable as its
  // remainder.
  constexpr VarType kNoRem = VarType::kList;
  // The Divide rows pair target and remainder types. 7 / 2 leaves 1 in a Num but the fraction
  // 0.500000 in a Double, because the arithmetic is integer. 7.5 / 2 leaves 1 in either type,
  // since both values are truncated to 7 and 2 first. The signed row gives -3 and -1, as -3 * 2 -
  // 1 = -7.
  const MathCase cases[] = {
      {MathFunction::kSubtract, VarType::kNum, "5", "8", kNoRem, "-3", nullptr,
       "%T% was assigned the value \"-3\" after <Subtract> of 5 - 8 Format=\"%d\"", nullptr},
      {MathFunction::kMultiply, VarType::kNum, "-4", "3", kNoRem, "-12", nullptr,
       "%T% was assigned the value \"-12\" after <Multiply> of -4 * 3 Format=\"%d\"", nullptr},
      {MathFunction::kDivide, VarType::kNum, "7", "2", VarType::kNum, "3", "1",
       "%T% was assigned the value \"3\" after <Divide> of 7 / 2 Format=\"%d\"",
       "%R% was assigned the remainder \"1\" after <Divide> of 7 / 2 Format=\"%d\""},
      {MathFunction::kDivide, VarType::kNum, "-7", "2", VarType::kNum, "-3", "-1",
       "%T% was assigned the value \"-3\" after <Divide> of -7 / 2 Format=\"%d\"",
       "%R% was assigned the remainder \"-1\" after <Divide> of -7 / 2 Format=\"%d\""},
      {MathFunction::kDivide, VarType::kNum, "7", "2", VarType::kDouble, "3", "0.500000",
       "%T% was assigned the value \"3\" after <Divide> of 7 / 2 Format=\"%d\"",
       "%R% was assigned the remainder \"0.500000\" after <Divide> of 7 / 2 Format=\"%lf\""},
      {MathFunction::kDivide, VarType::kDouble, "7.5", "2", VarType::kDouble, "3.750000", "1.000000",
       "%T% was assigned the value \"3.750000\" after <Divide> of 7.500000 / 2.000000 Format=\"%lf\"",
       "%R% was assigned the remainder \"1.000000\" after <Divide> of 7.500000 / 2.000000 Format=\"%lf\""},
      {MathFunction::kDivide, VarType::kDouble, "7.5", "2", VarType::kNum, "3.750000", "1",
       "%T% was assigned the value \"3.750000\" after <Divide> of 7.500000 / 2.000000 Format=\"%lf\"",
       "%R% was assigned the remainder \"1\" after <Divide> of 7.500000 / 2.000000 Format=\"%d\""},
      {MathFunction::kAdd, VarType::kNum, "1", "1", VarType::kNum, "2", "0",
       "%T% was assigned the value \"2\" after <Add> of 1 + 1 Format=\"%d\"",
       "%R% was assigned the remainder \"0\" after <Add> of 1 + 1 Format=\"%d\""},
      {MathFunction::kMultiply, VarType::kDouble, "1.5", "2", kNoRem, "3.000000", nullptr,
       "%T% was assigned the value \"3.000000\" after <Multiply> of 1.500000 * 2.000000 Format=\"%lf\"", nullptr},
      {MathFunction::kEval, VarType::kNum, "99", "3 .MUL. 4", kNoRem, "12", nullptr,
       "%T% was assigned the value \"12\" after <Eval> of 3 .MUL. 4 Format=\"%d\"", nullptr},
      {MathFunction::kEval, VarType::kDouble, "0", "7 .DIV. 2", VarType::kDouble, "3.500000", "0.000000",
       "%T% was assigned the value \"3.500000\" after <Eval> of 7 .DIV. 2 Format=\"%lf\"",
       "%R% was assigned the remainder \"0.000000\" after <Eval> of 7 .DIV. 2 Format=\"%lf\""},
      {MathFunction::kAdd, VarType::kStr, "5", "3", kNoRem, "8", nullptr,  // integer arithmetic on a Str
       "%T% was assigned the value \"8\" after <Add> of 5 + 3 Format=\"%s\"", nullptr},
  };
  for (const auto& c : cases) {
    Target(c.target_type, c.target);
    // An R left from an earlier row would be found again with its old type, and the row would then
    // test the wrong combination.
    test.variables.remove_if([](const Owned<VarInfoBlk>& v) { return v->name == "R"; });
    const bool with_rem = c.rem_type != kNoRem;
    // Created beforehand so that R can have a type other than the target's. Left to the command,
    // it would get the target's type.
    if (with_rem) Put(test.variables, "R", "", c.rem_type);
    ClearLog();
    auto blk = Block(c.function, c.operand, with_rem ? "R" : "");
    Steps s = Run(ExecuteMathCmd, *blk);
    const std::string label = std::string(blk->Name()) + " " + c.target + " " + c.operand;
    EXPECT_EQ(s.state, CMD_DONE) << label;
    EXPECT_EQ(ValueOf("T"), c.result) << label;
    Lines lines = LogLines();
    // Four lines are Initialise, Run, the value and the completion, and a remainder adds a fifth.
    // ASSERT is used because the checks below index into the vector.
    ASSERT_EQ(lines.size(), with_rem ? 5u : 4u) << label << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[2], std::string("I+++ Test Num=007     ") + c.line + ".") << label;
    if (with_rem) {
      EXPECT_EQ(ValueOf("R"), c.remainder) << label;
      EXPECT_EQ(lines[3], std::string("I+++ Test Num=007     ") + c.rem_line + ".") << label;
    }
  }
  EXPECT_FALSE(mcb.Failed());
}

// The subscript %i% resolves to 2, so the new variable is called Rest[2]. It takes the type Double
// from the target, and 9 / 4 leaves 1, stored as "1.000000".
TEST_F(MathCmdTest, TheRemainderVariableIsCreatedWithTheTargetsType) {
  Target(VarType::kDouble, "9");
  auto blk = Block(MathFunction::kDivide, "4", "Rest[%i%]");
  // Setting i after the block is built is early enough, because the name is resolved only when
  // Initialise runs.
  PutTest("i", "2");
  EXPECT_EQ(Run(ExecuteMathCmd, *blk).state, CMD_DONE);
  const VarInfoBlk* rest = FindVariable(test.variables, "Rest[2]");
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->type, VarType::kDouble);
  EXPECT_EQ(rest->value, "1.000000");
}

// The old value 42 shows that a store took place: without an operator the command still completes
// and assigns 0. The "Unknown" line comes third, after those of Initialise and Run.
TEST_F(MathCmdTest, EvalWithoutOperatorAssignsZero) {
  Target(VarType::kNum, "42");
  auto blk = Block(MathFunction::kEval, "3 times 4");
  EXPECT_EQ(Run(ExecuteMathCmd, *blk).state, CMD_DONE);
  EXPECT_EQ(ValueOf("T"), "0");
  EXPECT_EQ(LogLines()[2], "I255 Test Num=007     Unknown Cond=\"3times4\" evaluated as Unknown.");
}

// One failing command. The fatal member tells whether the failure flag of the control block is
// expected to be set afterwards, and detail is a complete log line.
struct MathFailCase {
  MathFunction function;
  VarType target_type;
  const char* target;
  const char* operand;
  const char* rem;
  bool fatal;
  const char* detail;
};

// The integer rows sit at the edge of the range: 2147483647 + 1 and -2147483648 * -1 both give
// 2147483648, one more than 32 bits hold. Dividing 7 by 0.5 fails only because R is given, since
// the divisor truncates to 0 for the remainder. Text that is not a number is fatal in the integer
// rows but not in the Double row.
TEST_F(MathCmdTest, FailuresGiveLastRC9990AndAClearLine) {
  const MathFailCase cases[] = {
      {MathFunction::kDivide, VarType::kNum, "7", "0", "", false,
       "E+++ Test Num=007     <Divide> of 7 / 0 failed: division by zero."},
      {MathFunction::kDivide, VarType::kNum, "7", "0", "R", false,
       "E+++ Test Num=007     <Divide> of 7 / 0 failed: division by zero."},
      {MathFunction::kDivide, VarType::kDouble, "7", "0.0", "", false,
       "E+++ Test Num=007     <Divide> of 7.000000 / 0.000000 failed: division by zero."},
      {MathFunction::kDivide, VarType::kDouble, "7", "0.5", "R", false,
       "E+++ Test Num=007     <Divide> of 7.000000 / 0.500000 failed: remainder by zero."},
      {MathFunction::kEval, VarType::kNum, "0", "1 .REM. 0", "", false,
       "E+++ Test Num=007     <Eval> of 1 .REM. 0 failed: remainder by zero."},
      {MathFunction::kAdd, VarType::kNum, "2147483647", "1", "", false,
       "E+++ Test Num=007     <Add> of 2147483647 + 1 failed: the result does not fit a 32-bit integer."},
      {MathFunction::kMultiply, VarType::kNum, "-2147483648", "-1", "", false,
       "E+++ Test Num=007     <Multiply> of -2147483648 * -1 failed: the result does not fit a 32-bit integer."},
      {MathFunction::kAdd, VarType::kNum, "5", "x", "", true, "E+++ Test Num=007     \"x\" is not numeric."},
      {MathFunction::kAdd, VarType::kNum, "five", "1", "", true, "E+++ Test Num=007     %T% is not numeric \"five\"."},
      {MathFunction::kAdd, VarType::kDouble, "1.5", "1.5x", "", false, "E+++ Test Num=007     \"1.5x\" is not numeric."},
      {MathFunction::kAdd, VarType::kNum, "5", "%nothing%", "", false,
       "E046 Test Num=007     Variable Name=\"nothing\" not defined. Trying to resolve=%nothing%."},
  };
  for (const auto& c : cases) {
    Target(c.target_type, c.target);
    ClearLog();
    // Fatal rows set this flag. Left in place, it would spoil the check of the next row and could
    // make the driver stop early.
    mcb.failure = 0;
    // Cleared so that the 2 and 9990 checked below must come from this row.
    test.last_cc = test.last_rc = 0;
    auto blk = Block(c.function, c.operand, c.rem);
    Steps s = Run(ExecuteMathCmd, *blk);
    const std::string label = std::string(blk->Name()) + " " + c.target + " " + c.operand;
    EXPECT_EQ(s.returns.back(), -1) << label;
    EXPECT_EQ(test.last_cc, 2) << label;
    EXPECT_EQ(test.last_rc, 9990) << label;
    EXPECT_EQ(mcb.Failed(), c.fatal) << label;
    // In these rows the failure comes before the first store, so the target must still hold its
    // starting text.
    EXPECT_EQ(ValueOf("T"), c.target) << label;  // unchanged
    Lines lines = LogLines();
    bool seen = false;
    // Searches all lines, so the check does not depend on how many others are written around the
    // expected one.
    for (const auto& l : lines) seen = seen || l == c.detail;
    EXPECT_TRUE(seen) << label << "\n" << ::testing::PrintToString(lines);
    // After a fatal failure the driver stops at CMD_FAILED, before the closing step, so the
    // "failed" line is expected only from the other rows.
    if (!c.fatal) {
      EXPECT_EQ(lines.back(), "E051 Test Num=007   Command=" + std::string(blk->Name()) +
                                  " failed. ExecutionTime=0.000000.") << label;
    }
  }
}

TEST_F(MathCmdTest, AMissingTargetIsE161) {
  auto blk = Block(MathFunction::kSubtract, "1");
  blk->name = "Nope";
  Steps s = Run(ExecuteMathCmd, *blk);
  // Two visits: the failing Initialise and the closing step, which returns -1 as well. Run is not
  // reached.
  EXPECT_EQ(s.returns, (std::vector<std::int32_t>{-1, -1}));
  EXPECT_EQ(LogLines()[1], "E161 Test Num=007     Command=<Subtract...> variable Name=\"Nope\" not defined.");
  EXPECT_EQ(test.last_rc, 9990);
  // A List target holds no number.
  Put(test.variables, "L", std::nullopt, VarType::kList);
  ClearLog();
  // The same block can be used again because the driver sets its state back to CMD_INITIALISE and
  // Initialise resolves the name anew.
  blk->name = "L";
  Run(ExecuteMathCmd, *blk);
  EXPECT_EQ(LogLines()[1], "E+++ Test Num=007     %L% is a List variable and holds no number.");
}

TEST_F(MathCmdTest, AStateItDoesNotHandleIsALogicError) {
  auto blk = Block(MathFunction::kAdd, "1");
  // The step function is called directly here, since the driver would overwrite this state with
  // CMD_INITIALISE.
  blk->state = CMD_BUILT;
  EXPECT_EQ(ExecuteMathCmd(mcb, test, *blk), -1);
  EXPECT_EQ(LogLines()[0], "E069 Test Num=007     ExecuteMathCmd logic error.");
  EXPECT_TRUE(mcb.Failed());
}

}  // namespace
}  // namespace korvane
