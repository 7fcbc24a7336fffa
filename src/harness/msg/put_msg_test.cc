/*
 * Runs PutMsg commands step by step against a real queue manager and checks the outcome from
 * several sides: the step results, the log lines, the counters and the message itself. A test
 * fills a buffer or variable, adds a command, adjusts its fields and steps it, then often takes
 * the message off the queue again with a plain MQGET. Because that get removes the message,
 * repeated reads return the messages in the order they were put. Tests that run several cases
 * clear the command list between them, and the log or the counters where leftovers would disturb
 * the checks.
 */
#include "harness/msg/put_msg.h"

#include <cmqc.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "harness/commands/control_flow_commands.h"
#include "harness/mqmd/rfh2_folders.h"
#include "harness/msg/msg_test_fixture.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;

class PutMsgTest : public MsgTest {};

// Gives null when the variable does not exist, so a test can assert on it before reading fields.
MQMDInfoBlk* MqmdOf(TestInfoBlk& test, std::string_view name) {
  VarInfoBlk* var = FindVariable(test.variables, name);
  return var != nullptr ? var->Mqmd() : nullptr;
}

TEST_F(PutMsgTest, PutsTheBufferAndStoresTheReturnedDescriptor) {
  Buffer("TestBuff", "Hello");
  PutMsgBlk& put = AddPut();
  put.msg_id = "ABC";
  const Steps s = Step(ExecutePutMsgCmd, put);
  // A successful put takes three steps, each returning 0.
  EXPECT_EQ(s.returns, (std::vector<std::int32_t>{0, 0, 0}));
  const Lines log = LogLines();
  // An assertion that stops the test, since the lines below index the log up to entry 8.
  ASSERT_GE(log.size(), 9U);
  EXPECT_EQ(log[0], "I044 Test Num=007   Command=PutMsg. Initialise.");
  EXPECT_EQ(log[1], "I054 Test Num=007     MQOPEN of TargQ=\"KORVANE.IN\" TargQMgr=\"\" ConnQMgr=\"QMT\" successful, CC=0, RC=0.");
  EXPECT_EQ(log[2], "I045 Test Num=007   Command=PutMsg. Run.");
  EXPECT_EQ(log[3], "I+++ Test Num=007     MsgId=ABC.");
  EXPECT_EQ(log[4], "I+++ Test Num=007     CorrelId=.");
  EXPECT_EQ(log[5], "I+++ Test Num=007     TargQ=\"KORVANE.IN\" TargQMgr=\"\" ConnQMgr=\"QMT\" PMO.Options=0x00002004 message put successful.");
  // The 5 bytes lie in an area of 32, and MsgLen equals DataLen because no header is joined.
  EXPECT_EQ(log[6], "I+++ Test Num=007     Buffer=TestBuff BuffLen=32 DataLen=5 MsgLen=5.");
  EXPECT_EQ(log[7], "I+++ Test Num=007     Data=\"Hello\".");
  EXPECT_TRUE(log[8].starts_with("I038 Test Num=007   Command=PutMsg completed successfully."));

  MQMD md = {MQMD_DEFAULT};
  EXPECT_EQ(RawGet("KORVANE.IN", &md), "Hello");
  // MsgId is a fixed field of 24 bytes, so only the three that were given are compared.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(md.MsgId), 3), "ABC");
  ASSERT_NE(MqmdOf(test, "TestMQMD"), nullptr);
  EXPECT_EQ(MqmdOf(test, "TestMQMD")->fields[10], "ABC") << "MsgId stored";
  EXPECT_EQ(ValueOf("MsgId"), "ABC");
  EXPECT_EQ(test.last_data_len, 5);
  EXPECT_EQ(test.last_queue, "KORVANE.IN");
  const CommandCount& c = test.counters[CountedCommand::kPutMsg];
  EXPECT_EQ(c.total, 1);
  EXPECT_EQ(c.successful, 1);
  // The same put is counted for the test and for the whole run.
  EXPECT_EQ(mcb.commands[CountedCommand::kPutMsg].successful, 1);
}

