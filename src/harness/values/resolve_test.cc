/*
 * Checks both resolvers by output text, outcome and the lines they write. The run-time tests put
 * variables into the test, Defaults and script lists, resolve them, then compare the test's result
 * and the log read back. The start-up tests have no test result to look at, so they watch the
 * run's failure flag and the captured console. Both outcomes stick: a result of -1 or a set flag
 * spoils the next resolution, so a test that expects success after a failure clears it first.
 */
#include "harness/values/resolve.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness/log/console_capture.h"
#include "harness/values/values_test_fixture.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;
constexpr const char* kBad = "BADBADBAD";

class ResolveTest : public ValuesTest {
 protected:
  // Resolves `input` with logging on; returns the output ("<none>" when there is none).
  std::string Resolve(std::string_view input, bool log = true) {
    std::optional<std::string> out = "old";
    int rc = ResolveValue(mcb, test, out, input, log);
    // Return code and result agree while the failure flag is clear and the test enters with 0 or
    // -1: success leaves the result alone, failure makes both -1.
    EXPECT_EQ(rc, test.result) << input;
    return out ? *out : "<none>";
  }
};

struct Var {
  char scope;  // 't' test, 'd' Defaults, 's' script
  const char* name;
  const char* value;  // nullptr: declared without a value
};

struct Row {
  std::vector<Var> vars;
  std::string input;
  std::string output;
  int result;
  Lines log;
};

