/*
 * Drives the step function of the variable commands with hand-made command blocks and checks the
 * step returns, the end state, the stored variable and the exact log lines. A test builds a block,
 * hands it to the fixture's Run, and reads the variable back by name. Variables, log, result codes
 * and the failure flag live in the fixture and carry over from run to run, so a test that runs
 * several cases resets what the next one depends on. The reader of object files is shared by the
 * whole process and is removed before and after each test.
 */
#include "harness/exec/var_cmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/commands/variable_commands.h"
#include "harness/exec/exec_test_fixture.h"
#include "harness/log/console_capture.h"
#include "harness/values/find_or_create.h"
#include "harness/values/list_info.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;

class VarCmdTest : public ExecTest {
 protected:
  // A test in this process may have left a reader of List and Table files installed.
  VarCmdTest() { SetObjectFileReader(nullptr); }
  // Runs even when an ASSERT leaves a test body early, so a reader installed as a lambda there
  // does not reach the next test.
  ~VarCmdTest() override { SetObjectFileReader(nullptr); }

  // `value` is the raw command text, with any %name% still unresolved. An empty `format` leaves
  // the choice to the command, which the cases below show as "%d" for Num and "%lf" for Double.
  // List, MQMD and RFH2 blocks also need `object` set by the caller.
  static std::unique_ptr<VarBlk> Block(VarType type, std::string name, std::string value, std::string format = "") {
    auto blk = std::make_unique<VarBlk>(type);
    blk->name = std::move(name);
    blk->value = std::move(value);
    blk->format = std::move(format);
    return blk;
  }
  // The seed travels in the block's `value`, and the variable name is fixed to "R", so two blocks
  // made here draw into the same variable.
  static std::unique_ptr<VarBlk> Random(std::string from, std::string to, std::string seed) {
    auto blk = Block(VarType::kRandomNum, "R", std::move(seed));
    blk->from = std::move(from);
    blk->to = std::move(to);
    return blk;
  }
};