TEST_F(PutMsgTest, OptionsFromFlagsHexOrConstantNames) {
  struct Case {
    const char* pmo_options;
    bool syncpoint, identity, all;
    const char* shown;
  };
  // The flag cases start from 0x2004 or 0x2002 and add 0x400 or 0x800. The last two show that a
  // given text replaces the defaults: the names add up to 0x4 + 0x40 = 0x44, without the 0x2000
  // bit.
  const Case cases[] = {
      {"", false, false, false, "0x00002004"},
      {"", true, false, false, "0x00002002"},
      {"", false, true, false, "0x00002404"},
      {"", false, false, true, "0x00002804"},
      {"0x2044", false, false, false, "0x00002044"},
      {"MQPMO_NO_SYNCPOINT+MQPMO_NEW_MSG_ID", false, false, false, "0x00000044"},
  };
  Buffer("TestBuff", "x");
  for (const Case& c : cases) {
    ClearLog();
    // Commands go first, as a PutMsg's run-time state points to its queue block; with the queues
    // dropped too, each case starts with an empty list and opens its queue anew.
    test.commands.clear();
    test.queues.clear();
    PutMsgBlk& put = AddPut();
    put.pmo_options = c.pmo_options;
    put.syncpoint = c.syncpoint;
    put.set_identity_context = c.identity;
    put.set_all_context = c.all;
    Step(ExecutePutMsgCmd, put);
    EXPECT_NE(LineStarting("I+++ Test Num=007     TargQ=\"KORVANE.IN\" TargQMgr=\"\" ConnQMgr=\"QMT\" PMO.Options=" +
                           std::string(c.shown) + " message put successful"),
              "<none>")
        << c.pmo_options << " " << c.shown;
  }
}

// Each case breaks one setting of an otherwise valid command and expects the initialisation itself
// to fail.
TEST_F(PutMsgTest, FailuresOfTheInitialisation) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*set)(PutMsgBlk&);
    std::int32_t cc, rc;
    const char* line;
  };
  // The missing variable and the missing connection share 9980, so only the log line tells them
  // apart. 2085 comes from the queue manager, for an object name it does not know.
  const Case cases[] = {
      {"no buffer", [](PutMsgBlk& b) { b.buffer = "Nowhere"; }, 2, 9981,
       "E+++ Test Num=007     Unable to locate/allocate Buffer=Nowhere."},
      {"no DataVar variable", [](PutMsgBlk& b) { b.data_var = "NoSuchVar"; }, 2, 9980,
       "E184 Test Num=007     Unable to locate DataVar variable=\"NoSuchVar\"."},
      {"no connection", [](PutMsgBlk& b) { b.connection = "Other"; }, 2, 9980,
       "E194 Unable to find a Connection definition with Name=\"Other\"."},
      {"unknown queue", [](PutMsgBlk& b) { b.q = "NO.SUCH.Q"; }, 2, 2085,
       "E+++ Test Num=007     TargQ=\"NO.SUCH.Q\" TargQMgr=\"\" ConnQMgr=\"QMT\" open failed."},
  };
  Buffer("TestBuff", "x");
  for (const Case& c : cases) {
    ClearLog();
    test.commands.clear();
    // Reset for each case, otherwise the totals of 1 checked below would hold for the first case
    // alone.
    test.counters = CommandCounters{};
    PutMsgBlk& put = AddPut();
    c.set(put);
    const Steps s = Step(ExecutePutMsgCmd, put);
    // The first step is the initialisation, so -1 here shows that the failure did not wait for the
    // run.
    EXPECT_EQ(s.returns.front(), -1) << c.name;
    EXPECT_EQ(test.last_cc, c.cc) << c.name;
    EXPECT_EQ(test.last_rc, c.rc) << c.name;
    EXPECT_NE(LineStarting(c.line), "<none>") << c.name;
    EXPECT_TRUE(LogLines().back().starts_with("E051 Test Num=007   Command=PutMsg failed.")) << c.name;
    EXPECT_EQ(test.counters[CountedCommand::kPutMsg].total, 1) << c.name;
    EXPECT_EQ(test.counters[CountedCommand::kPutMsg].failed, 1) << c.name;
  }
}

// Both messages go to the same queue and are read back in that order, first the text and then the
// empty one.
TEST_F(PutMsgTest, DataVarPutsTheVariablesTextEvenWhenEmpty) {
  PutTest("Text", std::string("from a variable"));
  PutTest("Nothing", std::string());
  for (const char* name : {"Text", "Nothing"}) {
    test.commands.clear();
    PutMsgBlk& put = AddPut();
    put.data_var = name;
    const Steps s = Step(ExecutePutMsgCmd, put);
    EXPECT_EQ(s.state, CMD_DONE);
    EXPECT_EQ(test.last_rc, 0);
  }
  // The text has 15 characters, and a variable has no spare area, so BuffLen is 15 as well.
  EXPECT_NE(LineStarting("I+++ Test Num=007     Buffer=TempDataVarBuffer BuffLen=15 DataLen=15 MsgLen=15."), "<none>");
  EXPECT_EQ(RawGet("KORVANE.IN"), "from a variable");
  // RawGet returns an empty text both for an empty message and for an empty queue; the reason code
  // separates them, being 2033 when there is no message.
  MQLONG rc = 0;
  EXPECT_EQ(RawGet("KORVANE.IN", nullptr, &rc), "");
  EXPECT_EQ(rc, MQRC_NONE) << "a zero-length message was put";
}

