// Length, Position and FindPosition.
#include <gtest/gtest.h>

#include <string>

#include "harness/commands/file_commands.h"
#include "harness/data/data_commands.h"
#include "harness/data/step_test_fixture.h"
#include "harness/run/step_protocol.h"

namespace korvane {
namespace {

using namespace std::literals;

// Checks FindPosition directly, then the Length and Position commands through their steps. The
// direct table covers the arithmetic and the special results, and the command tests add name
// lookup, number formats, log lines and failures. The fixtures' helpers add a block with its
// settings as text, and Steps runs it. Results are compared as text, since Value reads what was
// stored in the target variable.
TEST(FindPositionTest, HitsAndMisses) {
  struct Case {
    std::string_view of, in;
    bool in_found;
    std::int32_t from, want;
  };
  // From 4, "lo" ends at 4 + 2 - 1 = 5 and still fits in "hello"; from 5 it would end at 6, which
  // is past the end and not merely a miss. An empty text that was found is also past the end,
  // while one that was not found is an unknown name.
  const Case cases[] = {
      {"lo", "hello", true, 1, 4},
      {"lo", "hello", true, 4, 4},
      {"lo", "hello", true, 5, kPositionPastEnd},
      {"xy", "hello", true, 1, kPositionNotFound},
      {"", "hello", true, 1, kPositionEmptyText},
      {"lo", "", false, 1, kPositionUnknownName},
      {"l", "hello", true, 1, 3},
      {"l", "hello", true, 4, 4},
      {"h", "hello", true, 2, kPositionNotFound},
      {"hello", "hello", true, 1, 1},
      {"hello!", "hello", true, 1, kPositionPastEnd},
      {"b", "a\0b"sv, true, 1, 3},  // zero bytes are data
      {"a", "", true, 1, kPositionPastEnd},
      {"o", "hello", true, 2147483647, kPositionPastEnd},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindPosition(c.of, c.in, c.in_found, c.from), c.want) << c.of << " in " << c.in << " from " << c.from;
  }
}

class LengthTest : public StepTest {
 protected:
  LengthBlk& Length(std::string name, std::string of) {
    auto& c = Add<LengthBlk>();
    c.name = std::move(name);
    c.of = std::move(of);
    return c;
  }
};

// Length looks among the test's variables, the Defaults list and the buffers, and reports which
// kind it found. Nothing found is stored as -1 and the command still completes.
TEST_F(LengthTest, OfAVariableABufferOrNothing) {
  PutVar("S", "hello");
  mcb.defaults->variables.push_back(MakeOwned<VarInfoBlk>());
  mcb.defaults->variables.back()->name = "D";
  mcb.defaults->variables.back()->value = "1234567";
  // Six bytes with two zeros in the middle, so a length that stopped at the first zero would give
  // 2.
  PutBuffer("B", "ab\0\0cd"s);
  struct Case {
    const char* of;
    const char* want;
    const char* type;
  };
  const Case cases[] = {
      {"S", "5", "Variable"},
      {"D", "7", "Variable"},      // from the Defaults list
      {"B", "6", "Buffer"},        // DataLen, not the text length
      {"Nothing", "-1", "Unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.of);
    ClearLog();
    auto& block = Length("L", c.of);
    EXPECT_EQ(Steps(ExecuteLengthCmd, block).back(), 0);
    EXPECT_EQ(Value("L"), c.want);
    EXPECT_EQ(Var("L")->type, VarType::kNum);
    EXPECT_TRUE(Logged("I266 Test Num=001     <Length Name=\"L\" Of=\"" + std::string(c.of) + "\"> is " + c.want +
                       " bytes. Type=" + c.type + "."));
  }
}

// "X[%i%]" becomes "X[2]", whose value "abc" has length 3. Ref holds the name of an existing
// variable, so following it by mistake would give 3 instead of -1.
TEST_F(LengthTest, TheNameIsResolvedBySubscriptsOnly) {
  PutVar("i", "2");
  PutVar("X[2]", "abc");
  PutVar("Ref", "X[2]");
  auto& c = Length("L", "X[%i%]");
  EXPECT_EQ(Steps(ExecuteLengthCmd, c).back(), 0);
  EXPECT_EQ(Value("L"), "3");
  auto& d = Length("L", "%Ref%");  // looked up as the name "%Ref%", which is not defined
  EXPECT_EQ(Steps(ExecuteLengthCmd, d).back(), 0);
  EXPECT_EQ(Value("L"), "-1");
}

TEST_F(LengthTest, StoresThroughTheTargetsFormat) {
  PutVar("S", "hello");
  // The existing Num target keeps its format, so the length 5 is stored as "005".
  PutVar("L", "0", VarType::kNum)->format = "%03d";
  auto& c = Length("L", "S");
  Steps(ExecuteLengthCmd, c);
  EXPECT_EQ(Value("L"), "005");
}

// Holds the Position helper. The target is P in each test here.
class PositionTest : public StepTest {
 protected:
  PositionBlk& Position(std::string of, std::string in, std::string from) {
    auto& c = Add<PositionBlk>();
    c.name = "P";
    c.of = std::move(of);
    c.in = std::move(in);
    c.from = std::move(from);
    return c;
  }
};

TEST_F(PositionTest, InAVariableOrABuffer) {
  PutVar("S", "hello");
  PutVar("What", "lo");
  // "lo" begins at index 3, after a zero byte, so its position is 4.
  PutBuffer("B", "xx\0lo"s);
  struct Case {
    const char* of;
    const char* in;
    const char* from;
    const char* want;
    const char* line;
  };
  // The negative results are told apart by number: -1 for no match, -2 for a start too near the
  // end, -3 for an empty text and -4 for an unknown name. The log shows Of as written, "%What%",
  // although the search uses its value.
  const Case cases[] = {
      {"%What%", "S", "1", "4", "I268 Test Num=001     <Position Name=\"P\" Of=\"%What%\" In=\"S\" From=\"1\"> is 4. Type=Variable."},
      {"lo", "S", "5", "-2", nullptr},
      {"xy", "S", "1", "-1", nullptr},
      {"", "S", "1", "-3", nullptr},
      {"lo", "B", "1", "4", "Type=Buffer."},
      {"lo", "Nothing", "1", "-4", "Type=Unknown."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.of << " in " << c.in);
    ClearLog();
    auto& block = Position(c.of, c.in, c.from);
    EXPECT_EQ(Steps(ExecutePositionCmd, block).back(), 0);
    EXPECT_EQ(Value("P"), c.want);
    if (c.line != nullptr) {
      EXPECT_TRUE(Logged(c.line)) << c.line;
    }
  }
  // Even after the rows with negative results the return code is 0.
  EXPECT_EQ(test.last_rc, 0);
}

// Zero, a negative number and a non-number get the same return code and log line; only the
// non-number sets the failure flag.
TEST_F(PositionTest, FromMustBeANumberOfAtLeastOne) {
  PutVar("S", "hello");
  struct Case {
    const char* from;
    bool fatal;
  };
  for (const Case& c : {Case{"0", false}, Case{"-1", false}, Case{"x", true}}) {
    SCOPED_TRACE(c.from);
    ClearLog();
    // Cleared each round so that the flag checked below belongs to this row, whatever order the
    // rows are in.
    mcb.failure = 0;
    auto& block = Position("l", "S", c.from);
    EXPECT_TRUE(Failed(Steps(ExecutePositionCmd, block)));
    EXPECT_EQ(test.last_rc, kRcNotNumeric);
    EXPECT_TRUE(Logged("E267 Test Num=001     <Position Name=\"P\" Of=\"l\" In=\"S\" From=\"" + std::string(c.from) +
                       "\"> From offset is not numeric or is less than 1."));
    EXPECT_EQ(mcb.failure != 0, c.fatal);
    // From is checked in the first step, before anything is stored, so the target is not even
    // created.
    EXPECT_EQ(Var("P"), nullptr);
  }
}

}  // namespace
}  // namespace korvane