TEST_F(ResolveTest, Table) {
  // Log lines follow the order of the work. For "%Item[%i%]%" a nested call turns "%i%" into "3"
  // (I061), the subscript pass reports "%Item[3]%" (I087), and the scan replaces that by "three"
  // (I061). A scan that fails writes no I061, even for references already replaced: "%A% and %A"
  // logs just E048.
  const std::vector<Row> rows = {
      {{}, "plain text, no references", "plain text, no references", 0, {}},
      {{}, "", "", 0, {}},
      {{}, "a ] b", "a ] b", 0, {}},
      {{{'t', "A", "x"}},
       "<%A%>",
       "<x>",
       0,
       {"I061 Test Num=007     Value resolution \"<%A%>\" to formatted string \"<x>\"."}},
      {{{'t', "A", "%B%"}, {'d', "B", "x"}},
       "%A%",
       "x",
       0,
       {"I061 Test Num=007     Value resolution \"%A%\" to formatted string \"%B%\".",
        "I061 Test Num=007     Value resolution \"%B%\" to formatted string \"x\"."}},
      {{{'t', "YYYY", "test"}, {'d', "YYYY", "defaults"}, {'s', "YYYY", "script"}, {'d', "D", "d"}, {'s', "D", "s"}},
       "%YYYY%%D%",
       "testd",
       0,
       {"I061 Test Num=007     Value resolution \"%YYYY%%D%\" to formatted string \"testd\"."}},
      {{{'s', "1", "first"}},
       "%1%",
       "first",
       0,
       {"I061 Test Num=007     Value resolution \"%1%\" to formatted string \"first\"."}},
      {{{'t', "E", ""}},
       "[%E%]",
       "[]",
       0,
       {"I061 Test Num=007     Value resolution \"%E%\" to formatted string \"\".",
        "I087 Test Num=007     Subscript resolution \"[%E%]\" to formatted string \"[]\"."}},
      // Failures.
      {{}, "%%", kBad, -1, {"E046 Test Num=007     Variable Name=\"\" not defined. Trying to resolve=%%."}},
      {{}, "a %Nope% b", kBad, -1,
       {"E046 Test Num=007     Variable Name=\"Nope\" not defined. Trying to resolve=a %Nope% b."}},
      {{}, "100%", kBad, -1, {"E048 Test Num=007     Unpaired variable delimiter(%) in string\"100%\"."}},
      {{{'t', "A", "x"}}, "%A% and %A", kBad, -1,
       {"E048 Test Num=007     Unpaired variable delimiter(%) in string\"%A% and %A\"."}},
      {{{'t', "U", nullptr}}, "%U%", kBad, -1,
       {"E269 Test Num=007     Variable Name=\"U\" has not been declared or initialised yet."}},
      {{{'t', "N", "1"}}, "%N.Priority%", kBad, -1,
       {"E088 Test Num=007     Dotted name used but variable \"N\" was not an MQMD."}},
      // Subscripts.
      {{{'t', "i", "3"}, {'t', "Item[3]", "three"}, {'t', "Item[1]", "one"}},
       "%Item[%i%]%",
       "three",
       0,
       {"I061 Test Num=007     Value resolution \"%i%\" to formatted string \"3\".",
        "I087 Test Num=007     Subscript resolution \"%Item[%i%]%\" to formatted string \"%Item[3]%\".",
        "I061 Test Num=007     Value resolution \"%Item[3]%\" to formatted string \"three\"."}},
      {{}, "Item[1", kBad, -1, {"E086 Test Num=007     Unpaired subscript delimiter [] in string\"Item[1\"."}},
      {{}, "[%x%]", kBad, -1,
       {"E046 Test Num=007     Variable Name=\"x\" not defined. Trying to resolve=%x%."}},
      {{{'t', "A", "x"}}, "%A%[", kBad, -1,
       {"E086 Test Num=007     Unpaired subscript delimiter [] in string\"%A%[\"."}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    // Rows share the fixture, so the lists are emptied: several rows declare "A", and the rows
    // expecting E046 need their names to be missing.
    mcb.defaults->variables.clear();
    mcb.global_variables.clear();
    test.variables.clear();
    // A -1 left by a failing row would turn the next output into the bad marker.
    test.result = 0;
    ClearLog();
    for (const Var& v : row.vars) {
      // A null pointer becomes a missing value, which differs from an empty one: "E" with ""
      // resolves to empty text, "U" without a value fails with E269.
      std::optional<std::string> value = v.value ? std::optional<std::string>(v.value) : std::nullopt;
      if (v.scope == 't') PutTest(v.name, value);
      if (v.scope == 'd') PutDefault(v.name, value);
      if (v.scope == 's') PutScript(v.name, value);
    }
    EXPECT_EQ(Resolve(row.input), row.output);
    EXPECT_EQ(test.result, row.result);
    EXPECT_EQ(LogLines(), row.log);
    EXPECT_FALSE(mcb.Failed());
  }
}

TEST_F(ResolveTest, WithoutTheLogFlagOnlyErrorsAreLogged) {
  PutTest("A", "%B%");
  PutTest("B", "x");
  PutTest("i", "1");
  // With logging on, this would write I061 and I087 lines: "%i%" becomes "1", then "%A%[1]"
  // becomes "%B%[1]" and, one pass later, "x[1]".
  EXPECT_EQ(Resolve("%A%[%i%]", false), "x[1]");
  EXPECT_EQ(LogLines(), Lines{});
  EXPECT_EQ(Resolve("%C%", false), kBad);
  EXPECT_EQ(LogLines(), Lines{"E046 Test Num=007     Variable Name=\"C\" not defined. Trying to resolve=%C%."});
}

TEST_F(ResolveTest, DottedNamesReadMqmdFieldTexts) {
  VarInfoBlk* md = Put(test.variables, "Md", "", VarType::kMqmd);
  md->Mqmd()->fields[8] = "5";  // Priority
  // Field texts and kMqmdFieldNames share their index, so a reordered name table stops the test
  // here instead of letting it check another field.
  ASSERT_EQ(kMqmdFieldNames[8], "Priority");
  EXPECT_EQ(Resolve("%Md.Priority%", false), "5");
  EXPECT_EQ(Resolve("%Md.Format%", false), "");  // a missing field text reads as empty
  // A second "." restarts the field name over what is there: ".Xriority" then ".P" gives "Priority".
  EXPECT_EQ(Resolve("%Md.Xriority.P%", false), "5");
  EXPECT_EQ(test.result, 0);
  EXPECT_EQ(Resolve("%Md.StrucId%", false), kBad);
  EXPECT_EQ(test.result, -1);
  EXPECT_EQ(LogLines(),
            Lines{"E089 Test Num=007     \"StrucId\" is not a supported dotted name element of an MQMD."});
  test.result = 0;
  EXPECT_EQ(Resolve("%Md.priority%", false), kBad);  // names are case-sensitive
  // With the result still -1, the next call would give the bad marker instead of empty text.
  test.result = 0;
  EXPECT_EQ(Resolve("%Md%", false), "");  // an object variable without a field reads as empty
}

TEST_F(ResolveTest, ObjectVariablesWithoutValueReadAsEmpty) {
  // The list has an object but no value. E269 needs both to be missing, so the reference reads as
  // empty and the element "one" does not appear.
  VarInfoBlk* list = Put(test.variables, "L", std::nullopt, VarType::kList);
  list->List()->Append("one");
  EXPECT_EQ(Resolve("<%L%>", false), "<>");
  EXPECT_EQ(test.result, 0);
}

TEST_F(ResolveTest, ResultLengthLimit) {
  PutTest("Long", std::string(4090, 'x'));
  EXPECT_EQ(Resolve("12345%Long%", false).size(), kMaxResolvedLength);  // exactly 4095 fits
  EXPECT_EQ(test.result, 0);
  // Six characters and 4090 make 4096, one too many. This path returns after the output was reset
  // and before a marker is written, so the output is missing rather than bad.
  EXPECT_EQ(Resolve("123456%Long%", false), "<none>");
  EXPECT_EQ(test.result, -1);
  EXPECT_EQ(LogLines(), Lines{"E047 Test Num=007     Variable Name=\"Long\" value is too long."});

  // Literal text alone is held to the same limit.
  test.result = 0;
  ClearLog();
  EXPECT_EQ(Resolve(std::string(4095, 'y'), false).size(), 4095u);
  EXPECT_EQ(Resolve(std::string(4096, 'y'), false), "<none>");
  EXPECT_EQ(test.result, -1);
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_EQ(LogLines()[0].substr(0, 40), "E047 Test Num=007     Variable Name=\"yyy");
}

TEST_F(ResolveTest, SubscriptLengthLimit) {
  PutTest("Long", std::string(4094, 'x'));
  // "A[" and 4094 characters reach 4096, which the subscript pass refuses. Unlike an overlong
  // scan, it leaves the bad marker as output.
  EXPECT_EQ(Resolve("A[%Long%]", false), kBad);
  EXPECT_EQ(test.result, -1);
  EXPECT_EQ(LogLines(), Lines{"E085 Test Num=007     Subscript Name=\"%Long%\" value is too long."});
  test.result = 0;
  std::optional<std::string> out;
  EXPECT_EQ(ResolveSubscript(mcb, test, out, "[%Long%]", false), 0);
  EXPECT_EQ(out->size(), 4096u);  // "[" and 4094 characters fit; the closing "]" is not counted
  // ... but the reference scan that follows holds the whole text to 4095 characters.
  EXPECT_EQ(Resolve("[%Long%]", false), "<none>");
  EXPECT_EQ(test.result, -1);
}

TEST_F(ResolveTest, SelfReferenceEndsWithAMessage) {
  // The ways back to A: directly, with text that grows by one character per pass, through one
  // subscript, through two, and by way of B.
  const char* values[] = {"%A%", "x%A%", "[%A%]", "[%A%][%A%]", "%B%"};
  for (const char* value : values) {
    SCOPED_TRACE(value);
    test.variables.clear();
    test.result = 0;
    ClearLog();
    PutTest("A", value);
    PutTest("B", "%A%");
    EXPECT_NE(Resolve("%A%"), "x");
    EXPECT_EQ(test.result, -1);
    Lines log = LogLines();
    ASSERT_GE(log.size(), 2u);
    bool bound = log.back().find("a value refers to itself.") != std::string::npos;
    bool too_long = log.back().find("value is too long.") != std::string::npos;
    // Either ending will do, since a value may hit the pass or nesting bound or outgrow the length
    // limit first.
    EXPECT_TRUE(bound || too_long) << log.back();
    EXPECT_FALSE(mcb.Failed());
  }
  // The pure loop names the bound and its variable.
  test.variables.clear();
  test.result = 0;
  ClearLog();
  PutTest("A", "%A%");
  EXPECT_EQ(Resolve("%A%", false), kBad);
  // The top call is pass 1 at depth 0, and each replaced "%A%" nests one call deeper. Depth 33 is
  // the first beyond kMaxResolveDepth (32), and by then 34 passes were counted.
  EXPECT_EQ(LogLines(), (Lines{"E047 Test Num=007     Variable Name=\"A\" value is too long.",
                               "E+++ Test Num=007     Resolution of \"%A%\" stopped after 34 passes nested 33 "
                               "deep: a value refers to itself."}));
}

TEST_F(ResolveTest, ChainsWithinTheBoundResolve) {
  // Thirty variables that refer to the next: well inside the nesting bound.
  for (int i = 0; i < 30; ++i) PutTest("V" + std::to_string(i), "%V" + std::to_string(i + 1) + "%");
  // Depth 0 replaces V0, depth 30 replaces V30 by "end", and a last pass at depth 31 finds no
  // reference left. The bound is 32, so a chain two links longer would fail.
  PutTest("V30", "end");
  EXPECT_EQ(Resolve("%V0%", false), "end");
  EXPECT_EQ(test.result, 0);
}

TEST_F(ResolveTest, EnvironmentVariablesAreCapturedOnFirstUse) {
  ASSERT_EQ(setenv("KORVANE_VALUES_TEST", "from-env", 1), 0);
  EXPECT_EQ(Resolve("<%KORVANE_VALUES_TEST%>"), "<from-env>");
  EXPECT_EQ(LogLines(),
            Lines{"I061 Test Num=007     Value resolution \"<%KORVANE_VALUES_TEST%>\" to formatted string "
                  "\"<from-env>\"."});
  VarInfoBlk* captured = FindVariable(mcb.defaults->variables, "KORVANE_VALUES_TEST");
  ASSERT_NE(captured, nullptr);
  EXPECT_EQ(captured->type, VarType::kStr);
  EXPECT_EQ(captured->format, "%s");
  // A later change of the environment is not seen; another test finds the captured variable.
  ASSERT_EQ(setenv("KORVANE_VALUES_TEST", "changed", 1), 0);
  TestInfoBlk other;
  std::optional<std::string> out;
  EXPECT_EQ(ResolveValue(mcb, other, out, "%KORVANE_VALUES_TEST%", false), 0);
  EXPECT_EQ(out, "from-env");
  // A test variable shadows the captured one.
  PutTest("KORVANE_VALUES_TEST", "mine");
  EXPECT_EQ(Resolve("%KORVANE_VALUES_TEST%", false), "mine");
  unsetenv("KORVANE_VALUES_TEST");
}

TEST_F(ResolveTest, InputMayBeTheOutput) {
  PutTest("A", "x");
  std::optional<std::string> text = "<%A%>";
  // The input views the very string that the resolver resets, so this works only because the input
  // is copied first.
  EXPECT_EQ(ResolveValue(mcb, test, text, *text, false), 0);
  EXPECT_EQ(text, "<x>");
  text = "[%A%]";
  EXPECT_EQ(ResolveSubscript(mcb, test, text, *text, false), 0);
  EXPECT_EQ(text, "[x]");
}

TEST_F(ResolveTest, EarlierFailureOrFailureFlag) {
  PutTest("A", "x");
  test.result = -1;  // the test's result is already -1: the value is marked bad
  // A is not even looked up: the subscript pass runs first and, seeing the -1, hands the marker to
  // the scan although the text has no brackets.
  EXPECT_EQ(Resolve("%A%", false), kBad);
  test.result = 0;
  mcb.Fail();  // the run is failing: nothing is resolved and the old output stays
  std::optional<std::string> out = "old";
  // Called directly because the flag gives -1 while the test's result stays 0, which the check in
  // Resolve would reject.
  EXPECT_EQ(ResolveValue(mcb, test, out, "%A%", false), -1);
  EXPECT_EQ(out, "old");
  EXPECT_EQ(ResolveSubscript(mcb, test, out, "[%A%]", false), -1);
  EXPECT_EQ(out, "old");
}

TEST_F(ResolveTest, SubscriptPassResolvesOnlyBrackets) {
  PutTest("i", "2");
  std::optional<std::string> out;
  // Percent signs outside brackets are copied unread, so the undeclared Item[2] raises no error.
  // "[x]" stays as it is because its content holds no reference.
  EXPECT_EQ(ResolveSubscript(mcb, test, out, "%Item[%i%]%[x]", true), 0);
  EXPECT_EQ(out, "%Item[2]%[x]");
  EXPECT_EQ(LogLines(), (Lines{"I061 Test Num=007     Value resolution \"%i%\" to formatted string \"2\".",
                               "I087 Test Num=007     Subscript resolution \"%Item[%i%]%[x]\" to formatted "
                               "string \"%Item[2]%[x]\"."}));
  ClearLog();
  // I087 is written only if a bracket was opened, so this text passes through without a log line.
  EXPECT_EQ(ResolveSubscript(mcb, test, out, "no brackets %i%", true), 0);
  EXPECT_EQ(out, "no brackets %i%");
  EXPECT_EQ(LogLines(), Lines{});
  EXPECT_EQ(ResolveSubscript(mcb, test, out, "a[b", true), -1);
  EXPECT_EQ(out, kBad);
}

// Start-up resolution returns nothing and takes no test, so success shows in the failure flag and
// messages on the console.
class StartupResolveTest : public ValuesTest {
 protected:
  std::string Resolve(std::string_view input) {
    std::optional<std::string> out = "old";
    ResolveStartupValue(mcb, out, input);
    return out ? *out : "<none>";
  }
};

TEST_F(StartupResolveTest, SeesOnlyTheScriptListInOnePass) {
  PutScript("1", "QM1");
  PutScript("2", "%1%");
  PutScript("a.b", "dotted");
  PutDefault("D", "defaults");
  PutTest("T", "test");
  ConsoleCapture console;
  EXPECT_EQ(Resolve("qmgr-%1%"), "qmgr-QM1");
  EXPECT_EQ(Resolve("%2%"), "%1%");  // no second pass
  // The dot is part of the name here; the run-time resolver would look for a field "b" of a
  // variable "a".
  EXPECT_EQ(Resolve("%a.b%"), "dotted");
  EXPECT_EQ(Resolve("[%1%]"), "[QM1]");
  EXPECT_EQ(console.Text(), "");
  EXPECT_FALSE(mcb.Failed());
}

TEST_F(StartupResolveTest, FailuresGoToTheConsoleAndSetTheFailureFlag) {
  PutScript("1", "QM1");
  PutScript("Long", std::string(4095, 'x'));
  PutDefault("D", "defaults");
  ASSERT_EQ(setenv("KORVANE_VALUES_STARTUP", "env", 1), 0);
  struct Case {
    const char* input;
    const char* console;
  } cases[] = {
      {"%7%", "E058 Program invocation parameter 7 not defined.\n"},
      {"%D%", "E058 Program invocation parameter D not defined.\n"},
      {"%KORVANE_VALUES_STARTUP%", "E058 Program invocation parameter KORVANE_VALUES_STARTUP not defined.\n"},
      {"x%Long%", "E059 Program invocation parameter Long value is too long.\n"},
      {"%1", "E060 Unpaired variable delimiter(%) in string\"%1\".\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // The flag outlives the call, and the resolver gives the marker whenever it is set, so each
    // case must start clear to prove its own failure.
    mcb.failure = 0;
    ConsoleCapture console;
    EXPECT_EQ(Resolve(c.input), kBad);
    EXPECT_TRUE(mcb.Failed());
    EXPECT_EQ(console.Text(), c.console);
  }
  mcb.failure = 0;
  // Alone, the 4095 characters just fit; the "x" in front made the earlier case one too long.
  EXPECT_EQ(Resolve("%Long%").size(), 4095u);
  unsetenv("KORVANE_VALUES_STARTUP");
}

}  // namespace
}  // namespace korvane
