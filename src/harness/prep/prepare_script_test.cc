// PrepareTests on scripts read by the real parser: each row is a script and what preparing it writes.
// Without a log file the E messages of the log reach the console, where the test reads them; the
// report (I034, I035) goes to a discarded file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "harness/commands/commands.h"
#include "harness/driver/phases.h"
#include "harness/log/console_capture.h"
#include "harness/script/script_parse_fixture.h"

namespace korvane {
namespace {

// Call this only after a successful parse, since it writes through the Control block that the
// parse leaves in the MCB.
void DiscardReport(MCB& mcb) { mcb.control->report_stream.reset(std::fopen("/dev/null", "w")); }

// The expected return code is not stored: an empty console text means 0 and any other text means
// -1.
struct Row {
  const char* what;
  const char* body;     // everything inside <Korvane>
  std::string console;  // what PrepareTests writes; "" when the script is accepted
};

// The texts used by several rows, or written twice in one row, are named here. E120 and E127 are
// expected twice because CheckConcurrency sends them to the console and to the log, and the log
// copy lands on the console too.
const std::string kE120 = "E120 Maximum concurrency value when <GmoWait> used in <GetMsg> is 1.\n";
const std::string kE127 = "E127 Maximum concurrency value when <MessageRate> used in <PutMsg> is 1.\n";
const std::string kE201 = "E201 Cannot use <GmoOptions> with GMO option flag <Syncpoint>.\n";
const std::string kE271 =
    "E271 Can only use either the <File> and optinal <Mask> combination or <RegEx> in a <Compare>.\n";

// Many refusals have a close neighbour that is accepted, which fixes the limit of the rule. Group
// AUTO directly in a ForEver is refused, but a For between the two makes it valid. Rows with a
// Defaults section show that commands are checked after the defaults are filled in: GmoOptions
// from there clashes with the command's own Syncpoint. In the E096 row A lacks its end and B its
// start, while C is complete and gives no line. GmoWait in the defaults counts for E120 even
// though the test has no GetMsg.
const Row kRows[] = {
    {"accepted commands", R"(<Test Name="T"><GetMsg/><PutMsg/><Compare><File>f</File></Compare></Test>)", ""},
    {"E112 GetMsg",
     R"(<Test Name="T"><GetMsg><IntervalInMsgId Name="I"/><IntervalInCorrelId Name="I"/></GetMsg></Test>)",
     "E112 It is illegal to specify both <IntervalInMsgId/> and <IntervalInCorrelId/> in a <GetMsg> "
     "command.\n"},
    {"E112 PutMsg",
     R"(<Test Name="T"><PutMsg><IntervalInMsgId Name="I"/><IntervalInCorrelId Name="I"/></PutMsg></Test>)",
     "E112 It is illegal to specify both <IntervalInMsgId/> and <IntervalInCorrelId/> in a <PutMsg> "
     "command.\n"},
    {"E154 Browse AUTO outside a loop", R"(<Test Name="T"><GetMsg><Browse Mode="AUTO"/></GetMsg></Test>)",
     "E154 <Browse Mode=\"AUTO\"/> of <GetMsg> can only be used inside a <For...>, <ForEver...> or "
     "<ForEach> loop.\n"},
    {"Browse AUTO inside a For",
     R"(<Test Name="T"><For Name="i" From="1" To="2" Incr="1"><GetMsg><Browse Mode="AUTO"/></GetMsg></For></Test>)",
     ""},
    {"E201 own GmoOptions",
     R"(<Test Name="T"><GetMsg><GmoOptions>MQGMO_WAIT</GmoOptions><Syncpoint/></GetMsg></Test>)", kE201},
    {"E201 GmoOptions from the Defaults section",
     R"(<Defaults><GetMsg><GmoOptions>MQGMO_WAIT</GmoOptions></GetMsg></Defaults>)"
     R"(<Test Name="T"><GetMsg><Syncpoint/></GetMsg></Test>)",
     kE201},
    {"E195", R"(<Test Name="T"><PutMsg><SetIdentityContext/><SetAllContext/></PutMsg></Test>)",
     "E195 It is illegal to specify both <SetIdentityContext/> and <SetAllContext/> in a <PutMsg> "
     "command.\n"},
    {"E200", R"(<Test Name="T"><PutMsg><PmoOptions>MQPMO_NONE</PmoOptions><SetIdentityContext/></PutMsg></Test>)",
     "E200 Cannot use <PmoOptions> with PMO option flags <SetIdentityContext/>, <SetAllContext/> and "
     "<Syncpoint>.\n"},
    {"E202 Group AUTO outside a loop", R"(<Test Name="T"><PutMsg><Group Mode="AUTO"/></PutMsg></Test>)",
     "E202 <Group Mode=\"AUTO\"/> of <PutMsg> can only be used inside a <For...> or <ForEach> loop.\n"},
    {"E203 Group AUTO in a ForEver",
     R"(<Test Name="T"><ForEver Name="f"><PutMsg><Group Mode="AUTO"/></PutMsg><Break/></ForEver></Test>)",
     "E203 <Group Mode=\"AUTO\"/> of <PutMsg> cannot be used inside a <ForEver...> loop.\n"},
    {"Group AUTO in a For inside a ForEver",
     R"(<Test Name="T"><ForEver Name="f"><For Name="i" From="1" To="2" Incr="1"><PutMsg><Group Mode="AUTO"/></PutMsg></For><Break/></ForEver></Test>)",
     ""},
    {"E271 own Regex and File", R"(<Test Name="T"><Compare><Regex>a.*</Regex><File>x</File></Compare></Test>)",
     kE271},
    {"E271 Mask from the Defaults section",
     R"(<Defaults><Compare><Mask>m.txt</Mask></Compare></Defaults>)"
     R"(<Test Name="T"><Compare><Regex>a.*</Regex></Compare></Test>)",
     kE271},
    {"E191 a command after Finally", R"(<Test Name="T"><Finally><StdOut>x</StdOut></Finally><StdOut>y</StdOut></Test>)",
     "E191 The scripts <Finally> clause must be declared at the end of the script. No commands are "
     "permitted after the ending </Finally> tag.\n"},
    {"Finally at the end", R"(<Test Name="T"><StdOut>y</StdOut><Finally><StdOut>x</StdOut></Finally></Test>)", ""},
    {"E096 both halves",
     R"(<Test Name="T"><IntervalStart Name="A"/><IntervalEnd Name="B"/><IntervalStart Name="C"/><IntervalEnd Name="C"/></Test>)",
     "E096 Interval=\"A\" the <Interval End> command was not defined.\n"
     "E096 Interval=\"B\" the <Interval Start> command was not defined.\n"},
    {"E120 GmoWait with Concurrency 2",
     R"(<Control><Concurrency>2</Concurrency></Control><Test Name="T"><GetMsg><GmoWait>100</GmoWait></GetMsg></Test>)",
     kE120 + kE120},
    {"E120 GmoWait in the Defaults section",
     R"(<Control><Concurrency>2</Concurrency></Control><Defaults><GetMsg><GmoWait>100</GmoWait></GetMsg></Defaults><Test Name="T"/>)",
     kE120 + kE120},
    {"E127 MessageRate with Concurrency 3",
     R"(<Control><Concurrency>3</Concurrency></Control><Test Name="T"><PutMsg><MessageRate From="1" To="5" Mode="BURST"/></PutMsg></Test>)",
     kE127 + kE127},
    {"GmoWait with Concurrency 1",
     R"(<Control><Concurrency>1</Concurrency></Control><Test Name="T"><GetMsg><GmoWait>100</GmoWait></GetMsg></Test>)",
     ""},
};

// Each script goes through the real parser first, so flags such as gmo_wait_used and the links
// between loops and commands come from parsing and are not set by hand.
TEST(PrepareScript, ChecksOfParsedScripts) {
  for (const Row& row : kRows) {
    ParseOutcome parsed = ParseScript(std::string("<Korvane>") + row.body + "</Korvane>");
    // A script that does not parse ends the whole test, not just its row, because the following
    // lines use the parsed MCB.
    ASSERT_EQ(parsed.rc, 0) << row.what << "\n" << parsed.console;
    DiscardReport(*parsed.mcb);
    // The capture starts after parsing, so it holds only what PrepareTests writes. It is created
    // anew for each row, which keeps one row's text out of the next.
    ConsoleCapture console;
    const int rc = PrepareTests(*parsed.mcb);
    EXPECT_EQ(console.Text(), row.console) << row.what;
    EXPECT_EQ(rc, row.console.empty() ? 0 : -1) << row.what;
  }
}

// Shows which value wins for each field: the command's own, then the one from the Defaults
// section, then a built-in one. The script gives two GetMsg commands, one with its own queue, and
// two Extract commands, one with its own length.
TEST(PrepareScript, DefaultsReachTheParsedCommands) {
  ParseOutcome parsed = ParseScript(
      R"(<Korvane><Defaults><GetMsg><Q>APP.Q</Q><MsgId></MsgId></GetMsg><WaitOnTime><Time>12:00:00</Time></WaitOnTime></Defaults>)"
      R"(<Test Name="T"><GetMsg/><GetMsg><Q>OWN.Q</Q></GetMsg><WaitOnTime/><Extract Name="x" Len="3"/><Extract Name="y"/></Test></Korvane>)");
  ASSERT_EQ(parsed.rc, 0) << parsed.console;
  DiscardReport(*parsed.mcb);
  ConsoleCapture console;
  ASSERT_EQ(PrepareTests(*parsed.mcb), 0) << console.Text();
  // PrepareTests has moved the only test from the pending list to the active one, so it must be
  // looked up there.
  const TestInfoBlk& test = *parsed.mcb->active_tests.front();
  // The casts are unchecked and rely on the commands keeping their script order: two GetMsg, one
  // WaitOnTime, two Extract. Changing the script means changing these indexes.
  const auto& first = static_cast<const GetMsgBlk&>(*test.commands[0]);
  const auto& second = static_cast<const GetMsgBlk&>(*test.commands[1]);
  EXPECT_EQ(first.q, "APP.Q");
  EXPECT_EQ(first.msg_id, "");  // an empty default identifier counts
  // The defaults name no CorrelId, so it stays unset. That differs from the MsgId above, which was
  // given as empty and is therefore set to an empty string.
  EXPECT_FALSE(first.correl_id.has_value());
  EXPECT_EQ(second.q, "OWN.Q");
  const auto& wait = static_cast<const WaitTimeBlk&>(*test.commands[2]);
  // The default supplies the kind of wait together with its time. A time without the matching kind
  // would leave the command incomplete.
  EXPECT_EQ(wait.kind, WaitKind::kTime);
  EXPECT_EQ(wait.time, "12:00:00");
  // Extract without Len gets "0", even right after an Extract that had one.
  EXPECT_EQ(static_cast<const ExtractBlk&>(*test.commands[3]).len, "3");
  EXPECT_EQ(static_cast<const ExtractBlk&>(*test.commands[4]).len, "0");
}

}  // namespace
}  // namespace korvane