TEST_F(PutMsgTest, ABufferWithoutAnAreaPutsAnEmptyMessage) {
  // Creates the buffer without giving it an area, unlike the fixture's Buffer helper.
  ASSERT_NE(LocateOrCreateBuffer(mcb, test, std::string("Empty")), nullptr);
  PutMsgBlk& put = AddPut();
  put.buffer = "Empty";
  EXPECT_EQ(Step(ExecutePutMsgCmd, put).state, CMD_DONE);
  EXPECT_EQ(test.last_rc, 0);
  EXPECT_NE(LineStarting("I+++ Test Num=007     Buffer=Empty BuffLen=0 DataLen=0 MsgLen=0."), "<none>");
  MQLONG rc = 0;
  EXPECT_EQ(RawGet("KORVANE.IN", nullptr, &rc), "");
  EXPECT_EQ(rc, MQRC_NONE);
}

// Steps one command three times and sets the loop counter by hand, as no scheduler runs the loop
// here.
TEST_F(PutMsgTest, GroupAutoMarksTheLastPassOfAForLoop) {
  Buffer("TestBuff", "part");
  auto loop = std::make_unique<ForStartBlk>(LoopKind::kFor);
  loop->from_value = 1;
  loop->to_value = 3;
  ForStartBlk* for_loop = static_cast<ForStartBlk*>(AppendCommand(test.commands, std::move(loop)));
  PutMsgBlk& put = AddPut();
  put.group = GroupMode::kAuto;
  put.loop = for_loop;
  put.msg_id = "";  // a new MsgId each pass rather than the last one stored
  for (std::int32_t counter = 1; counter <= 3; ++counter) {
    for_loop->counter = counter;
    EXPECT_EQ(Step(ExecutePutMsgCmd, put).state, CMD_DONE);
  }
  // The third message carries both flags, because counter 3 equals the loop's to_value.
  const MQLONG expected[] = {MQMF_MSG_IN_GROUP, MQMF_MSG_IN_GROUP, MQMF_MSG_IN_GROUP | MQMF_LAST_MSG_IN_GROUP};
  for (MQLONG flags : expected) {
    MQMD md = {MQMD_DEFAULT};
    EXPECT_EQ(RawGet("KORVANE.IN", &md), "part");
    // Masked, so that other flags in the returned descriptor do not affect the comparison.
    EXPECT_EQ(md.MsgFlags & (MQMF_MSG_IN_GROUP | MQMF_LAST_MSG_IN_GROUP), flags);
  }
}

// Assembles the number byte by byte, so the result does not depend on the machine's own byte
// order. The shifts are done unsigned, and FF FF FF FE comes out as -2.
std::int32_t BigEndian(const unsigned char* p) {
  return static_cast<std::int32_t>((std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                   (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]});
}

// The folder text has 19 characters and is padded with a blank to 20. With its 4-byte length that
// makes 24, the fixed part of the header adds 36 to give 60, and the 4 bytes of data bring the
// message to 64.
TEST_F(PutMsgTest, Rfh2WithEncoding273GoesOutByteReversed) {
  Buffer("TestBuff", "body");
  VarInfoBlk* rfh2 = AppendNewVariable(test.variables, VarType::kRfh2, "TestRFH2", std::nullopt);
  ASSERT_TRUE(AddFolder(mcb, &test, *rfh2->Rfh2(), "<usr><a>1</a></usr>", true));
  VarInfoBlk* mqmd = AppendNewVariable(test.variables, VarType::kMqmd, "TestMQMD", std::nullopt);
  mqmd->Mqmd()->fields[5] = "273";        // Encoding
  mqmd->Mqmd()->fields[7] = "MQSTR   ";   // Format, replaced by the RFH2's
  PutMsgBlk& put = AddPut();
  // Run joins a header only when this is false; the variable's existence alone is not enough.
  put.rfh2_by_default = false;
  EXPECT_EQ(Step(ExecutePutMsgCmd, put).state, CMD_DONE);
  EXPECT_NE(LineStarting("I+++ Test Num=007     RFH2FolderCount=1 RFH2FolderDataLen=24 RFH2Len=60."), "<none>");
  EXPECT_NE(LineStarting("I+++ Test Num=007     Buffer=TestBuff BuffLen=32 DataLen=4 MsgLen=64."), "<none>");

  MQMD md = {MQMD_DEFAULT};
  const std::string message = RawGet("KORVANE.IN", &md);
  ASSERT_EQ(message.size(), 64U);
  EXPECT_EQ(std::string(md.Format, 8), "MQHRF2  ");
  // 273 stays in the descriptor and describes the header's numbers, which are therefore read as
  // big-endian below. The 546 inside the header applies to the data that follows it.
  EXPECT_EQ(md.Encoding, 273);
  const auto* bytes = reinterpret_cast<const unsigned char*>(message.data());
  EXPECT_EQ(std::string(message, 0, 4), "RFH ");
  EXPECT_EQ(BigEndian(bytes + 4), 2) << "Version";
  EXPECT_EQ(BigEndian(bytes + 8), 60) << "StrucLength";
  EXPECT_EQ(BigEndian(bytes + 12), 546) << "Encoding";
  EXPECT_EQ(BigEndian(bytes + 16), -2) << "CodedCharSetId";
  EXPECT_EQ(BigEndian(bytes + 32), 1208) << "NameValueCCSID";
  EXPECT_EQ(BigEndian(bytes + 36), 20) << "folder length";
  EXPECT_EQ(std::string(message, 40, 20), "<usr><a>1</a></usr> ");
  // The data starts right after the 60 bytes of the header, with no gap.
  EXPECT_EQ(std::string(message, 60), "body");
}

