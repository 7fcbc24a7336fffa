/*
 * Runs EvaluateCondition and EvaluateBuffer over tables of short texts and compares return values,
 * computed values and exact log lines. The fixture supplies the control block, the test block and
 * the log that is read back. Separate cases cover evaluation without logging, an unclosed quote
 * and an expression without an operator.
 */
#include "harness/exec/condition.h"

#include <gtest/gtest.h>

#include <string>

#include "harness/values/values_test_fixture.h"

namespace korvane {
namespace {

class ConditionTest : public ValuesTest {};

// One condition with its expected outcome. The log line shows the chosen comparison type and the
// stripped copy, so a row checks the type decision and the copying along with the result.
struct CondCase {
  const char* condition;
  int result;
  const char* log;  // the I255 line
};

// Some rows turn on a single byte. "1O" holds a letter, so it compares as a string. "1.2.3" is not
// a number either, and against "1.3" the third byte decides, 2 before 3. "B" sorts before "a"
// because upper case letters come first in ASCII. In "1.LE.2.GT.3" the left side is the text
// "1.LE.2", which sorts before "3", so .GT. is FALSE.
TEST_F(ConditionTest, OperatorsTypesAndTheLoggedCopy) {
  const CondCase cases[] = {
      // Integers: by value, leading zeros and all.
      {"010 .EQ. 10", 1, "I255 Test Num=007     Integer Cond=\"010.EQ.10\" evaluated as TRUE."},
      {"9 .LT. 10", 1, "I255 Test Num=007     Integer Cond=\"9.LT.10\" evaluated as TRUE."},
      {"-3 .GT. -10", 1, "I255 Test Num=007     Integer Cond=\"-3.GT.-10\" evaluated as TRUE."},
      {"5 .GE. 5", 1, "I255 Test Num=007     Integer Cond=\"5.GE.5\" evaluated as TRUE."},
      {"5 .LE. 4", 0, "I255 Test Num=007     Integer Cond=\"5.LE.4\" evaluated as FALSE."},
      {"5 .NE. 5", 0, "I255 Test Num=007     Integer Cond=\"5.NE.5\" evaluated as FALSE."},
      {"4294967296 .GT. 1", 1, "I255 Test Num=007     Integer Cond=\"4294967296.GT.1\" evaluated as TRUE."},
      // Doubles as soon as one side has a point.
      {"1.5 .GT. 1", 1, "I255 Test Num=007     Double Cond=\"1.5.GT.1\" evaluated as TRUE."},
      {"2.0 .EQ. 2", 1, "I255 Test Num=007     Double Cond=\"2.0.EQ.2\" evaluated as TRUE."},
      {"-.5 .LT. 0", 1, "I255 Test Num=007     Double Cond=\"-.5.LT.0\" evaluated as TRUE."},
      // Strings: byte-wise, and as soon as one side is not a number.
      {"1O .EQ. 10", 0, "I255 Test Num=007     String Cond=\"1O.EQ.10\" evaluated as FALSE."},
      {"abc .EQ. abc", 1, "I255 Test Num=007     String Cond=\"abc.EQ.abc\" evaluated as TRUE."},
      {"abc .LT. abd", 1, "I255 Test Num=007     String Cond=\"abc.LT.abd\" evaluated as TRUE."},
      {"abc .GT. ab", 1, "I255 Test Num=007     String Cond=\"abc.GT.ab\" evaluated as TRUE."},
      {"ab .NE. abc", 1, "I255 Test Num=007     String Cond=\"ab.NE.abc\" evaluated as TRUE."},
      {"B .LT. a", 1, "I255 Test Num=007     String Cond=\"B.LT.a\" evaluated as TRUE."},
      {"1.2.3 .LT. 1.3", 1, "I255 Test Num=007     String Cond=\"1.2.3.LT.1.3\" evaluated as TRUE."},
      {".EQ.", 1, "I255 Test Num=007     String Cond=\".EQ.\" evaluated as TRUE."},
      {" .NE. x", 1, "I255 Test Num=007     String Cond=\".NE.x\" evaluated as TRUE."},
      // Quotes keep their blanks, are not copied and force a string comparison.
      {"'abc' .EQ. 'abc '", 0, "I255 Test Num=007     String Cond=\"abc.EQ.abc \" evaluated as FALSE."},
      {"'a b' .EQ. 'a b'", 1, "I255 Test Num=007     String Cond=\"a b.EQ.a b\" evaluated as TRUE."},
      {"'10' .EQ. 010", 0, "I255 Test Num=007     String Cond=\"10.EQ.010\" evaluated as FALSE."},
      {"\t10\n.EQ. 10 ", 1, "I255 Test Num=007     Integer Cond=\"10.EQ.10\" evaluated as TRUE."},
      // The search order decides, not the position.
      {"x.NE.y.EQ.z", 0, "I255 Test Num=007     String Cond=\"x.NE.y.EQ.z\" evaluated as FALSE."},
      {"x.NE.y .EQ. x.NE.y", 1, "I255 Test Num=007     String Cond=\"x.NE.y.EQ.x.NE.y\" evaluated as TRUE."},
      {"1 .LE. 2 .GT. 3", 0, "I255 Test Num=007     String Cond=\"1.LE.2.GT.3\" evaluated as FALSE."},
      // No predicate.
      {"1 EQ 1", -1, "I255 Test Num=007     Unknown Cond=\"1EQ1\" evaluated as Unknown."},
      {"", -1, "I255 Test Num=007     Unknown Cond=\"\" evaluated as Unknown."},
      {"a .eq. a", -1, "I255 Test Num=007     Unknown Cond=\"a.eq.a\" evaluated as Unknown."},
  };
  for (const auto& c : cases) {
    // Without this the lines of earlier rows would still be there, and the comparison below
    // expects exactly one line.
    ClearLog();
    EXPECT_EQ(EvaluateCondition(mcb, test, c.condition, true), c.result) << c.condition;
    EXPECT_EQ(LogLines(), std::vector<std::string>{c.log}) << c.condition;
  }
  // Checked after all rows, those returning -1 included: a condition without a predicate is an
  // ordinary outcome and does not set the failure flag.
  EXPECT_FALSE(mcb.Failed());
}

// The return values must not depend on the log argument. The second call takes the path without a
// predicate, which has its own LogMsg call and its own test of the flag.
TEST_F(ConditionTest, WithoutLoggingNothingIsWritten) {
  EXPECT_EQ(EvaluateCondition(mcb, test, "1 .EQ. 1", false), 1);
  EXPECT_EQ(EvaluateCondition(mcb, test, "no predicate", false), -1);
  EXPECT_TRUE(LogLines().empty());
}

// The two sides are equal as integers but differ as strings, so a result of 1 with the word
// Integer proves that the open quote did not force a string comparison.
TEST_F(ConditionTest, AnUnclosedQuoteKeepsItsBlanksButDoesNotForceAString) {
  EXPECT_EQ(EvaluateCondition(mcb, test, "1 .EQ. '01", true), 1);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"I255 Test Num=007     Integer Cond=\"1.EQ.01\" evaluated as TRUE."});
}