// One successful run takes three steps, each returning 0. The Initialise line is written before
// the name is resolved, which is why ResName is empty there and filled in the Run line. The value
// 12 passes through "%04d" and is both stored and logged as "0012".
TEST_F(VarCmdTest, NumStoresThroughTheFormatWithTheStandardMessages) {
  auto blk = Block(VarType::kNum, "Count", "12", "%04d");
  Steps s = Run(ExecuteVarCmd, *blk);
  EXPECT_EQ(s.returns, (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(s.state, CMD_DONE);
  EXPECT_EQ(ValueOf("Count"), "0012");
  EXPECT_EQ(LogLines(), (Lines{
                            "I044 Test Num=007   Command=Num Name=\"Count\" ResName=\"\". Initialise.",
                            "I045 Test Num=007   Command=Num Name=\"Count\" ResName=\"Count\". Run.",
                            "I+++ Test Num=007     %Count% number was assigned the value \"0012\" Format=\"%04d\".",
                            "I038 Test Num=007   Command=Num completed successfully. ExecutionTime=0.000000."}));
  // Success leaves the codes of the command before.
  EXPECT_EQ(test.last_cc, 0);
  EXPECT_EQ(test.last_rc, 0);
}

// One successful assignment. `stored` is the text after formatting, and `detail` is the I+++ line
// without its prefix and its final full stop, which the test adds.
struct AssignCase {
  VarType type;
  const char* value;
  const char* format;
  const char* stored;
  const char* detail;
};

// Covers default and given formats, negative numbers, an empty Str and a %x% reference inside a
// text. With no format, 1.5 is stored as "1.500000", because the Double default "%lf" prints six
// decimals; with "%.1f", -2 becomes "-2.0".
TEST_F(VarCmdTest, AssignmentsOfEachKind) {
  PutTest("x", "7");
  const AssignCase cases[] = {
      {VarType::kNum, "%x%", "", "7", "%V% number was assigned the value \"7\" Format=\"%d\""},
      {VarType::kNum, "-42", "<%d>", "<-42>", "%V% number was assigned the value \"<-42>\" Format=\"<%d>\""},
      {VarType::kDouble, "1.5", "", "1.500000", "%V% number was assigned the value \"1.500000\" Format=\"%lf\""},
      {VarType::kDouble, "-2", "%.1f", "-2.0", "%V% number was assigned the value \"-2.0\" Format=\"%.1f\""},
      {VarType::kStr, "abc", "<%s>", "<abc>", "%V% string was assigned the value \"<abc>\""},
      {VarType::kStr, "", "<%s>", "<>", "%V% string was assigned the value \"<>\""},
      {VarType::kStr, "a%x%b", "", "a7b", "%V% string was assigned the value \"a7b\""},
  };
  for (const auto& c : cases) {
    // An existing variable keeps its type, so without this removal the Double and Str cases would
    // be written into the Num variable left by the first case.
    test.variables.remove_if([](const Owned<VarInfoBlk>& v) { return v->name == "V"; });
    ClearLog();
    auto blk = Block(c.type, "V", c.value, c.format);
    Steps s = Run(ExecuteVarCmd, *blk);
    EXPECT_EQ(s.state, CMD_DONE) << c.value;
    EXPECT_EQ(ValueOf("V"), c.stored) << c.value;
    Lines lines = LogLines();
    // Guards the index below: with fewer than two lines the unsigned `size() - 2` would wrap
    // around.
    ASSERT_GE(lines.size(), 3u) << c.value;
    // The last line is the completion message, so the assignment detail is the one before it.
    EXPECT_EQ(lines[lines.size() - 2], std::string("I+++ Test Num=007     ") + c.detail + ".") << c.value;
  }
  EXPECT_FALSE(mcb.Failed());
}

// An empty Str normally stores an empty text, as in the "<>" case above; on a built-in such as hh
// it takes the value from the clock instead. The time set is 34867 seconds, that is 09:41:07, so
// "old" is replaced by the two-digit hour "09".
TEST_F(VarCmdTest, EmptyStrOnADateTimeBuiltinRefreshesItFromTheClock) {
  PutTest("hh", "old");
  clock.SetNow(9 * 3600 + 41 * 60 + 7);
  auto blk = Block(VarType::kStr, "hh", "");
  EXPECT_EQ(Run(ExecuteVarCmd, *blk).state, CMD_DONE);
  EXPECT_EQ(ValueOf("hh"), "09");
}

// The target's type decides how a value is stored, not the command's. Num 12 goes into a Str
// variable through "%s" as the text "12", and the variable is still Str afterwards.
TEST_F(VarCmdTest, ANumberIntoAStrVariableKeepsItsDecimalText) {
  PutTest("LastRC", "2033");  // a built-in: Str with "%s"
  auto blk = Block(VarType::kNum, "LastRC", "12");
  EXPECT_EQ(Run(ExecuteVarCmd, *blk).state, CMD_DONE);
  EXPECT_EQ(ValueOf("LastRC"), "12");
  EXPECT_EQ(FindVariable(test.variables, "LastRC")->type, VarType::kStr);
}

// The first run resolves `Item[%i%]` to `Item[3]` and the block keeps that name, so the Initialise
// line of the second run can already show it as ResName.
TEST_F(VarCmdTest, SubscriptsAreResolvedAndShownFromTheSecondRun) {
  PutTest("i", "3");
  auto blk = Block(VarType::kStr, "Item[%i%]", "x");
  Run(ExecuteVarCmd, *blk);
  EXPECT_EQ(ValueOf("Item[3]"), "x");
  ClearLog();
  Run(ExecuteVarCmd, *blk);
  EXPECT_EQ(LogLines()[0], "I044 Test Num=007   Command=Str Name=\"Item[%i%]\" ResName=\"Item[3]\". Initialise.");
}

// One failing command. `detail` may stand anywhere in the log, since the number of lines before it
// differs from case to case.
struct FailCase {
  VarType type;
  const char* value;
  const char* format;
  std::int32_t rc;
  bool fatal;          // the failure flag is set (E198: the run ends)
  const char* detail;  // the E+++ line, or the message before it
};

// Each failure must end with LastCC 2 and its own LastRC, but only some also stop the whole run. A
// Num text that does not convert sets the failure flag, while a bad Double, an undefined name or a
// refused format does not.
TEST_F(VarCmdTest, FailuresHaveTheirMessageAndCode) {
  PutTest("s", "abc");
  PutTest("n", "1");
  // Sets type and format by hand, so that `n` is a Num variable holding "1" for the type conflict
  // at the end of the test.
  FindVariable(test.variables, "n")->type = VarType::kNum;
  FindVariable(test.variables, "n")->format = "%d";
  // The number texts show how strict the conversion is: a leading plus sign or blank is refused,
  // and 99999999999 is above the 32-bit limit of 2147483647. In the last case the literal x plus a
  // field 4095 wide makes 4096 characters, one more than a value may have.
  const FailCase cases[] = {
      {VarType::kNum, "+12", "", 9990, true, "E198 Test Num=007     Non-numeric value \"+12\" for \"V\"."},
      {VarType::kNum, " 12", "", 9990, true, "E198 Test Num=007     Non-numeric value \" 12\" for \"V\"."},
      {VarType::kNum, "99999999999", "", 9990, true,
       "E198 Test Num=007     Non-numeric value \"99999999999\" for \"V\"."},
      {VarType::kDouble, "1.5x", "", 9990, false, "E+++ Test Num=007     %V% is not numeric \"1.5x\"."},
      {VarType::kNum, "%undefined%", "", 9982, false,
       "E046 Test Num=007     Variable Name=\"undefined\" not defined. Trying to resolve=%undefined%."},
      {VarType::kNum, "1", "%s", 9990, false,
       "E+++ Test Num=007     Format=\"%s\" refused for variable \"V\": conversion \"%s\" does not print an integer value."},
      {VarType::kNum, "1", "x%4095d", 9990, false,
       "E+++ Test Num=007     %V% value cannot be stored: the formatted value is 4096 characters long, more than 4095."},
  };
  for (const auto& c : cases) {
    test.variables.remove_if([](const Owned<VarInfoBlk>& v) { return v->name == "V"; });
    ClearLog();
    // Clears the flag and codes of the previous case, so that what is checked below was set by
    // this one.
    mcb.failure = 0;
    test.last_cc = test.last_rc = 0;
    auto blk = Block(c.type, "V", c.value, c.format);
    Steps s = Run(ExecuteVarCmd, *blk);
    EXPECT_EQ(s.returns.back(), -1) << c.value;
    EXPECT_EQ(test.last_cc, 2) << c.value;
    EXPECT_EQ(test.last_rc, c.rc) << c.value;
    EXPECT_EQ(mcb.Failed(), c.fatal) << c.value;
    Lines lines = LogLines();
    bool seen = false;
    for (const auto& l : lines) seen = seen || l == c.detail;
    EXPECT_TRUE(seen) << c.value << "\n" << ::testing::PrintToString(lines);
    // Only a failure that does not end the run is expected to reach the closing E051 line.
    // CMD_DONE then means that the command has ended, not that it succeeded.
    if (!c.fatal) {
      EXPECT_EQ(s.state, CMD_DONE) << c.value;
      EXPECT_EQ(lines.back(), "E051 Test Num=007   Command=" + std::string(blk->Name()) +
                                             " failed. ExecutionTime=0.000000.");
    }
  }
  // A Str text into a Num variable is refused, the Num variable keeps its value.
  ClearLog();
  mcb.failure = 0;
  auto str = Block(VarType::kStr, "n", "abc");
  EXPECT_EQ(Run(ExecuteVarCmd, *str).state, CMD_DONE);
  EXPECT_EQ(ValueOf("n"), "1");
  // Index 2 is the first line after the Initialise and Run lines.
  EXPECT_EQ(LogLines()[2],
            "E+++ Test Num=007     %n% value cannot be stored: Format=\"%d\" conversion \"%d\" does not print a "
            "string value.");
}

// The expected numbers match scaling a draw over 32768 steps, not taking a remainder: 19164 /
// 32768 * 6 is about 3.5, cut to 3, plus From gives 4, and 25795 gives 4.7, cut to 4, plus 1 is 5.
// A remainder by 6 would give 1 and 2.
TEST_F(VarCmdTest, RandomNumSeedsOnceAndFollowsTheGenerator) {
  auto blk = Random("1", "6", "12345");
  Run(ExecuteVarCmd, *blk);
  // Seed 12345: the first draw (7584) is discarded; 19164 and 25795 give 4 and 5.
  EXPECT_EQ(ValueOf("R"), "4");
  EXPECT_EQ(LogLines(), (Lines{
                            "I044 Test Num=007   Command=RandomNum Name=\"R\" ResName=\"\". Initialise.",
                            "I045 Test Num=007   Command=RandomNum Name=\"R\" ResName=\"R\". Run.",
                            "I+++ Test Num=007     %R% random number with range From=\"1\" To=\"6\" was assigned "
                            "the seed value \"12345\" Format=\"%d\".",
                            "I+++ Test Num=007     %R% random number was assigned the value \"4\" Format=\"%d\".",
                            "I038 Test Num=007   Command=RandomNum completed successfully. ExecutionTime=0.000000."}));
  ClearLog();
  Run(ExecuteVarCmd, *blk);  // the block is seeded: no second seeding
  EXPECT_EQ(ValueOf("R"), "5");
  // One line fewer than the first run, because the seed message is missing. The value 5 is the
  // next draw of the same sequence.
  EXPECT_EQ(LogLines().size(), 4u);

  // A second block with the same seed restarts the sequence.
  auto again = Random("1", "6", "12345");
  // Whether seeding has happened is remembered in the command block, but the generator is shared.
  // The new block therefore seeds it again, and the result is the first value 4 rather than a
  // third draw.
  Run(ExecuteVarCmd, *again);
  EXPECT_EQ(ValueOf("R"), "4");
}

// An empty seed text is not an error; the clock provides the seed. The range -3..3 has a negative
// From and seven possible values, and both ends are allowed.
TEST_F(VarCmdTest, RandomNumWithoutSeedUsesTheClockAndStaysInRange) {
  clock.SetNow(1000);
  auto blk = Random("-3", "3", "");
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(Run(ExecuteVarCmd, *blk).state, CMD_DONE);
    int v = std::stoi(ValueOf("R"));
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
  }
  // The flag is set for a clock seed too, so the later rounds of the loop go on with the sequence
  // instead of seeding again.
  EXPECT_TRUE(blk->seeded);
}

// From and To are checked in Initialise and the seed in Run. This decides which line the message
// lands on: index 1 follows the Initialise line alone, index 2 follows Initialise and Run.
TEST_F(VarCmdTest, RandomNumRangeAndSeedFailures) {
  auto same = Random("6", "6", "1");
  Steps s = Run(ExecuteVarCmd, *same);
  // Two returns instead of three: Initialise fails and the Run step is skipped. From equal to To
  // is refused, since From must be strictly less.
  EXPECT_EQ(s.returns, (std::vector<std::int32_t>{-1, -1}));
  EXPECT_EQ(LogLines()[1],
            "E116 Test Num=007     <RandomNum> Name=\"R\" From=6 To=6. From value must be less that the To value.");
  EXPECT_FALSE(mcb.Failed());

  ClearLog();
  // A bad seed gives two messages: the general E198, which sets the failure flag, and then the
  // detail line that names the seed.
  auto seed = Random("1", "6", "x");
  Steps t = Run(ExecuteVarCmd, *seed);
  EXPECT_EQ(t.returns.back(), -1);
  EXPECT_TRUE(mcb.Failed());  // E198 ends the run
  Lines lines = LogLines();
  EXPECT_EQ(lines[2], "E198 Test Num=007     Non-numeric value \"x\" for \"R\".");
  EXPECT_EQ(lines[3], "E+++ Test Num=007     %R% seed value is not numeric \"x\".");

  // The E198 just checked left the failure flag set.
  mcb.failure = 0;
  ClearLog();
  auto from = Random("one", "6", "1");
  Run(ExecuteVarCmd, *from);
  EXPECT_EQ(test.last_rc, 9983);
  EXPECT_EQ(LogLines()[1], "E198 Test Num=007     Non-numeric value \"one\" for \"R\".");
}

// Each run appends copies, so the command's own elements survive and two runs of a, b give a, b,
// a, b.
TEST_F(VarCmdTest, ListAppendsClearsAndRefusesFilesWithoutAReader) {
  auto list = std::make_unique<ListInfoBlk>();
  list->Append("a");
  list->Append("b");
  auto blk = Block(VarType::kList, "L", "");
  // The block takes ownership below; this pointer lets the test change the command's list later
  // and is valid as long as `blk` holds it.
  ListInfoBlk* given = list.get();
  blk->object = std::move(list);
  Run(ExecuteVarCmd, *blk);
  Run(ExecuteVarCmd, *blk);
  // Used again after later runs, so the test relies on clearing and appending happening inside
  // this same list object rather than in a replacement.
  const ListInfoBlk* held = FindVariable(test.variables, "L")->List();
  ASSERT_NE(held, nullptr);
  std::vector<std::string> values;
  for (const auto& e : held->elements) values.push_back(e.value);
  EXPECT_EQ(values, (std::vector<std::string>{"a", "b", "a", "b"}));

  // Four elements are dropped first and then two are appended, which leaves two.
  blk->clear = true;
  Run(ExecuteVarCmd, *blk);
  EXPECT_EQ(held->elements.size(), 2u);

  ClearLog();
  // The clear option is still on, so the unchanged count at the end shows that the file is fetched
  // before the variable's list is emptied.
  given->list_file = "items.lst";
  given->dir = "";
  Steps s = Run(ExecuteVarCmd, *blk);
  EXPECT_EQ(s.returns.back(), -1);
  EXPECT_EQ(test.last_rc, 9990);
  EXPECT_EQ(LogLines()[2], "E+++ Test Num=007     No reader for List files is installed: File=\"items.lst\".");
  EXPECT_EQ(held->elements.size(), 2u);  // nothing cleared or appended
}

TEST_F(VarCmdTest, ListFileReadThroughTheReader) {
  // Returns the arguments it was given as a single element, so the expected "d/f" proves that file
  // and directory arrive in the right order.
  SetObjectFileReader([](MCB&, TestInfoBlk&, VarType, const std::string& file, const std::string& dir) -> VarObject {
    auto l = std::make_unique<ListInfoBlk>();
    l->Append(dir + "/" + file);
    return l;
  });
  auto list = std::make_unique<ListInfoBlk>();
  list->list_file = "f";
  list->dir = "d";
  // Elements given in the command itself come after those from the file.
  list->Append("own");
  auto blk = Block(VarType::kList, "L", "");
  blk->object = std::move(list);
  Run(ExecuteVarCmd, *blk);
  SetObjectFileReader(nullptr);
  std::vector<std::string> values;
  for (const auto& e : FindVariable(test.variables, "L")->List()->elements) values.push_back(e.value);
  EXPECT_EQ(values, (std::vector<std::string>{"d/f", "own"}));
}

// Both kinds merge into what the variable already holds: an MQMD field by field, an RFH2 folder by
// folder.
TEST_F(VarCmdTest, MqmdAndRfh2TakeTheCommandsContent) {
  auto md = std::make_unique<MQMDInfoBlk>();
  md->fields[8] = "5";  // Priority
  md->fields[9] = "";   // Persistence given empty: not copied
  auto blk = Block(VarType::kMqmd, "Md", "");
  blk->object = std::move(md);
  Run(ExecuteVarCmd, *blk);
  MQMDInfoBlk* held = FindVariable(test.variables, "Md")->Mqmd();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->fields[8], "5");
  // An empty field text in the command counts as not given, so the variable's field stays unset
  // instead of becoming an empty text.
  EXPECT_EQ(held->fields[9], std::nullopt);

  auto rfh = std::make_unique<RFH2InfoBlk>();
  rfh->folders.push_back({"usr", "<usr><a>1</a></usr>", 19, false});
  rfh->folders.push_back({"mcd", "<mcd></mcd>", 11, false});
  auto r = Block(VarType::kRfh2, "Rf", "");
  // Kept to change the command's folders between the two runs, after ownership has moved to the
  // block.
  RFH2InfoBlk* own = rfh.get();
  r->object = std::move(rfh);
  Run(ExecuteVarCmd, *r);
  // The second run brings only a new usr folder. It replaces the old usr by name but is placed at
  // the end, so mcd moves to the front and the count stays 2.
  own->folders.clear();
  own->folders.push_back({"usr", "<usr><b>2</b></usr>", 19, false});
  Run(ExecuteVarCmd, *r);
  RFH2InfoBlk* h = FindVariable(test.variables, "Rf")->Rfh2();
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->folders.size(), 2u);
  EXPECT_EQ(h->folders.front().name, "mcd");
  EXPECT_EQ(h->folders.back().data, "<usr><b>2</b></usr>");
  EXPECT_EQ(h->folder_count, 2);
  // Each folder counts its data plus a 4-byte length field: 11 + 4 + 19 + 4 = 38. The 19 is not
  // rounded up here.
  EXPECT_EQ(h->folder_data_length, 11 + 4 + 19 + 4);

  // A Num command on an MQMD variable fails instead of storing a value beside the object.
  ClearLog();
  auto num = Block(VarType::kNum, "Md", "1");
  Run(ExecuteVarCmd, *num);
  EXPECT_EQ(test.last_rc, 9990);
  EXPECT_EQ(LogLines()[2], "E+++ Test Num=007     %Md% value cannot be stored: a MQMD variable has no format and takes no value.");
}

