/*
 * Feeds hand-built command blocks to CheckCommand and compares the console text, the return code
 * and the run's failure flag with what each case expects. A table of GetMsg, PutMsg and Compare
 * cases drives one loop, in which a row's builder makes the block and its expected message also
 * decides the other two results. A separate test covers the Finally clause, where the outcome
 * depends on the command's place in the list. No defaults are applied first, so a setting that a
 * case leaves alone reaches the check in its initial state.
 */
#include "harness/prep/command_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "harness/commands/commands.h"
#include "harness/core/mcb.h"
#include "harness/log/console_capture.h"

namespace korvane {
namespace {

// Without a log file the E messages of the checks reach the console, where the test reads them.
struct CheckRow {
  // Added to each failed expectation, since the loop's line number alone would not tell the rows
  // apart.
  const char* what;
  // Takes the two loops as arguments because they are created anew for each row, after the table;
  // a builder stores the one it needs in the block.
  std::function<std::unique_ptr<CommandBlk>(ForStartBlk* loop, ForStartBlk* forever)> make;
  std::string message;  // "" when the command passes
};

// Runs `set` on the concrete block before its type is reduced to CommandBlk. Callers name Blk
// explicitly, because it cannot be deduced from a lambda passed as a std::function.
template <class Blk>
std::unique_ptr<CommandBlk> Make(std::function<void(Blk&)> set) {
  auto block = std::make_unique<Blk>();
  set(*block);
  return block;
}

TEST(CommandChecks, RefusedCombinations) {
  const CheckRow rows[] = {
      {"GetMsg with both interval flags",
       [](ForStartBlk*, ForStartBlk*) {
         return Make<GetMsgBlk>([](GetMsgBlk& c) { c.interval_in_msg_id = c.interval_in_correl_id = true; });
       },
       "E112 It is illegal to specify both <IntervalInMsgId/> and <IntervalInCorrelId/> in a <GetMsg> command.\n"},
      {"GetMsg Browse AUTO outside a loop",
       [](ForStartBlk*, ForStartBlk*) {
         return Make<GetMsgBlk>([](GetMsgBlk& c) { c.browse = BrowseMode::kAuto; });
       },
       "E154 <Browse Mode=\"AUTO\"/> of <GetMsg> can only be used inside a <For...>, <ForEver...> or "
       "<ForEach> loop.\n"},
      {"GetMsg Browse AUTO inside a ForEver",
       [](ForStartBlk*, ForStartBlk* forever) {
         return Make<GetMsgBlk>([forever](GetMsgBlk& c) {
           c.browse = BrowseMode::kAuto;
           c.loop = forever;
         });
       },
       ""},
      {"GetMsg GmoOptions with Syncpoint",
       [](ForStartBlk*, ForStartBlk*) {
         return Make<GetMsgBlk>([](GetMsgBlk& c) {
           c.gmo_options = "MQGMO_WAIT";
           c.syncpoint = true;
         });
       },
       "E201 Cannot use <GmoOptions> with GMO option flag <Syncpoint>.\n"},
      {"GetMsg empty GmoOptions with Syncpoint",
       [](ForStartBlk*, ForStartBlk*) {
         // The same flag as in the row above, but an empty text counts as no GmoOptions.
         return Make<GetMsgBlk>([](GetMsgBlk& c) {
           c.gmo_options = "";
           c.syncpoint = true;
         });
       },
       ""},
      {"PutMsg with both interval flags",
       [](ForStartBlk*, ForStartBlk*) {
         return Make<PutMsgBlk>([](PutMsgBlk& c) { c.interval_in_msg_id = c.interval_in_correl_id = true; });
       },
       "E112 It is illegal to specify both <IntervalInMsgId/> and <IntervalInCorrelId/> in a <PutMsg> command.\n"},
      {"PutMsg with both context flags",
       [](ForStartBlk*, ForStartBlk*) {
         return Make<PutMsgBlk>([](PutMsgBlk& c) { c.set_identity_context = c.set_all_context = true; });
       },
       "E195 It is illegal to specify both <SetIdentityContext/> and <SetAllContext/> in a <PutMsg> command.\n"},
      {"PutMsg PmoOptions with Syncpoint",
       [](ForStartBlk*, ForStartBlk*) {
         return Make<PutMsgBlk>([](PutMsgBlk& c) {
           c.pmo_options = "MQPMO_NEW_MSG_ID";
           c.syncpoint = true;
         });
       },
       "E200 Cannot use <PmoOptions> with PMO option flags <SetIdentityContext/>, <SetAllContext/> and "
       "<Syncpoint>.\n"},
      {"PutMsg PmoOptions with SetAllContext",
       [](ForStartBlk*, ForStartBlk*) {
         // Even an option text of MQPMO_NONE is refused: the check looks at whether there is text,
         // not at what it says.
         return Make<PutMsgBlk>([](PutMsgBlk& c) {
           c.pmo_options = "MQPMO_NONE";
           c.set_all_context = true;
         });
       },
       "E200 Cannot use <PmoOptions> with PMO option flags <SetIdentityContext/>, <SetAllContext/> and "
       "<Syncpoint>.\n"},
      {"PutMsg Group AUTO outside a loop",
       [](ForStartBlk*, ForStartBlk*) {
         return Make<PutMsgBlk>([](PutMsgBlk& c) { c.group = GroupMode::kAuto; });
       },
       "E202 <Group Mode=\"AUTO\"/> of <PutMsg> can only be used inside a <For...> or <ForEach> loop.\n"},
      {"PutMsg Group AUTO in a ForEver",
       [](ForStartBlk*, ForStartBlk* forever) {
         // Having a loop is not enough: this gets past the E202 test and is stopped by the loop's
         // kind.
         return Make<PutMsgBlk>([forever](PutMsgBlk& c) {
           c.group = GroupMode::kAuto;
           c.loop = forever;
         });
       },
       "E203 <Group Mode=\"AUTO\"/> of <PutMsg> cannot be used inside a <ForEver...> loop.\n"},
      {"PutMsg Group AUTO in a For",
       [](ForStartBlk* loop, ForStartBlk*) {
         return Make<PutMsgBlk>([loop](PutMsgBlk& c) {
           c.group = GroupMode::kAuto;
           c.loop = loop;
         });
       },
       ""},
      {"Compare Regex with File",
       [](ForStartBlk*, ForStartBlk*) {
         return Make<CompareBlk>([](CompareBlk& c) {
           c.regex = "a.*";
           c.file = "x.txt";
         });
       },
       "E271 Can only use either the <File> and optinal <Mask> combination or <RegEx> in a <Compare>.\n"},
      {"Compare Regex with Mask",
       [](ForStartBlk*, ForStartBlk*) {
         // Mask alone conflicts with Regex; no File is needed for E271.
         return Make<CompareBlk>([](CompareBlk& c) {
           c.regex = "a.*";
           c.mask = "m.txt";
         });
       },
       "E271 Can only use either the <File> and optinal <Mask> combination or <RegEx> in a <Compare>.\n"},
      {"Compare File with Mask",
       [](ForStartBlk*, ForStartBlk*) {
         return Make<CompareBlk>([](CompareBlk& c) {
           c.file = "x.txt";
           c.mask = "m.txt";
         });
       },
       ""},
  };
  for (const CheckRow& row : rows) {
    // A new MCB for each row keeps the failure flag of a refused row out of the next one.
    MCB mcb;
    // Declared before `test`, so the loops outlive the command block that points to them.
    ForStartBlk loop(LoopKind::kFor);
    ForStartBlk forever(LoopKind::kForEver);
    TestInfoBlk test;
    CommandBlk* command = AppendCommand(test.commands, row.make(&loop, &forever));
    // Has to exist before the check runs, or the message would miss the captured text.
    ConsoleCapture console;
    const int result = CheckCommand(mcb, test, *command);
    EXPECT_EQ(console.Text(), row.message) << row.what;
    EXPECT_EQ(result, row.message.empty() ? 0 : -1) << row.what;
    EXPECT_EQ(mcb.Failed(), !row.message.empty()) << row.what;
  }
}

// Runs a FinallyEnd block as the last of two commands and again with a StdOut after it; its
// position is 1 both times, so 2 < 2 passes and 2 < 3 gives E191.
TEST(CommandChecks, FinallyMustEndTheTest) {
  const std::string e191 =
      "E191 The scripts <Finally> clause must be declared at the end of the script. No commands are "
      "permitted after the ending </Finally> tag.\n";
  for (bool command_after : {false, true}) {
    MCB mcb;
    TestInfoBlk test;
    AppendCommand(test.commands, std::make_unique<FinallyStartBlk>());
    CommandBlk* end = AppendCommand(test.commands, std::make_unique<FinallyEndBlk>());
    if (command_after) AppendCommand(test.commands, std::make_unique<StdOutBlk>());
    ConsoleCapture console;
    EXPECT_EQ(CheckCommand(mcb, test, *end), command_after ? -1 : 0);
    EXPECT_EQ(console.Text(), command_after ? e191 : "");
  }
}

}  // namespace
}  // namespace korvane