TEST_F(PutMsgTest, PutFailureDetailsAndTheReasonCodeLists) {
  Buffer("TestBuff", "x");
  PutMsgBlk& put = AddPut();
  // Hex text reaches MQPUT unchanged, so the queue manager itself rejects it.
  put.pmo_options = "0x40000000";  // no such option: MQRC_OPTIONS_ERROR
  Steps s = Step(ExecutePutMsgCmd, put);
  EXPECT_EQ(s.state, CMD_DONE);
  // The initialisation succeeded, so the -1 is the last result and not the first.
  EXPECT_EQ(s.returns.back(), -1);
  EXPECT_EQ(test.last_cc, MQCC_FAILED);
  EXPECT_EQ(test.last_rc, MQRC_OPTIONS_ERROR);
  EXPECT_NE(LineStarting("E+++ Test Num=007     TargQ=\"KORVANE.IN\" TargQMgr=\"\" ConnQMgr=\"QMT\" PMO.Options=0x40000000 message put failed."), "<none>");
  EXPECT_NE(LineStarting("E+++ Test Num=007     MQPUT CC=2 RC=2046."), "<none>");
  EXPECT_NE(LineStarting("E+++ Test Num=007     Buffer=TestBuff BuffLen=32 DataLen=1."), "<none>");
  EXPECT_EQ(test.counters[CountedCommand::kPutMsg].failed, 1);

  ClearLog();
  // The same command is stepped again with the same bad options; only the list has changed, and
  // the step results and LastRC now are those of a success.
  put.reason_codes.suppressed.Add(MQRC_OPTIONS_ERROR);
  s = Step(ExecutePutMsgCmd, put);
  EXPECT_EQ(s.returns, (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(test.last_cc, 0);
  EXPECT_EQ(test.last_rc, 0);
  EXPECT_NE(LineStarting("I117 Test Num=007     PutMsg CC=2 RC=2046 suppressed."), "<none>");
  EXPECT_EQ(test.counters[CountedCommand::kPutMsg].successful, 1) << "a suppressed code counts as a success";
}

// The If stands directly behind the put in the command list and uses LastRC. The step results then
// become 0, while the failure is still counted and its codes are kept.
TEST_F(PutMsgTest, AFailedPutBeforeAnIfOnLastRcCompletes) {
  Buffer("TestBuff", "x");
  PutMsgBlk& put = AddPut();
  put.pmo_options = "0x40000000";
  auto if_start = std::make_unique<IfStartBlk>();
  if_start->uses_last_rc = true;
  AppendCommand(test.commands, std::move(if_start));
  const Steps s = Step(ExecutePutMsgCmd, put);
  EXPECT_EQ(s.returns, (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(test.last_rc, MQRC_OPTIONS_ERROR) << "the If reads the failure's codes";
  EXPECT_EQ(test.counters[CountedCommand::kPutMsg].failed, 1);
}

TEST_F(PutMsgTest, IntervalStampInTheMsgId) {
  Buffer("TestBuff", "x");
  PutMsgBlk& put = AddPut();
  put.interval_in_msg_id = true;
  // The clock stands still otherwise, so the counter in the stamp can be checked to the
  // nanosecond.
  clock.AdvanceNanos(123456789);
  EXPECT_EQ(Step(ExecutePutMsgCmd, put).state, CMD_DONE);
  MQMD md = {MQMD_DEFAULT};
  RawGet("KORVANE.IN", &md);
  // Compared as 16 raw bytes because of the nulls: 4 for the fixed text, 3 for the queue manager's
  // name and 9 of padding. The 8 bytes of the counter fill the rest of the 24.
  EXPECT_EQ(std::memcmp(md.MsgId, "KorvQMT\0\0\0\0\0\0\0\0\0", 16), 0);
  std::int64_t counter = 0;
  // Copied out rather than read through a cast pointer, as the bytes need not be aligned for a
  // 64-bit number.
  std::memcpy(&counter, md.MsgId + 16, sizeof counter);
  EXPECT_EQ(counter, 123456789);
}

}  // namespace
}  // namespace korvane