TEST_F(VarCmdTest, MqmdAndRfh2FilesComeFirstAndTheCommandsContentGoesOverThem) {
  // Stands in for real files: the MQMD has two fields set and the RFH2 one folder, with a total of
  // 16 bytes of data plus a 4-byte length field.
  SetObjectFileReader([](MCB&, TestInfoBlk&, VarType type, const std::string&, const std::string&) -> VarObject {
    if (type == VarType::kMqmd) {
      auto md = std::make_unique<MQMDInfoBlk>();
      md->fields[8] = "1";  // Priority
      md->fields[7] = "MQSTR";  // Format
      return md;
    }
    auto rfh = std::make_unique<RFH2InfoBlk>();
    rfh->folders.push_back({"usr", "<usr>file</usr>", 16, false});
    rfh->folder_count = 1;
    rfh->folder_data_length = 20;
    return rfh;
  });
  auto md = std::make_unique<MQMDInfoBlk>();
  md->mqmd_file = "md.xml";
  md->dir = ".";
  // Competes with Priority 1 from the file and wins, while Format, which the command leaves unset,
  // keeps the file's "MQSTR".
  md->fields[8] = "9";
  auto blk = Block(VarType::kMqmd, "Md", "");
  blk->object = std::move(md);
  EXPECT_EQ(Run(ExecuteVarCmd, *blk).state, CMD_DONE);
  const MQMDInfoBlk* held = FindVariable(test.variables, "Md")->Mqmd();
  EXPECT_EQ(held->fields[8], "9");
  EXPECT_EQ(held->fields[7], "MQSTR");

  ClearLog();
  auto rfh = std::make_unique<RFH2InfoBlk>();
  rfh->rfh2_file = "h.xml";
  rfh->dir = ".";
  auto r = Block(VarType::kRfh2, "Rf", "");
  r->object = std::move(rfh);
  EXPECT_EQ(Run(ExecuteVarCmd, *r).state, CMD_DONE);
  SetObjectFileReader(nullptr);
  // The command has no folders of its own, so the counts are those of the file. RFH2Len is the
  // folder data plus the 36 bytes of the fixed RFH2 header: 20 + 36 = 56.
  EXPECT_EQ(LogLines()[2], "I+++ Test Num=007     RFH2FolderCount=1 RFH2FolderDataLen=20 RFH2Len=56.");
  EXPECT_EQ(FindVariable(test.variables, "Rf")->Rfh2()->folders.size(), 1u);
}

