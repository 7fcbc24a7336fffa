// Extract and Substring.
#include <gtest/gtest.h>

#include <string>

#include "harness/commands/file_commands.h"
#include "harness/data/data_commands.h"
#include "harness/data/step_test_fixture.h"
#include "harness/run/step_protocol.h"

namespace korvane {
namespace {

using namespace std::literals;

// Runs the Extract and Substring commands against small buffers and variables, then checks the
// stored value, the return codes and the log lines. Each fixture has a helper that adds a command
// block and fills in its settings as text; Steps then drives the command function over that block,
// and its results show whether the command completed. Buffers, variables, log lines and the
// failure flag outlive a single command within a test. The table tests therefore clear the log and
// variables at the start of each round, so that a check can't pass on what an earlier round left.
class ExtractTest : public StepTest {
 protected:
  ExtractBlk& Extract(std::string name, std::string pos, std::string len, std::string buffer = "B") {
    auto& c = Add<ExtractBlk>();
    c.name = std::move(name);
    c.pos = std::move(pos);
    c.len = std::move(len);
    c.buffer = std::move(buffer);
    return c;
  }
};

// A request fits when Pos + Len - 1 is no more than the data length, with Pos counted from 1. In
// the 11 bytes of "hello world", Pos 7 with Len 5 ends at byte 11 and succeeds, while Pos 11 with
// Len 2 ends at byte 12 and fails.
TEST_F(ExtractTest, BoundsOfTheRequest) {
  struct Case {
    const char* pos;
    const char* len;
    const char* want;  // the stored text; null: the command fails
    const char* line;  // a line the log must hold
  };
  // Pos 12 with Len 0 still fits, because 12 + 0 - 1 is 11. Pos 2147483647 with Len 2 ends at
  // 2147483648, one more than a 32-bit int can hold, so a sum kept in 32 bits could wrap and let
  // the request through.
  const Case cases[] = {
      {"1", "11", "hello world", "I176 Test Num=001     <Extract Name=\"V\" Pos=\"1\" Len=\"11\"> %V% string was assigned the value \"hello world\"."},
      {"7", "5", "world", nullptr},
      {"11", "1", "d", nullptr},
      {"12", "0", "", nullptr},  // an empty piece just past the data
      {"1", "12", nullptr, "E173 Test Num=001     <Extract Name=\"V\" Pos=\"1\" Len=\"12\"> request exceeds buffer=\"B\" length of 11 bytes."},
      {"11", "2", nullptr, "E173"},
      {"0", "3", nullptr, "E+++ Test Num=001     Pos=0 is less than 1."},
      {"-2", "3", nullptr, "E+++ Test Num=001     Pos=-2 is less than 1."},
      {"2", "-1", nullptr, "E+++ Test Num=001     Len=-1 is negative."},
      {"2147483647", "2", nullptr, "E173"},  // no overflow in Pos + Len - 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Pos=" << c.pos << " Len=" << c.len);
    ClearLog();
    test.buffers.clear();
    // V must go as well as the log: a command that stored nothing could otherwise pass on the
    // value of the previous round.
    test.variables.clear();
    PutBuffer("B", "hello world");
    auto& block = Extract("V", c.pos, c.len);
    const auto results = Steps(ExecuteExtractCmd, block);
    // An empty want is a success that stores an empty string; a null pointer marks failure.
    if (c.want != nullptr) {
      EXPECT_EQ(results.back(), 0);
      EXPECT_EQ(Value("V"), c.want);
    } else {
      EXPECT_TRUE(Failed(results));
      EXPECT_EQ(test.last_cc, 2);
      EXPECT_EQ(test.last_rc, kRcBadRequest);
      // The rows that expect an E+++ detail line must also log the general E173 line exactly once.
      // A failing row always needs a line, since a std::string is built from it here without a
      // null check.
      if (std::string(c.line).rfind("E+++", 0) == 0) {
        EXPECT_EQ(LogLinesOf("E173").size(), 1u);
      }
    }
    if (c.line != nullptr) {
      EXPECT_TRUE(Logged(c.line)) << c.line;
    }
  }
  // Range errors fail the command but leave the failure flag at 0, unlike a control value that is
  // not a number.
  EXPECT_EQ(mcb.failure, 0);
}

// The buffer holds 5000 bytes, so both requests lie inside the data and the 4096-byte limit alone
// decides. 4096 is accepted and 4097 is refused with E174 rather than E173.
TEST_F(ExtractTest, TheWorkAreaHoldsAtMost4096Bytes) {
  PutBuffer("B", std::string(5000, 'x'));
  auto& ok = Extract("V", "1", "4096");
  EXPECT_EQ(Steps(ExecuteExtractCmd, ok).back(), 0);
  EXPECT_EQ(Value("V"), std::string(4096, 'x'));
  auto& over = Extract("V", "1", "4097");
  EXPECT_TRUE(Failed(Steps(ExecuteExtractCmd, over)));
  EXPECT_EQ(test.last_rc, kRcBadRequest);
  EXPECT_TRUE(Logged("E174 Test Num=001     <Extract Name=\"V\" Pos=\"1\" Len=\"4097\"> length value exceeds maximum work area length of 4096 bytes."));
}

TEST_F(ExtractTest, StoresByTheTargetsType) {
  // Counting from 1, "00123" is at 1 to 5, "2.50" at 11 to 14 and "abc" at 16 to 18.
  PutBuffer("B", "00123 12a 2.50 abc"s);
  // The piece goes through the target's type and format: "00123" is the number 123, which "%05d"
  // pads back to "00123".
  PutVar("N", "0", VarType::kNum)->format = "%05d";
  PutVar("D", "0", VarType::kDouble);
  PutVar("S", "", VarType::kStr)->format = "[%s]";

  auto& num = Extract("N", "1", "5");
  EXPECT_EQ(Steps(ExecuteExtractCmd, num).back(), 0);
  EXPECT_EQ(Value("N"), "00123");
  EXPECT_TRUE(Logged("%N% number was assigned the value \"00123\" Format=\"%05d\"."));

  auto& dbl = Extract("D", "11", "4");
  EXPECT_EQ(Steps(ExecuteExtractCmd, dbl).back(), 0);
  // D has no format of its own, so 2.50 comes back with six decimals.
  EXPECT_EQ(Value("D"), "2.500000");

  auto& str = Extract("S", "16", "3");
  EXPECT_EQ(Steps(ExecuteExtractCmd, str).back(), 0);
  EXPECT_EQ(Value("S"), "[abc]");
  EXPECT_EQ(mcb.failure, 0);
}

// A failed conversion to Num sets the failure flag as well as failing the command, and the target
// keeps its old value 7. The E198 line from the conversion comes before the E175 line from
// Extract.
TEST_F(ExtractTest, NonNumericDataForANumTargetEndsTheRun) {
  PutBuffer("B", "12a");
  PutVar("N", "7", VarType::kNum);
  auto& c = Extract("N", "1", "3");
  EXPECT_TRUE(Failed(Steps(ExecuteExtractCmd, c)));
  EXPECT_EQ(test.last_rc, kRcDependentStep);
  EXPECT_EQ(Value("N"), "7");
  const std::vector<std::string> errors = LogLinesOf("E");
  ASSERT_GE(errors.size(), 2u);
  EXPECT_EQ(errors[0], "E198 Test Num=001     Non-numeric value \"12a\" for \"N\".");
  EXPECT_EQ(errors[1], "E175 Test Num=001     <Extract Name=\"N\" Pos=\"1\" Len=\"3\"> extracted data \"12a\" is not numeric.");
  EXPECT_EQ(mcb.failure, kFailed);
}

// The same kind of bad data for a Double target logs E175 but leaves the failure flag at 0. Code
// that merges the two conversions must keep this difference.
TEST_F(ExtractTest, NonNumericDataForADoubleTargetFailsOnlyTheCommand) {
  PutBuffer("B", "1x5");
  PutVar("D", "0", VarType::kDouble);
  auto& c = Extract("D", "1", "3");
  EXPECT_TRUE(Failed(Steps(ExecuteExtractCmd, c)));
  EXPECT_TRUE(Logged("E175"));
  EXPECT_EQ(mcb.failure, 0);
}

// Len 5 is checked against the buffer's 5 bytes, zero byte included, so the request is valid; the
// stored text is then cut to "ab".
TEST_F(ExtractTest, TheTextEndsAtTheFirstZeroByte) {
  PutBuffer("B", "ab\0cd"s);
  auto& c = Extract("V", "1", "5");
  EXPECT_EQ(Steps(ExecuteExtractCmd, c).back(), 0);
  EXPECT_EQ(Value("V"), "ab");
}

// "Item[%i%]" becomes "Item[3]" before the target is looked up. No such variable exists, so one is
// created under the resolved name.
TEST_F(ExtractTest, ANewTargetIsAStrAndNamesResolveTheirSubscripts) {
  PutBuffer("B", "abc");
  PutVar("i", "3");
  auto& c = Extract("Item[%i%]", "2", "2");
  EXPECT_EQ(Steps(ExecuteExtractCmd, c).back(), 0);
  ASSERT_NE(Var("Item[3]"), nullptr);
  EXPECT_EQ(Var("Item[3]")->type, VarType::kStr);
  EXPECT_EQ(Value("Item[3]"), "bc");
}

TEST_F(ExtractTest, Failures) {
  PutBuffer("B", "abc");
  {
    auto& c = Extract("V", "1", "3", "Missing");
    EXPECT_TRUE(Failed(Steps(ExecuteExtractCmd, c)));
    EXPECT_EQ(test.last_rc, kRcBufferNotFound);
    EXPECT_TRUE(Logged("E+++ Test Num=001     Unable to locate/allocate Buffer=Missing."));
    EXPECT_EQ(Buffer("Missing"), nullptr);  // Extract creates no buffer
  }
  {
    // A control value that is not a number sets the failure flag, so the next block has to clear
    // it to start afresh.
    auto& c = Extract("V", "one", "3");
    EXPECT_TRUE(Failed(Steps(ExecuteExtractCmd, c)));
    EXPECT_EQ(test.last_rc, kRcNotNumeric);
    EXPECT_TRUE(Logged("E172 Test Num=001     <Extract Name=\"V\" Pos=\"one\" Len=\"3\"> a control value is not numeric."));
    EXPECT_EQ(mcb.failure, kFailed);
  }
  {
    mcb.failure = 0;
    auto& c = Extract("V", "%undefined%", "3");
    EXPECT_TRUE(Failed(Steps(ExecuteExtractCmd, c)));
    EXPECT_EQ(test.last_rc, kRcUnresolved);
  }
}

// A List target is no error: the command completes with 0, logs that nothing was stored, and the
// variable still has no value.
TEST_F(ExtractTest, AnObjectTargetIsLeftAlone) {
  PutBuffer("B", "abc");
  PutVar("L", std::nullopt, VarType::kList);
  auto& c = Extract("L", "1", "3");
  EXPECT_EQ(Steps(ExecuteExtractCmd, c).back(), 0);
  EXPECT_FALSE(Var("L")->value.has_value());
  EXPECT_TRUE(Logged("%L% is a List variable: nothing was stored."));
}

// Holds the Substring helper. From names a source variable, where Extract takes a buffer.
class SubstringTest : public StepTest {
 protected:
  SubstringBlk& Substring(std::string name, std::string from, std::string pos, std::string len) {
    auto& c = Add<SubstringBlk>();
    c.name = std::move(name);
    c.from = std::move(from);
    c.pos = std::move(pos);
    c.len = std::move(len);
    return c;
  }
};

TEST_F(SubstringTest, CopiesAPieceOfAVariable) {
  struct Case {
    const char* pos;
    const char* len;
    const char* want;  // null: fails with 9980
    const char* line;
  };
  // The bounds rule is the one Extract follows: in the 5 bytes of "hello", Pos 4 with Len 2 ends
  // at byte 5 and fits, while Pos 2 with Len 5 ends at byte 6 and fails.
  const Case cases[] = {
      {"1", "5", "hello", "I190 Test Num=001     <Substring Name=\"T\" From=\"S\" Pos=\"1\" Len=\"5\"> %T% string was assigned the value \"hello\"."},
      {"4", "2", "lo", nullptr},
      {"2", "5", nullptr, "E187 Test Num=001     <Substring Name=\"T\" From=\"S\" Pos=\"2\" Len=\"5\"> request exceeds From=\"S\" length of 5 bytes."},
      {"0", "1", nullptr, "Pos=0 is less than 1"},
      {"1", "-3", nullptr, "Len=-3 is negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Pos=" << c.pos << " Len=" << c.len);
    ClearLog();
    test.variables.clear();
    PutVar("S", "hello");
    auto& block = Substring("T", "S", c.pos, c.len);
    const auto results = Steps(ExecuteSubstringCmd, block);
    if (c.want != nullptr) {
      EXPECT_EQ(results.back(), 0);
      EXPECT_EQ(Value("T"), c.want);
    } else {
      EXPECT_TRUE(Failed(results));
      EXPECT_EQ(test.last_rc, kRcBadRequest);
    }
    if (c.line != nullptr) {
      EXPECT_TRUE(Logged(c.line)) << c.line;
    }
  }
}

// A missing source variable is reported with kRcBufferNotFound, the code that Extract gives for a
// missing buffer.
TEST_F(SubstringTest, Failures) {
  PutVar("S", "12x45");
  PutVar("N", "0", VarType::kNum);
  {
    auto& c = Substring("T", "Nowhere", "1", "1");
    EXPECT_TRUE(Failed(Steps(ExecuteSubstringCmd, c)));
    EXPECT_EQ(test.last_rc, kRcBufferNotFound);
    EXPECT_TRUE(Logged("E+++ Test Num=001     Unable to locate variable From=Nowhere."));
  }
  {
    // With 5000 bytes in the source, Len 4097 fails on the work area limit and not on the bounds.
    PutVar("Long", std::string(5000, 'y'));
    auto& c = Substring("T", "Long", "1", "4097");
    EXPECT_TRUE(Failed(Steps(ExecuteSubstringCmd, c)));
    EXPECT_TRUE(Logged("E188 Test Num=001     <Substring Name=\"T\" From=\"Long\" Pos=\"1\" Len=\"4097\"> length value exceeds maximum work area length of 4096 bytes."));
  }
  {
    // The piece "12x" is within bounds and fails only when it is stored in a Num, so N must still
    // hold "0".
    auto& c = Substring("N", "S", "1", "3");
    EXPECT_TRUE(Failed(Steps(ExecuteSubstringCmd, c)));
    EXPECT_EQ(test.last_rc, kRcDependentStep);
    EXPECT_TRUE(Logged("E189 Test Num=001     <Substring Name=\"N\" From=\"S\" Pos=\"1\" Len=\"3\"> Substringed data \"12x\" is not numeric."));
    EXPECT_EQ(Value("N"), "0");
  }
  {
    // Cleared here so that the check at the end of this block sees only the flag set by Len "x".
    mcb.failure = 0;
    auto& c = Substring("T", "S", "1", "x");
    EXPECT_TRUE(Failed(Steps(ExecuteSubstringCmd, c)));
    EXPECT_EQ(test.last_rc, kRcNotNumeric);
    EXPECT_TRUE(Logged("E186 Test Num=001     <Substring Name=\"T\" From=\"S\" Pos=\"1\" Len=\"x\"> a control value is not numeric."));
    EXPECT_EQ(mcb.failure, kFailed);
  }
}

// Storing overwrites the value the piece is taken from, so the piece has to survive that: bytes 3
// and 4 of "abcdef" leave "cd" in S.
TEST_F(SubstringTest, SourceAndTargetMayBeTheSameVariable) {
  PutVar("S", "abcdef");
  auto& c = Substring("S", "S", "3", "2");
  EXPECT_EQ(Steps(ExecuteSubstringCmd, c).back(), 0);
  EXPECT_EQ(Value("S"), "cd");
}

}  // namespace
}  // namespace korvane
