// Undefined variable references found before a run: which references count as defined.
#include "harness/script/reference_check.h"

#include <gtest/gtest.h>

#include <string>

#include "harness/core/mcb.h"
#include "harness/core/scoped_temp_dir.h"
#include "harness/log/console_capture.h"

namespace korvane {
namespace {

// Only "1" and "Built" stand for the built-ins, parameters and environment here.
bool Provided(std::string_view name) { return name == "1" || name == "Built"; }

std::string Undefined(const std::string& tests, const std::string& defaults = "") {
  const std::string script = "<Korvane><Control><TestLog><File>%1%.log</File></TestLog></Control>" +
                             (defaults.empty() ? std::string() : "<Defaults>" + defaults + "</Defaults>") + tests +
                             "</Korvane>";
  std::string names;
  for (const UndefinedReference& ref : FindUndefinedReferences(script, Provided)) {
    names += std::to_string(ref.test_number) + ":" + ref.name + "@" + ref.element_path + " ";
  }
  return names;
}

TEST(ReferenceCheck, WhatDefinesAReference) {
  struct Case {
    const char* name;
    const char* tests;
    const char* undefined;
  };
  const Case cases[] = {
      {"declared_in_the_test", R"(<Test Name="T"><Str Name="x">a</Str><StdOut>%x%</StdOut></Test>)", ""},
      {"misspelt", R"(<Test Name="T"><Str Name="x">a</Str><StdOut>%y% and %x%</StdOut></Test>)",
       "1:y@Korvane.Test.StdOut. "},
      {"declared_later_counts", R"(<Test Name="T"><StdOut>%x%</StdOut><Num Name="x"/></Test>)", ""},
      {"named_by_a_child", R"(<Test Name="T"><GetMsg><MQMD>m</MQMD></GetMsg><StdOut>%m.MsgId%</StdOut></Test>)", ""},
      {"another_tests_variable",
       R"(<Test Name="A"><Str Name="x"/></Test><Test Name="B"><PutMsg Q="%x%"/></Test>)", "2:x@Korvane.Test.PutMsg. "},
      {"built_in_and_parameter", R"(<Test Name="T"><StdOut>%Built% %1%</StdOut></Test>)", ""},
      {"subscript_checked_name_left", R"(<Test Name="T"><StdOut>%Item[%i%]%</StdOut></Test>)",
       "1:i@Korvane.Test.StdOut. "},
      {"name_of_a_shape", R"(<Test Name="T"><Str Name="v%Built%">a</Str><StdOut>%v7%</StdOut></Test>)", ""},
      {"settings_used_as_written",
       R"(<Test Name="T"><Num Name="n" Format="%s-%d"/><InlineData><Data>%raw%</Data></InlineData></Test>)", ""},
      {"unpaired_and_empty_left_to_the_run", R"(<Test Name="T"><StdOut>%% 100% done</StdOut></Test>)", ""},
      {"attribute_place", R"(<Test Name="T"><If Cond="%a% = 1"></If></Test>)", "1:a@Korvane.Test.If. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Undefined(c.tests), c.undefined);
  }
}

TEST(ReferenceCheck, TheDefaultsSection) {
  // A Defaults value is provided by any test that takes it; the Defaults' own names serve every test.
  EXPECT_EQ(Undefined(R"(<Test Name="T"><Str Name="q">Q1</Str><PutMsg/></Test>)", R"(<PutMsg Q="%q%"/>)"), "");
  EXPECT_EQ(Undefined(R"(<Test Name="T"><PutMsg/></Test>)", R"(<PutMsg Q="%q%"/>)"), "0:q@Korvane.Defaults.PutMsg. ");
  EXPECT_EQ(Undefined(R"(<Test Name="T"><StdOut>%d%</StdOut></Test>)", R"(<Str Name="d">x</Str>)"), "");
}

TEST(ReferenceCheck, TheOffsetIsThatOfTheElement) {
  const std::string script = "<Korvane>\n  <Test Name=\"T\">\n    <StdOut>%nope%</StdOut>\n  </Test>\n</Korvane>\n";
  const auto undefined = FindUndefinedReferences(script, Provided);
  ASSERT_EQ(undefined.size(), 1u);
  EXPECT_EQ(undefined[0].offset, script.find("<StdOut>"));
  EXPECT_EQ(undefined[0].text, "%nope%");
  // A text that is not well-formed is left to the parse's E014.
  EXPECT_TRUE(FindUndefinedReferences("<Korvane><Test><StdOut>%nope%</StdOut>", Provided).empty());
}

// The search takes the script as the run read it again for the parse's place lines, and finds
// nothing in a file that cannot be read.
TEST(ReferenceCheck, TheScriptIsTheOneReadForThePlaces) {
  ScopedTempDir dir;
  const std::string path = dir.Write("s.xml", "<Korvane><Test Name=\"T\"><StdOut>%nope%</StdOut></Test></Korvane>");
  MCB mcb;
  mcb.script_file_name = path;
  ASSERT_NE(mcb.script_as_written.Text(path), nullptr);  // as the first place line reads it
  dir.Write("s.xml", "<Korvane/>");
  ConsoleCapture console;
  EXPECT_EQ(ReportUndefinedReferences(mcb), 1);
  EXPECT_EQ(console.Text(),
            "E046 Test Num=001     Variable Name=\"nope\" not defined. Trying to resolve=%nope%.\n"
            "E+++   At line 1 column 25 of ScriptFile=\"" + path + "\", element Korvane.Test.StdOut.\n");
  MCB unread;
  unread.script_file_name = dir.File("missing.xml");
  EXPECT_EQ(ReportUndefinedReferences(unread), 0);
}

}  // namespace
}  // namespace korvane
