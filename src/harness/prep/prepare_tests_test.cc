/*
 * Runs PrepareTests on MCBs built by hand, without the parser, and checks its log lines, counters,
 * lists and return code. The tests follow the order of the phase: variable listings, intervals,
 * numbering and checking of commands, concurrency limits, then the move to the active list.
 * Several of them stop the phase at one step and check that nothing from the later steps has
 * happened. Tests that read the log or report must call OpenLogAndReport first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "harness/commands/commands.h"
#include "harness/driver/phases.h"
#include "harness/prep/prep_test_fixture.h"
#include "harness/values/builtins.h"

namespace korvane {
namespace {

using Commands = std::vector<std::unique_ptr<CommandBlk>>;

// Command blocks are held by unique_ptr and cannot be copied, so every test needs its own freshly
// built list.
Commands OneGetMsg() {
  Commands commands;
  commands.push_back(std::make_unique<GetMsgBlk>());
  return commands;
}

class PrepareTestsTest : public PrepTest {
 protected:
  // Activation sets variables of the test, so the built-in ones are created here beforehand, as
  // for a test that was really parsed. The check is an EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  TestInfoBlk& AddTestWithBuiltins(const std::string& name, Commands commands = {}) {
    TestInfoBlk& test = AddTest(name, std::move(commands));
    EXPECT_EQ(CreateTestBuiltinVars(mcb_, test), 0);
    return test;
  }
};

TEST_F(PrepareTestsTest, NumbersEveryTestAndActivatesTheFirstConcurrencyTests) {
  OpenLogAndReport();
  // With five tests and a limit of 3, T1 to T3 become active and T4 and T5 stay pending.
  control().concurrency = 3;
  for (const char* name : {"T1", "T2", "T3", "T4", "T5"}) AddTestWithBuiltins(name, OneGetMsg());

  ASSERT_EQ(PrepareTests(mcb_), 0);

  // All five I034 lines come before the first I035 line, because every test is prepared before any
  // is activated.
  EXPECT_EQ(Log(),
            "09:41:07 I049 Script invocation variable values.\n"
            "09:41:07 I+++   None defined.\n"
            "09:41:07 I049 <Default> variable values.\n"
            "09:41:07 I+++   None defined.\n"
            "09:41:07 I034 Test Num=001 Test=T1. Initialised.\n"
            "09:41:07 I034 Test Num=002 Test=T2. Initialised.\n"
            "09:41:07 I034 Test Num=003 Test=T3. Initialised.\n"
            "09:41:07 I034 Test Num=004 Test=T4. Initialised.\n"
            "09:41:07 I034 Test Num=005 Test=T5. Initialised.\n"
            "09:41:07 I035 Test Num=001 Test=T1. Assigned to the active list.\n"
            "09:41:07 I035 Test Num=002 Test=T2. Assigned to the active list.\n"
            "09:41:07 I035 Test Num=003 Test=T3. Assigned to the active list.\n");
  EXPECT_EQ(LinesWith(Report(), "I034").size(), 5u);
  EXPECT_EQ(LinesWith(Report(), "I035").size(), 3u);
  EXPECT_EQ(mcb_.tests_total, 5);
  // Each prepared test counts as incomplete from the start, so both totals are 5 before anything
  // has run.
  EXPECT_EQ(mcb_.tests_incomplete, 5);
  ASSERT_EQ(mcb_.active_tests.size(), 3u);
  ASSERT_EQ(mcb_.pending_tests.size(), 2u);
  // Tests are taken from the front of the list, so the next one waiting is number 4.
  EXPECT_EQ(mcb_.pending_tests.front()->number, 4);
  for (const auto& test : mcb_.active_tests) {
    EXPECT_EQ(test->current_command, 0u);
    EXPECT_TRUE(test->counters.Used(CountedCommand::kGetMsg));
    EXPECT_FALSE(test->counters.Used(CountedCommand::kPutMsg));
    const auto& get = static_cast<const GetMsgBlk&>(*test->commands.front());
    EXPECT_EQ(get.state, CMD_INITIALISE);
    // Neither the command nor the Defaults block names a queue, so this is the built-in value.
    EXPECT_EQ(get.q, "KORVANE.OUT");
  }
  EXPECT_FALSE(mcb_.Failed());
}

// The limit is 4 but activation stops when the pending list runs empty. The test has no commands,
// which is accepted.
TEST_F(PrepareTestsTest, FewerTestsThanConcurrencyAreAllActivated) {
  OpenLogAndReport();
  control().concurrency = 4;
  AddTestWithBuiltins("Only");
  ASSERT_EQ(PrepareTests(mcb_), 0);
  EXPECT_EQ(mcb_.active_tests.size(), 1u);
  EXPECT_TRUE(mcb_.pending_tests.empty());
}

TEST_F(PrepareTestsTest, ConcurrencyLimitsOfGmoWaitAndMessageRate) {
  const std::string e120 = "E120 Maximum concurrency value when <GmoWait> used in <GetMsg> is 1.\n";
  const std::string e127 = "E127 Maximum concurrency value when <MessageRate> used in <PutMsg> is 1.\n";
  struct Row {
    int concurrency;
    bool gmo_wait, message_rate;
    std::string message;
  } rows[] = {
      {2, true, false, e120}, {2, false, true, e127}, {2, true, true, e120},
      {1, true, true, ""},    {3, false, false, ""},
  };
  for (const Row& row : rows) {
    // The failure flag stays set once raised, so each row needs a new MCB. It has no Defaults
    // block and no tests, which leaves the concurrency check as the only step that can fail.
    MCB mcb;
    FakeClock clock;
    mcb.clock = &clock;
    mcb.control = std::make_unique<ControlInfoBlk>();
    mcb.control->concurrency = row.concurrency;
    mcb.gmo_wait_used = row.gmo_wait;
    mcb.message_rate_used = row.message_rate;
    ConsoleCapture console;
    const int result = PrepareTests(mcb);
    // Without a log file the log copy of an E message also reaches the console.
    EXPECT_EQ(console.Text(), row.message + row.message) << row.concurrency;
    EXPECT_EQ(result, row.message.empty() ? 0 : -1);
    EXPECT_EQ(mcb.Failed(), !row.message.empty());
  }
}

TEST_F(PrepareTestsTest, EveryUnpairedIntervalIsReportedBeforeTheTestsArePrepared) {
  OpenLogAndReport();
  // A lacks its end, B lacks its start and C has both. A and B must both be reported, because the
  // loop over the intervals finishes before the failure flag is looked at.
  for (auto [name, start, end] : {std::tuple{"A", true, false}, std::tuple{"B", false, true},
                                  std::tuple{"C", true, true}}) {
    auto interval = std::make_unique<IntervalInfoBlk>();
    interval->name = name;
    interval->start_defined = start;
    interval->end_defined = end;
    mcb_.intervals.push_back(std::move(interval));
  }
  AddTestWithBuiltins("T1");
  EXPECT_EQ(PrepareTests(mcb_), -1);
  EXPECT_EQ(LinesWith(Log(), "E096"),
            (std::vector<std::string>{
                "09:41:07 E096 Interval=\"A\" the <Interval End> command was not defined.",
                "09:41:07 E096 Interval=\"B\" the <Interval Start> command was not defined."}));
  EXPECT_TRUE(LinesWith(Log(), "I034").empty());
  // The phase stopped before numbering, so T1 was never counted.
  EXPECT_EQ(mcb_.tests_total, 0);
}

TEST_F(PrepareTestsTest, IntervalFilesOpenWhenAPrefixIsGiven) {
  OpenLogAndReport();
  control().interval_file_prefix = "iv_";
  control().interval_extension = "iir";
  control().interval_dir = dir_;
  auto interval = std::make_unique<IntervalInfoBlk>();
  interval->name = "Put";
  // Both halves are marked as defined, so no E096 can fail the phase and only the file handling is
  // tested.
  interval->start_defined = interval->end_defined = true;
  mcb_.intervals.push_back(std::move(interval));
  ASSERT_EQ(PrepareTests(mcb_), 0);
  const std::string path = PathOf("iv_Put.iir");
  // The file stays open after the phase, because the interval owns the stream until it is
  // released.
  EXPECT_TRUE(mcb_.intervals.front()->file != nullptr);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(console_.Text(), "I122 Korvane TestInterval.File=\"" + path + "\" opened.\n");
  EXPECT_EQ(LinesWith(Log(), "I122").size(), 1u);
}

// The interval is complete and the prefix is not empty, so only the special word "NONE" keeps the
// file from being opened.
TEST_F(PrepareTestsTest, IntervalFilesStayClosedForThePrefixNone) {
  control().interval_file_prefix = "NONE";
  auto interval = std::make_unique<IntervalInfoBlk>();
  interval->name = "Put";
  interval->start_defined = interval->end_defined = true;
  mcb_.intervals.push_back(std::move(interval));
  ASSERT_EQ(PrepareTests(mcb_), 0);
  EXPECT_EQ(mcb_.intervals.front()->file, nullptr);
}

TEST_F(PrepareTestsTest, AnIntervalFileThatCannotOpenFailsThePhase) {
  control().interval_file_prefix = "iv_";
  control().interval_extension = "iir";
  // fopen does not create missing folders, so it fails with errno 2, no such file or directory.
  control().interval_dir = dir_ + "/no/such/folder";
  auto interval = std::make_unique<IntervalInfoBlk>();
  interval->name = "Put";
  interval->start_defined = interval->end_defined = true;
  mcb_.intervals.push_back(std::move(interval));
  // The -1 comes from the failure flag that OpenIntervalFile raises. E005 is sent to the console
  // only, so it appears once, unlike E120 and E127.
  EXPECT_EQ(PrepareTests(mcb_), -1);
  EXPECT_EQ(console_.Text(), "E005 Call to fopen() for TestInterval.File=\"" + dir_ +
                                 "/no/such/folder/iv_Put.iir\" failed errno=2.\n");
}

// One variable of each listed kind is added, to fix the wording of its line. Values are printed as
// stored and not formatted again: "00042" stays as it is beside its "%05d". Where no format is
// given, the helper stores the default one for the type, which is why Count shows "%d" and Rate
// "%lf".
TEST_F(PrepareTestsTest, VariableListings) {
  OpenLogAndReport();
  AddVariable(mcb_.global_variables, VarType::kStr, "1", "abc");
  AddVariable(mcb_.global_variables, VarType::kStr, "ScriptName", "daily.run");
  VarList& defaults = mcb_.defaults->variables;
  AddVariable(defaults, VarType::kNum, "Count", "5");
  AddVariable(defaults, VarType::kNum, "Padded", "00042", "%05d");
  AddVariable(defaults, VarType::kNum, "Labelled", "Count=7", "Count=%d");
  AddVariable(defaults, VarType::kDouble, "Rate", "2.500000");
  AddVariable(defaults, VarType::kStr, "Dir", "data");
  AddVariable(defaults, VarType::kRandomNum, "Dice", "17");
  AddVariable(defaults, VarType::kList, "Items", std::nullopt);
  AddVariable(defaults, VarType::kMqmd, "TestMQMD", std::nullopt);
  AddVariable(defaults, VarType::kRfh2, "Header", std::nullopt);
  ASSERT_EQ(PrepareTests(mcb_), 0);
  EXPECT_EQ(Log(),
            "09:41:07 I049 Script invocation variable values.\n"
            "09:41:07 I+++   %1% string assigned value \"abc\".\n"
            "09:41:07 I+++   %ScriptName% string assigned value \"daily.run\".\n"
            "09:41:07 I049 <Default> variable values.\n"
            "09:41:07 I+++   %Count% number was assigned the value \"5\" Format=\"%d\".\n"
            "09:41:07 I+++   %Padded% number was assigned the value \"00042\" Format=\"%05d\".\n"
            "09:41:07 I+++   %Labelled% number was assigned the value \"Count=7\" Format=\"Count=%d\".\n"
            "09:41:07 I+++   %Rate% number was assigned the value \"2.500000\" Format=\"%lf\".\n"
            "09:41:07 I+++   %Dir% string assigned value \"data\".\n"
            "09:41:07 I+++   %Dice% random number assigned seed value \"17\" Format=\"%d\".\n"
            "09:41:07 I+++   List=Items created.\n"
            "09:41:07 I+++   MQMD=TestMQMD created.\n"
            "09:41:07 I+++   RFH2=Header created.\n");
  EXPECT_FALSE(mcb_.Failed());
}

// The listing stops at the bad variable, so the heading for the default variables is missing and
// T1 is never prepared. The number in type=1 is the numeric value of kNum.
TEST_F(PrepareTestsTest, AGlobalVariableThatIsNotAStringFailsThePhase) {
  OpenLogAndReport();
  AddVariable(mcb_.global_variables, VarType::kNum, "1", "3");
  AddTestWithBuiltins("T1");
  EXPECT_EQ(PrepareTests(mcb_), -1);
  EXPECT_EQ(Log(),
            "09:41:07 I049 Script invocation variable values.\n"
            "09:41:07 E+++   Unexpected var=1 type=1.\n");
  EXPECT_TRUE(mcb_.Failed());
}

TEST_F(PrepareTestsTest, AFailedCheckStopsAtOnce) {
  OpenLogAndReport();
  AddTestWithBuiltins("Good", OneGetMsg());
  Commands bad;
  auto put = std::make_unique<PutMsgBlk>();
  // Setting both context flags is what CheckCommand refuses with E195. The plain GetMsg after it
  // would be accepted.
  put->set_identity_context = put->set_all_context = true;
  bad.push_back(std::move(put));
  bad.push_back(std::make_unique<GetMsgBlk>());
  TestInfoBlk& second = AddTestWithBuiltins("Bad", std::move(bad));
  AddTestWithBuiltins("Never", OneGetMsg());

  EXPECT_EQ(PrepareTests(mcb_), -1);
  EXPECT_EQ(LinesWith(Log(), "I034"),
            std::vector<std::string>{"09:41:07 I034 Test Num=001 Test=Good. Initialised."});
  EXPECT_EQ(LinesWith(Log(), "E195").size(), 1u);
  // The reference is still valid although another test was added since, because the list holds
  // pointers and the block itself does not move.
  EXPECT_EQ(second.commands[1]->state, CMD_BUILT);  // the command after the refused one
  // Good passed its checks and has its I034 line, yet it is not active either: activation starts
  // only after every test has been accepted.
  EXPECT_TRUE(mcb_.active_tests.empty());
}

// PrepareTest checks the type before it applies defaults or marks the command as used, so a value
// outside the enumeration stops there and is logged as a number.
TEST_F(PrepareTestsTest, AnUnknownCommandTypeIsALogicError) {
  struct StrangeBlk : CommandBlk {
    StrangeBlk() : CommandBlk(static_cast<CommandType>(99)) {}
  };
  OpenLogAndReport();
  Commands commands;
  commands.push_back(std::make_unique<StrangeBlk>());
  AddTestWithBuiltins("T1", std::move(commands));
  EXPECT_EQ(PrepareTests(mcb_), -1);
  EXPECT_EQ(LinesWith(Log(), "E031"),
            std::vector<std::string>{"09:41:07 E031 Fatal logic error. Unexpected CommandType=99."});
}

TEST_F(PrepareTestsTest, DefaultsSectionReachesTheCommandsOfEveryTest) {
  OpenLogAndReport();
  auto d = std::make_unique<GetMsgBlk>();
  d->q = "APP.Q";
  // The defaults are stored by command type minus one, so the cast and the subtraction must match
  // the type of the block put there.
  mcb_.defaults->commands[static_cast<int>(CommandType::kGetMsg) - 1] = std::move(d);
  Commands own;
  auto get = std::make_unique<GetMsgBlk>();
  get->q = "OWN.Q";
  own.push_back(std::move(get));
  AddTestWithBuiltins("T1", OneGetMsg());
  AddTestWithBuiltins("T2", std::move(own));
  // Both tests must become active, so that the front of the active list is T1, which takes the
  // default queue, and the back is T2, which keeps its own.
  control().concurrency = 2;
  ASSERT_EQ(PrepareTests(mcb_), 0);
  EXPECT_EQ(static_cast<GetMsgBlk&>(*mcb_.active_tests.front()->commands[0]).q, "APP.Q");
  EXPECT_EQ(static_cast<GetMsgBlk&>(*mcb_.active_tests.back()->commands[0]).q, "OWN.Q");
}

}  // namespace
}  // namespace korvane
