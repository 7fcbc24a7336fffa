/*
 * Checks the built-in variables at each stage: made, looked up and refreshed. The script's global
 * list is filled at once, while a test's list starts empty after CreateTestBuiltinVars and gains a
 * built-in when FindTestVariable is first asked for it. The refresh calls rewrite the variables
 * that exist and also fix the readings from which later lookups make theirs. Set-up therefore has
 * to come before the lookups, and a changed block field shows only after the next refresh. The
 * clock is set by hand, so date and time values are exact.
 */
#include "harness/values/builtins.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "harness/driver/phases.h"
#include "harness/log/console_capture.h"
#include "harness/values/values_test_fixture.h"

namespace korvane {
namespace {

// 2008-07-25 04:04:16 UTC, a Friday (the fake clock's local time is UTC).
constexpr std::time_t kJul25 = 1216958656;

class BuiltinsTest : public ValuesTest {
 protected:
  // GoogleTest builds a new fixture for each test, so the clock and script name start from these
  // values even after a test has changed them.
  BuiltinsTest() {
    clock.SetNow(kJul25);
    mcb.script_name = "daily.run";
  }
  // Keeps list order and duplicates, so comparing the result also checks the order of creation.
  std::vector<std::string> Names(const VarList& list) {
    std::vector<std::string> names;
    for (const auto& v : list) names.push_back(v->name);
    return names;
  }
  std::string ValueOf(const VarList& list, std::string_view name) {
    VarInfoBlk* v = FindVariable(list, name);
    return v && v->value ? *v->value : "<none>";
  }
};

// Parameters are named by position, counted from 1, and an empty one keeps its place: "" becomes
// variable 2, so "third one" is still 3.
TEST_F(BuiltinsTest, ScriptListHoldsParametersThenGlobalBuiltins) {
  const char* params[] = {"QM1", "", "third one"};
  ASSERT_EQ(CreateProgramParameterVars(mcb, params), 0);
  ASSERT_EQ(CreateGlobalBuiltinVars(mcb, kJul25), 0);
  EXPECT_EQ(Names(mcb.global_variables),
            (std::vector<std::string>{"1", "2", "3", "YYYY", "YY", "MMM", "MM", "DDD", "DD", "hh", "mm", "ss",
                                      "PID", "ScriptName"}));
  // The fake time 2008-07-25 04:04:16 gives hh and mm the same text, "04". MM is the month and mm
  // the minute, so names that differ only in case must stay apart.
  const std::pair<const char*, std::string> expected[] = {
      {"1", "QM1"}, {"2", ""},   {"3", "third one"}, {"YYYY", "2008"}, {"YY", "08"},
      {"MMM", "Jul"}, {"MM", "07"}, {"DDD", "Fri"},     {"DD", "25"},     {"hh", "04"},
      {"mm", "04"},   {"ss", "16"}, {"PID", std::to_string(getpid())}, {"ScriptName", "daily.run"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(ValueOf(mcb.global_variables, name), value) << name;
  // Built-ins and parameters alike are text variables, even where the value looks like a number.
  for (const auto& v : mcb.global_variables) {
    EXPECT_EQ(v->type, VarType::kStr);
    EXPECT_EQ(v->format, "%s");
  }
}

TEST_F(BuiltinsTest, InitCBsPutsParametersAheadOfTheBuiltins) {
  ConsoleCapture console;  // the start banner
  const char* argv[] = {"KorvaneS", "C:\\tests\\daily.run.xml", "a", "b", "c"};
  // The first two arguments are the program and the script, so of the five only "a", "b" and "c"
  // become parameters. With the 11 global built-ins that makes 14 names, and "3" holds argv[4].
  ASSERT_EQ(InitCBs(mcb, 5, argv), 0);
  std::vector<std::string> names = Names(mcb.global_variables);
  ASSERT_EQ(names.size(), 14u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
            (std::vector<std::string>{"1", "2", "3", "YYYY"}));
  EXPECT_EQ(ValueOf(mcb.global_variables, "3"), "c");
  EXPECT_EQ(ValueOf(mcb.global_variables, "YYYY"), "2008");
  EXPECT_EQ(ValueOf(mcb.global_variables, "ScriptName"), "daily.run");
}

TEST_F(BuiltinsTest, TestBuiltinsAreMadeWhenTheTestLooksThemUp) {
  ASSERT_EQ(CreateTestBuiltinVars(mcb, test), 0);
  // Set-up alone adds no variable. The list grows only through the lookups further down.
  EXPECT_TRUE(test.variables.empty());
  EXPECT_EQ(FindTestVariable(mcb, test, "Mine"), nullptr);  // not a built-in: nothing is made
  EXPECT_EQ(FindTestVariable(mcb, test, ""), nullptr);
  EXPECT_EQ(FindTestVariable(mcb, test, "lastrc"), nullptr);  // names are case-sensitive
  EXPECT_TRUE(test.variables.empty());

  std::vector<std::string> expected_names;
  // Looks the names up in table order. Each new variable goes to the end of the list, so the list
  // must finish in the same order as the table.
  for (std::string_view name : kTestBuiltinNames) {
    VarInfoBlk* var = FindTestVariable(mcb, test, name);
    ASSERT_NE(var, nullptr) << name;
    EXPECT_EQ(var->name, name);
    EXPECT_EQ(var->type, VarType::kStr);
    EXPECT_EQ(var->format, "%s");
    EXPECT_FALSE(var->HasObject());
    // The second lookup has to return the same block. A second copy would leave callers holding a
    // pointer that refreshes no longer reach.
    EXPECT_EQ(FindTestVariable(mcb, test, name), var) << name;  // made once
    expected_names.emplace_back(name);
  }
  EXPECT_EQ(Names(test.variables), expected_names);
  // Message and run-state names are empty here because no refresh has run. This differs from a
  // refresh with zero data, which gives texts such as "0" or "MQMI_NONE".
  const std::pair<const char*, std::string> expected[] = {
      {"YYYY", "2008"}, {"MMM", "Jul"},        {"DDD", "Fri"}, {"ss", "16"},
      {"PID", std::to_string(getpid())},       {"ScriptName", "daily.run"},
      {"MsgId", ""},    {"Persistence", ""}, {"LastCC", ""}, {"LastRC", ""}, {"ScriptFailedCompare", ""},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(ValueOf(test.variables, name), value) << name;

  // A test whose built-ins were never set up has none to make.
  TestInfoBlk bare;
  // The same name was found in `test` above. Only the missing set-up call makes the difference
  // here.
  EXPECT_EQ(FindTestVariable(mcb, bare, "LastRC"), nullptr);
  EXPECT_TRUE(bare.variables.empty());
  // A lookup that finds nothing is an ordinary answer and leaves no log line.
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
}

TEST_F(BuiltinsTest, RunStateNamesReadTheTestAndTheRun) {
  ASSERT_EQ(CreateTestBuiltinVars(mcb, test), 0);
  // Made before the refresh, so this one is updated in place, while the other names are first made
  // after it. Both ways must give the values of the same moment.
  VarInfoBlk* made_early = FindTestVariable(mcb, test, "LastRC");
  test.last_cc = 2;
  test.last_rc = 2033;
  test.last_data_len = 11;
  test.last_file = std::string(200, 'f');  // longer than a 131-character work area: kept in full
  test.last_dir = "/tmp";
  test.last_queue = "KORVANE.IN";
  test.last_qmgr = "QM1";
  test.current_msg_rate = 50;
  // The three numbers are total, successful and failed, so {1, 2, 3} reads back as
  // TestTotalGetFile 1, TestSuccessfulGetFile 2 and TestFailedGetFile 3. The Test names read the
  // test's counters and the Script names read those in the MCB. Compare is set in both with
  // different numbers, so a mix-up would show.
  test.counters[CountedCommand::kGetFile] = {1, 2, 3};
  test.counters[CountedCommand::kCompare] = {4, 5, 6};
  mcb.commands[CountedCommand::kPutMsg] = {7, 8, 9};
  mcb.commands[CountedCommand::kCompare] = {10, 11, 12};
  RefreshRunStateVars(mcb, test);
  EXPECT_EQ(made_early->value, "2033");

  // What changes after the refresh is not seen until the next one, whether or not the variable
  // existed at the refresh.
  test.last_cc = 0;
  test.last_file = "later";
  mcb.commands[CountedCommand::kPutMsg] = {70, 80, 90};
  const std::pair<const char*, std::string> expected[] = {
      {"LastCC", "2"},
      {"LastRC", "2033"},
      {"LastDataLen", "11"},
      {"LastFile", std::string(200, 'f')},
      {"LastDir", "/tmp"},
      {"LastQ", "KORVANE.IN"},
      {"LastQMgr", "QM1"},
      {"TestCurrentMsgRate", "50"},
      {"TestTotalGetFile", "1"},
      {"TestSuccessfulGetFile", "2"},
      {"TestFailedGetFile", "3"},
      {"TestTotalPutFile", "0"},
      {"TestTotalCompare", "4"},
      {"TestSuccessfulCompare", "5"},
      {"TestFailedCompare", "6"},
      {"ScriptTotalGetFile", "0"},
      {"ScriptTotalPutMsg", "7"},
      {"ScriptSuccessfulPutMsg", "8"},
      {"ScriptFailedPutMsg", "9"},
      {"ScriptTotalCompare", "10"},
      {"ScriptSuccessfulCompare", "11"},
      {"ScriptFailedCompare", "12"},
  };
  // Apart from LastRC, these variables are made by this lookup, yet LastCC must be "2" although
  // test.last_cc is already 0. A command kind that was never counted, such as PutFile, reads "0"
  // rather than empty.
  for (const auto& [name, value] : expected) {
    VarInfoBlk* var = FindTestVariable(mcb, test, name);
    ASSERT_NE(var, nullptr) << name;
    EXPECT_EQ(var->value, value) << name;
  }
  // Now the variables exist, and the changed fields come through: LastCC goes from "2" to "0" and
  // ScriptFailedPutMsg from "9" to "90".
  RefreshRunStateVars(mcb, test);
  EXPECT_EQ(ValueOf(test.variables, "LastCC"), "0");
  EXPECT_EQ(ValueOf(test.variables, "LastFile"), "later");
  EXPECT_EQ(ValueOf(test.variables, "ScriptFailedPutMsg"), "90");
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
}

TEST_F(BuiltinsTest, MessageNamesReadTheDescriptor) {
  ASSERT_EQ(CreateTestBuiltinVars(mcb, test), 0);
  VarInfoBlk* priority = FindTestVariable(mcb, test, "Priority");
  // A script may overwrite a built-in, but the next message refresh replaces its text with the
  // descriptor's value.
  priority->value = "set by the script";
  MessageBuiltinSource m;
  // One non-zero byte is enough for the id to count as set, and then msg_id_text is used. The
  // bytes decide, not the text.
  m.msg_id[0] = 'A';
  m.msg_id_text = "A";
  m.correl_id_text = "ignored";  // all-zero bytes give the NONE names
  m.msg_seq_number = 3;
  m.msg_type = 8;
  m.priority = 4;
  m.persistence = 1;
  // Blanks are removed at both ends. The name is padded to 2 + 7 + 39 = 48 characters, and only
  // "REPLY.Q" is kept.
  m.reply_to_q = "  REPLY.Q" + std::string(39, ' ');
  // The explicit length 6 keeps the three NUL characters in the string; without it the text would
  // stop at "QM2". Neither they nor the 42 blanks may reach the variable.
  m.reply_to_q_mgr = std::string("QM2\0\0\0", 6) + std::string(42, ' ');
  RefreshMessageVars(mcb, test, m);
  EXPECT_EQ(priority->value, "4");
  const std::pair<const char*, const char*> expected[] = {
      {"MsgId", "A"},          {"CorrelId", "MQCI_NONE"}, {"GroupId", "MQGI_NONE"}, {"MsgSeqNumber", "3"},
      {"ReplyToQ", "REPLY.Q"}, {"ReplyToQMgr", "QM2"},    {"MsgType", "8"},         {"Priority", "4"},
      {"Persistence", "1"},
  };
  for (const auto& [name, value] : expected) {
    VarInfoBlk* var = FindTestVariable(mcb, test, name);
    ASSERT_NE(var, nullptr) << name;
    EXPECT_EQ(var->value, value) << name;
  }
  // A second message replaces the values of the first: MsgId goes from "A" to "MQMI_NONE" because
  // the id bytes are zero again.
  MessageBuiltinSource zero;
  RefreshMessageVars(mcb, test, zero);
  EXPECT_EQ(ValueOf(test.variables, "MsgId"), "MQMI_NONE");
  // The run-state refresh leaves the message names alone.
  RefreshRunStateVars(mcb, test);
  EXPECT_EQ(ValueOf(test.variables, "MsgId"), "MQMI_NONE");
}

TEST_F(BuiltinsTest, ActivationRefreshesTimeAndProcess) {
  ASSERT_EQ(CreateTestBuiltinVars(mcb, test), 0);  // read on Jul 25
  // Only MMM is made before the activation, so it shows the update of an existing variable, and
  // DDD below shows one made afterwards.
  VarInfoBlk* month = FindTestVariable(mcb, test, "MMM");
  EXPECT_EQ(month->value, "Jul");
  mcb.script_name = "renamed";
  SetActivationVars(mcb, test, kJul25 + 3600 * 24 * 31);  // 2008-08-25 04:04:16
  EXPECT_EQ(month->value, "Aug");
  EXPECT_EQ(ValueOf(test.variables, "DDD"), "<none>");  // refreshing makes nothing
  // Made only now, but from the activation time: 31 days after Friday, July 25 is Monday, August
  // 25. The fake clock still stands at July.
  EXPECT_EQ(FindTestVariable(mcb, test, "DDD")->value, "Mon");
  EXPECT_EQ(FindTestVariable(mcb, test, "ScriptName")->value, "renamed");
  clock.SetNow(kJul25 + 60);
  // Without a time argument the clock is read, here 04:05:16 on July 25, so the month also goes
  // back from "Aug" to "Jul".
  SetActivationVars(mcb, test);  // reads the MCB's clock
  EXPECT_EQ(FindTestVariable(mcb, test, "mm")->value, "05");
  EXPECT_EQ(month->value, "Jul");
  // A refresh of one name (a Str given the empty text) leaves the others at the activation time.
  BuiltinSource later{kJul25 + 7200, nullptr};
  // The lookup makes hh first, because RefreshBuiltinVar searches only the list it is given and
  // fails on a built-in name missing from it.
  ASSERT_NE(FindTestVariable(mcb, test, "hh"), nullptr);
  // 7200 seconds is two hours, so hh moves from "04" to "06".
  ASSERT_EQ(RefreshBuiltinVar(mcb, &test, test.variables, "hh", later), 0);
  EXPECT_EQ(ValueOf(test.variables, "hh"), "06");
  EXPECT_EQ(FindTestVariable(mcb, test, "ss")->value, "16");
}

// The return value separates nothing to do (0) from a built-in missing in the list (-1).
// CreateTestBuiltinVars is not called, so the list holds just the two variables put there.
TEST_F(BuiltinsTest, RefreshOfUnknownOrMissingNames) {
  VarInfoBlk* own = PutTest("Mine", "keep");
  PutTest("LastCC", "old");
  EXPECT_EQ(RefreshBuiltinVar(mcb, &test, test.variables, "Mine", {}), 0);
  EXPECT_EQ(own->value, "keep");  // not a built-in name: unchanged
  EXPECT_EQ(RefreshBuiltinVar(mcb, nullptr, test.variables, "LastCC", {}), 0);
  EXPECT_EQ(ValueOf(test.variables, "LastCC"), "old");  // run-state name without a test: unchanged
  // The missing built-in is the only case here that reports: one E077 line, the test's result -1
  // and the run's failure flag.
  EXPECT_EQ(RefreshBuiltinVar(mcb, &test, test.variables, "MsgId", {}), -1);  // missing
  EXPECT_EQ(LogLines(), std::vector<std::string>{"E077 Unable to find VIB for Var=\"MsgId\"."});
  EXPECT_EQ(test.result, -1);
  EXPECT_TRUE(mcb.Failed());
}

TEST_F(BuiltinsTest, RunStateRefreshTakesTheFirstOfEachNameAndReportsMissingOnes) {
  // A list not in the usual order: a duplicate LastRC after the first, LastCC last, most names
  // missing.
  VarInfoBlk* first_rc = PutTest("LastRC", "old");
  VarInfoBlk* second_rc = PutTest("LastRC", "second");
  PutTest("Mine", "keep");
  VarInfoBlk* cc = PutTest("LastCC", "old");
  test.last_cc = 1;
  test.last_rc = 2085;
  // CreateTestBuiltinVars has not run for this test, so an absent name is reported instead of
  // being left for a later lookup.
  RefreshRunStateVars(mcb, test);
  EXPECT_EQ(first_rc->value, "2085");
  // Only the first variable of a name is refreshed, the same one a lookup by name finds. The
  // duplicate keeps its text.
  EXPECT_EQ(second_rc->value, "second");
  EXPECT_EQ(cc->value, "1");
  EXPECT_EQ(ValueOf(test.variables, "Mine"), "keep");
  const std::vector<std::string> lines = LogLines();
  // There are 38 run-state names and two of them are in the list, which leaves 36 reports. Adding
  // or removing a run-state name changes this number.
  ASSERT_EQ(lines.size(), 36u);  // every run-state name but LastCC and LastRC, in name order
  EXPECT_EQ(lines.front(), "E077 Unable to find VIB for Var=\"LastDataLen\".");
  EXPECT_EQ(lines.back(), "E077 Unable to find VIB for Var=\"ScriptFailedCompare\".");
  EXPECT_TRUE(mcb.Failed());
}

TEST_F(BuiltinsTest, VariablesNamedLikeBuiltinsBeforeTheSetUpStandForThem) {
  VarInfoBlk* early = PutTest("LastRC", "early");
  PutTest("LastRC", "second");
  ASSERT_EQ(CreateTestBuiltinVars(mcb, test), 0);
  // The lookup searches the list before it makes a built-in, so the script's own LastRC is
  // returned and takes the refreshed value.
  EXPECT_EQ(FindTestVariable(mcb, test, "LastRC"), early);
  test.last_rc = 7;
  RefreshRunStateVars(mcb, test);
  EXPECT_EQ(early->value, "7");
  EXPECT_EQ(test.variables.size(), 2u);
  EXPECT_EQ(test.variables.back()->value, "second");
  // Most run-state names are absent here too, but after the set-up call that is normal and no E077
  // is written.
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
}

TEST_F(BuiltinsTest, DateTimeNames) {
  for (std::string_view name : kDateTimeBuiltinNames) EXPECT_TRUE(IsDateTimeBuiltinName(name));
  // PID is refreshed at activation along with the time names, yet it does not count as one of
  // them.
  EXPECT_FALSE(IsDateTimeBuiltinName("PID"));
  // Case matters: "hh" is the hour and "HH" is no built-in date or time name.
  EXPECT_FALSE(IsDateTimeBuiltinName("HH"));
}

}  // namespace
}  // namespace korvane