// One expression with its expected outcome. The member that the mode does not use is expected to
// keep its default 0, and so are both members when the computation fails.
struct EvalCase {
  const char* expression;
  EvalMode mode;
  EvalOutcome outcome;
  std::int32_t integer;
  double real;
  const char* error;
};

// Integer division truncates toward zero and the remainder fits it: -7 gives -3 and -1, since -3 *
// 2 - 1 = -7. The double remainder truncates both operands first, so 7.9 and 2.5 become 7 and 2
// and leave 1.0, while 0.5 becomes 0 and fails as a remainder by zero.
TEST_F(ConditionTest, EvaluateBufferComputesEachOperator) {
  const EvalCase cases[] = {
      {"3 .MUL. 4", EvalMode::kInteger, EvalOutcome::kComputed, 12, 0, ""},
      {"3 .ADD. 4", EvalMode::kInteger, EvalOutcome::kComputed, 7, 0, ""},
      {"3 .SUB. 4", EvalMode::kInteger, EvalOutcome::kComputed, -1, 0, ""},
      {"-7 .DIV. 2", EvalMode::kInteger, EvalOutcome::kComputed, -3, 0, ""},
      {"-7 .REM. 2", EvalMode::kInteger, EvalOutcome::kComputed, -1, 0, ""},
      {"7.9 .ADD. 1", EvalMode::kInteger, EvalOutcome::kComputed, 8, 0, ""},  // leading values 7 and 1
      {"abc .ADD. 5", EvalMode::kInteger, EvalOutcome::kComputed, 5, 0, ""},
      {"1 .ADD. 2 .SUB. 1", EvalMode::kInteger, EvalOutcome::kComputed, 3, 0, ""},  // split at .ADD.
      {"7 .DIV. 2", EvalMode::kDouble, EvalOutcome::kComputed, 0, 3.5, ""},
      {"1.5 .MUL. 3", EvalMode::kDouble, EvalOutcome::kComputed, 0, 4.5, ""},
      {"7.9 .REM. 2.5", EvalMode::kDouble, EvalOutcome::kComputed, 0, 1.0, ""},
      {"1 .DIV. 0", EvalMode::kInteger, EvalOutcome::kFailed, 0, 0, "division by zero"},
      {"1 .REM. 0", EvalMode::kInteger, EvalOutcome::kFailed, 0, 0, "remainder by zero"},
      {"1 .DIV. 0.0", EvalMode::kDouble, EvalOutcome::kFailed, 0, 0, "division by zero"},
      {"1 .REM. 0.5", EvalMode::kDouble, EvalOutcome::kFailed, 0, 0, "remainder by zero"},
      {"2147483647 .ADD. 1", EvalMode::kInteger, EvalOutcome::kFailed, 0, 0,
       "the result does not fit a 32-bit integer"},
      {"9999999999 .ADD. 1", EvalMode::kInteger, EvalOutcome::kFailed, 0, 0,
       "an operand does not fit a 32-bit integer"},
  };
  for (const auto& c : cases) {
    // A new result for each row, so that a value or error left by the row before can't satisfy the
    // checks.
    EvalResult r;
    EXPECT_EQ(EvaluateBuffer(mcb, test, c.expression, c.mode, r), c.outcome) << c.expression;
    EXPECT_EQ(r.integer, c.integer) << c.expression;
    // Exact comparison works here because 3.5, 4.5 and 1.0 have exact binary representations.
    EXPECT_EQ(r.real, c.real) << c.expression;
    EXPECT_EQ(r.error, c.error) << c.expression;
  }
  // Arithmetic failures are only handed back in the error text. Writing them to the log is left to
  // the caller.
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(ConditionTest, EvaluateBufferWithoutOperatorLeavesTheResult) {
  EvalResult r;
  // A value other than the default 0, so the check below can tell an untouched result from one
  // that was reset.
  r.integer = 42;
  EXPECT_EQ(EvaluateBuffer(mcb, test, "3 times 4", EvalMode::kInteger, r), EvalOutcome::kNoOperator);
  EXPECT_EQ(r.integer, 42);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"I255 Test Num=007     Unknown Cond=\"3times4\" evaluated as Unknown."});
}

}  // namespace
}  // namespace korvane