TEST_F(VarCmdTest, WithoutALogDetailLinesAreSkippedButErrorsReachTheConsole) {
  mcb.control->log_stream.reset();
  mcb.no_log = true;
  // Must exist before the first command runs, because the final check covers the output of both:
  // nothing from the successful Num, and just the two error lines from the failing Double.
  ConsoleCapture console;
  auto ok = Block(VarType::kNum, "V", "5");
  EXPECT_EQ(Run(ExecuteVarCmd, *ok).state, CMD_DONE);
  EXPECT_EQ(ValueOf("V"), "5");
  auto bad = Block(VarType::kDouble, "D", "x");
  Run(ExecuteVarCmd, *bad);
  EXPECT_EQ(console.Text(), "E+++ Test Num=007     %D% is not numeric \"x\".\n"
                            "E051 Test Num=007   Command=Double failed. ExecutionTime=0.000000.\n");
}

// The step function is called directly, since Run starts a finished block again from Initialise
// and would never pass in CMD_DONE. The result is a failure that sets the flag, with LastRC 9970.
TEST_F(VarCmdTest, AStateItDoesNotHandleIsALogicError) {
  auto blk = Block(VarType::kNum, "V", "1");
  blk->state = CMD_DONE;
  EXPECT_EQ(ExecuteVarCmd(mcb, test, *blk), -1);
  EXPECT_EQ(LogLines()[0], "E069 Test Num=007     ExecuteVarCmd logic error.");
  EXPECT_EQ(test.last_rc, 9970);
  EXPECT_TRUE(mcb.Failed());
}

}  // namespace
}  // namespace korvane
