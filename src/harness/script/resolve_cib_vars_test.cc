// ResolveCIBVars after a parse: the default connection and the resolved Control texts.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "harness/log/console_capture.h"
#include "harness/script/script_parse_fixture.h"
#include "harness/values/builtins.h"

namespace korvane {
namespace {

// Runs small scripts through the parser and then through ResolveCIBVars, and checks the outcome as
// text. ParseAndResolve does both steps on one MCB and returns a Resolved with the two return
// codes, the console text of the resolving step and the dump taken after it. Keeping the codes
// apart lets a test tell a script that failed to parse from one that failed to resolve. The
// expected texts follow the exact wording of DumpParsedScript, so a change there shows up here.
struct Resolved {
  int parse_rc = 0;
  int rc = 0;
  std::string console;
  std::string dump;
};

/// Parses `xml` with the program parameters "QM.ONE" and "logs", then resolves.
Resolved ParseAndResolve(const std::string& xml) {
  ParseOutcome parsed = ParseScript(xml);
  MCB& mcb = *parsed.mcb;
  const std::array<const char*, 2> params = {"QM.ONE", "logs"};
  // The parameters and the built-ins have to exist before ResolveCIBVars looks up %1%, %2% and
  // %ScriptName%. The script name is set before the built-ins are created.
  CreateProgramParameterVars(mcb, params);
  mcb.script_name = "case";
  CreateGlobalBuiltinVars(mcb, 0);
  Resolved out;
  out.parse_rc = parsed.rc;
  // Created after the parse, so out.console holds the messages of the resolving step and not those
  // of the parser.
  ConsoleCapture console;
  out.rc = ResolveCIBVars(mcb);
  out.console = console.Text();
  out.dump = DumpParsedScript(mcb);
  return out;
}

TEST(ResolveCIBVars, DirectQMgrBecomesTheDefaultConnection) {
  Resolved r = ParseAndResolve(
      "<Korvane><Control><QMgr>%1%</QMgr><Channel>SYS.DEF</Channel><Port>1414</Port></Control>"
      "</Korvane>");
  ASSERT_EQ(r.parse_rc, 0);
  EXPECT_EQ(r.rc, 0) << r.console;
  // The control line shows no qmgr, channel or port because TakeConnectionTexts moved them to
  // DefConn. Both "NONE" values come from ResolveFileName, as the script names no log or report
  // file.
  EXPECT_EQ(r.dump,
            "control log_file=\"NONE\" report_file=\"NONE\"\n"
            "connection DefConn qmgr=\"QM.ONE\" channel=\"SYS.DEF\" port=\"1414\"\n");
}

TEST(ResolveCIBVars, NoQMgrNoDefaultConnection) {
  Resolved r = ParseAndResolve("<Korvane><Control><Channel>CH</Channel></Control></Korvane>");
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.dump, "control channel=\"CH\" log_file=\"NONE\" report_file=\"NONE\"\n");
}

TEST(ResolveCIBVars, DefConnDefinedBeforeADirectQMgrIsRefused) {
  Resolved r = ParseAndResolve(
      "<Korvane><Control><Connection Name=\"DefConn\"><QMgr>A</QMgr></Connection><QMgr>B</QMgr>"
      "</Control></Korvane>");
  ASSERT_EQ(r.parse_rc, 0);
  // The parse accepts this script. The clash appears when ResolveCIBVars finds queue manager B
  // still in Control and DefConn already in the list.
  EXPECT_EQ(r.rc, -1);
  EXPECT_EQ(r.console, "E193 A connection with Name=\"DefConn\" already exists.\n");
}

TEST(ResolveCIBVars, ADirectQMgrBeforeTheConnectionBelongsToIt) {
  Resolved r = ParseAndResolve(
      "<Korvane><Control><QMgr>B</QMgr><Connection Name=\"DefConn\"><Host>h</Host></Connection>"
      "</Control></Korvane>");
  EXPECT_EQ(r.rc, 0) << r.console;
  // The parse has already given B to the Connection element that follows it, so Control has no
  // queue manager of its own left and no second DefConn is attempted.
  EXPECT_EQ(r.dump,
            "control log_file=\"NONE\" report_file=\"NONE\"\n"
            "connection DefConn qmgr=\"B\" host=\"h\"\n");
}

TEST(ResolveCIBVars, ControlTextsAndMessageSetsAreResolved) {
  Resolved r = ParseAndResolve(
      "<Korvane><Control><TestLog><File>run.log</File><Dir>%2%</Dir></TestLog>"
      "<TestReport><File>%ScriptName%.rpt</File></TestReport>"
      "<TestInterval><FilePrefix>iv%1%</FilePrefix></TestInterval>"
      "<TestMsgSet><File>%1%.xml</File><Dir>%2%</Dir></TestMsgSet>"
      "<Connection Name=\"C\"><QMgr>%1%</QMgr></Connection>"
      "<OnError>%2%</OnError></Control></Korvane>");
  EXPECT_EQ(r.rc, 0) << r.console;
  EXPECT_NE(r.dump.find("log_file=\"run.log\" log_dir=\"logs\""), std::string::npos) << r.dump;
  EXPECT_NE(r.dump.find("report_file=\"case.rpt\""), std::string::npos) << r.dump;
  EXPECT_NE(r.dump.find("interval_prefix=\"ivQM.ONE\""), std::string::npos) << r.dump;
  EXPECT_NE(r.dump.find("on_error=\"logs\""), std::string::npos) << r.dump;
  EXPECT_NE(r.dump.find("msgset TestMsgSet file=\"QM.ONE.xml\" dir=\"logs\""), std::string::npos)
      << r.dump;
  EXPECT_NE(r.dump.find("connection C qmgr=\"QM.ONE\""), std::string::npos) << r.dump;
}

TEST(ResolveCIBVars, SquareBracketsAreLeftForTheRunTime) {
  Resolved r = ParseAndResolve("<Korvane><Control><OnError>a[b</OnError></Control></Korvane>");
  EXPECT_EQ(r.rc, 0) << r.console;
  EXPECT_NE(r.dump.find("on_error=\"a[b\""), std::string::npos) << r.dump;
}

TEST(ResolveCIBVars, AnUnresolvableReferenceFailsThePhase) {
  struct Row {
    const char* xml;
    const char* message;
  };
  // %3% asks for a third parameter where two exist, a%b has a percent sign without a partner, and
  // %nosuch% names no variable. The last one is reached through the DefConn made from Control's
  // QMgr.
  const Row rows[] = {
      {"<Korvane><Control><OnError>%3%</OnError></Control></Korvane>", "E058"},
      {"<Korvane><Control><TestLog><File>a%b</File></TestLog></Control></Korvane>", "E060"},
      {"<Korvane><Control><QMgr>%nosuch%</QMgr></Control></Korvane>", "E058"},
  };
  for (const Row& row : rows) {
    Resolved r = ParseAndResolve(row.xml);
    ASSERT_EQ(r.parse_rc, 0) << row.xml;
    EXPECT_EQ(r.rc, -1) << row.xml;
    // Compares the four characters of the message number, so the message wording may change
    // freely.
    EXPECT_EQ(r.console.substr(0, 4), row.message) << r.console;
  }
}

}  // namespace
}  // namespace korvane
