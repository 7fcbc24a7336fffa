/*
 * Drives the GetMsg command through its states against queues that the tests fill with RawPut or
 * with a PutMsg. The fixture's Step and the Poll below call ExecuteGetMsgCmd repeatedly and
 * collect its return values and last state. The tests then check what a get leaves in the shared
 * test block: the buffer, the MQMD and RFH2 variables, the message built-ins, the counters and the
 * last codes. Log lines are compared as exact text, so a change in the wording or spacing of a
 * detail line shows up here. Commands of one test share that block, so the descriptor stored by
 * one get can affect the selection of the next.
 */
#include "harness/msg/get_msg.h"

#include <cmqc.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "harness/commands/control_flow_commands.h"
#include "harness/core/interval_info_blk.h"
#include "harness/mqmd/identifier_text.h"
#include "harness/mqmd/rfh2_folders.h"
#include "harness/msg/interval_stamp.h"
#include "harness/msg/msg_test_fixture.h"
#include "harness/msg/put_msg.h"
#include "harness/run/step_protocol.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;

// Adds a buffer reader and a clock-moving stepper to the common message fixture, for tests where a
// get has to be visited many times.
class GetMsgTest : public MsgTest {
 protected:
  std::string BufferText(const std::string& name = "TestBuff") {
    const BuffInfoBlk* b = FindBuffer(test.buffers, name);
    return b != nullptr && b->data ? std::string(reinterpret_cast<const char*>(b->data.get()), b->data_len) : "<none>";
  }
  /// Steps a waiting GetMsg: visits with the calendar clock moved `seconds_per_visit` between them,
  /// until it is done or `visits` have been made.
  Steps Poll(GetMsgBlk& get, int visits, int seconds_per_visit = 1) {
    Steps s;
    // ExecuteGetMsgCmd is called directly here, so the position that a runner would set has to be
    // set by hand before the first visit.
    test.current_command = get.position;
    get.state = CMD_INITIALISE;
    for (int i = 0; i < visits && get.state != CMD_DONE; ++i) {
      // The flag is raised before each visit, so a visit cannot depend on what the one before it
      // left there.
      mcb.no_progress = true;
      s.returns.push_back(ExecuteGetMsgCmd(mcb, test, get));
      // The first return belongs to the initialisation, so the clock stays put after it and the
      // first try at the queue happens at second 0. From the second return on, each visit that
      // leaves the command in CMD_RUN moves the clock.
      if (get.state == CMD_RUN && s.returns.size() > 1) clock.SetNow(clock.Now() + seconds_per_visit);
    }
    s.state = get.state;
    return s;
  }
};

TEST_F(GetMsgTest, GetsAMessageIntoAFreshBuffer) {
  MQMD put_md = {MQMD_DEFAULT};
  // Only four bytes are set and the other twenty stay null from MQMD_DEFAULT, which is why the log
  // and the built-in show just "ID-1".
  std::memcpy(put_md.MsgId, "ID-1", 4);
  std::memcpy(put_md.ReplyToQ, "REPLY.Q", 7);
  put_md.Priority = 4;
  ASSERT_EQ(RawPut("KORVANE.IN", "hello", &put_md), MQRC_NONE);
  GetMsgBlk& get = AddGet();
  const Steps s = Step(ExecuteGetMsgCmd, get);
  // One zero for each of the three calls: the initialisation, the get itself and the closing visit
  // that brings the command to CMD_DONE.
  EXPECT_EQ(s.returns, (std::vector<std::int32_t>{0, 0, 0}));
  const Lines log = LogLines();
  // An ASSERT and not an EXPECT, because the indexed reads below would run past the end of a
  // shorter log.
  ASSERT_GE(log.size(), 10U);
  EXPECT_EQ(log[0], "I044 Test Num=007   Command=GetMsg. Initialise.");
  EXPECT_EQ(log[1], "I+++ Test Num=007     Buffer=TestBuff BuffLen=32732 bytes allocated.");
  EXPECT_TRUE(log[2].starts_with("I054 "));
  EXPECT_EQ(log[3], "I045 Test Num=007   Command=GetMsg MaxWait=60:0. Run.");
  EXPECT_EQ(log[4], "I+++ Test Num=007     MsgId=ID-1.");
  EXPECT_EQ(log[5], "I+++ Test Num=007     CorrelId=.");
  EXPECT_EQ(log[6], "I+++ Test Num=007     TargQ=\"KORVANE.IN\" TargQMgr=\"\" ConnQMgr=\"QMT\" GMO.Options=0x00002004 message get successful.");
  EXPECT_EQ(log[7], "I+++ Test Num=007     Buffer=TestBuff BuffLen=32732 DataLen=5 MsgLen=5.");
  EXPECT_EQ(log[8], "I+++ Test Num=007     Data=\"hello\".");
  EXPECT_EQ(BufferText(), "hello");
  EXPECT_EQ(ValueOf("MsgId"), "ID-1");
  EXPECT_EQ(ValueOf("ReplyToQ"), "REPLY.Q");
  EXPECT_EQ(ValueOf("Priority"), "4");
  EXPECT_EQ(test.last_data_len, 5);
  EXPECT_EQ(test.counters[CountedCommand::kGetMsg].successful, 1);
  EXPECT_EQ(test.last_queue, "KORVANE.IN");
}

// The message of 33000 bytes does not fit the first buffer of 32732. The buffer is freed and made
// again with 33792 bytes, which is 33 * 1024 and the next multiple of 1024 above the message
// length, and the second MQGET returns the whole message.
TEST_F(GetMsgTest, AMessageOverTheBufferGrowsItAndIsGotAgain) {
  const std::string big(33000, 'b');
  ASSERT_EQ(RawPut("KORVANE.IN", big), MQRC_NONE);
  GetMsgBlk& get = AddGet();
  EXPECT_EQ(Step(ExecuteGetMsgCmd, get).state, CMD_DONE);
  EXPECT_EQ(test.last_rc, 0);
  EXPECT_NE(LineStarting("I+++ Test Num=007     Buffer=TestBuff BuffLen=32732 bytes freed."), "<none>");
  EXPECT_NE(LineStarting("I+++ Test Num=007     Buffer=TestBuff BuffLen=33792 bytes allocated."), "<none>");
  EXPECT_NE(LineStarting("I+++ Test Num=007     Buffer=TestBuff BuffLen=33792 DataLen=33000 MsgLen=33000."), "<none>");
  EXPECT_EQ(BufferText(), big);
}

// With one second per visit the queue is tried at seconds 0 to 5. A report interval of 2 gives the
// I045 and waiting lines at 0, 2 and 4. At 5 the limit is reached, so I045 appears once more
// without a waiting line and the get fails. The number after the colon in MaxWait is the seconds
// waited so far.
TEST_F(GetMsgTest, AnEmptyQueueIsPolledUntilCmdMaxWait) {
  mcb.control->next_log_msg_interval = 2;
  GetMsgBlk& get = AddGet();
  get.cmd_max_wait = "5";
  // Twenty visits are more than the wait needs, so the loop ends through CMD_DONE and not through
  // the visit count.
  const Steps s = Poll(get, 20);
  EXPECT_EQ(s.state, CMD_DONE);
  EXPECT_EQ(test.last_cc, MQCC_FAILED);
  EXPECT_EQ(test.last_rc, MQRC_NO_MSG_AVAILABLE);
  std::vector<std::string> waits;
  for (const std::string& line : LogLines()) {
    // The report lines are filtered out of the log so that their number and order can be compared
    // as one list.
    if (line.find("waiting for a message") != std::string::npos || line.starts_with("I045")) waits.push_back(line);
  }
  EXPECT_EQ(waits, (Lines{
                       "I045 Test Num=007   Command=GetMsg MaxWait=5:0. Run.",
                       "I+++ Test Num=007     TargQ=\"KORVANE.IN\" TargQMgr=\"\" ConnQMgr=\"QMT\" GMO.Options=0x00002004 waiting for a message.",
                       "I045 Test Num=007   Command=GetMsg MaxWait=5:2. Run.",
                       "I+++ Test Num=007     TargQ=\"KORVANE.IN\" TargQMgr=\"\" ConnQMgr=\"QMT\" GMO.Options=0x00002004 waiting for a message.",
                       "I045 Test Num=007   Command=GetMsg MaxWait=5:4. Run.",
                       "I+++ Test Num=007     TargQ=\"KORVANE.IN\" TargQMgr=\"\" ConnQMgr=\"QMT\" GMO.Options=0x00002004 waiting for a message.",
                       "I045 Test Num=007   Command=GetMsg MaxWait=5:5. Run.",
                   }));
  EXPECT_NE(LineStarting("E+++ Test Num=007     MaxWait interval=5 expired."), "<none>");
  EXPECT_EQ(test.counters[CountedCommand::kGetMsg].failed, 1);
}

// A visit that finds no message has made no progress, so the flag set before it must survive. Only
// an outcome, through CountSuccess or CountFailure, clears it.
TEST_F(GetMsgTest, AWaitingVisitLeavesTheNoProgressFlag) {
  GetMsgBlk& get = AddGet();
  get.cmd_max_wait = "5";
  get.state = CMD_INITIALISE;
  test.current_command = get.position;
  ASSERT_EQ(ExecuteGetMsgCmd(mcb, test, get), 0);
  // Raised after the initialisation, so that only the waiting visit is judged.
  mcb.no_progress = true;
  EXPECT_EQ(ExecuteGetMsgCmd(mcb, test, get), 0);
  EXPECT_EQ(get.state, CMD_RUN);
  EXPECT_TRUE(mcb.no_progress);
  // The reason code of the empty queue is stored even while the command is still waiting.
  EXPECT_EQ(test.last_rc, MQRC_NO_MSG_AVAILABLE);
}

// With a GmoWait in the script the wait belongs to MQGET, so the first 2033 ends the command
// instead of starting a poll. The expiry line still names the 60 seconds of CmdMaxWait, although
// no such time has passed.
TEST_F(GetMsgTest, GmoWaitGivenFailsAnEmptyQueueAtOnce) {
  GetMsgBlk& get = AddGet();
  get.gmo_wait = "0";
  get.gmo_wait_given = true;
  const Steps s = Poll(get, 3);
  EXPECT_EQ(s.returns, (std::vector<std::int32_t>{0, -1, -1})) << "initialise, the failed get, E051";
  EXPECT_EQ(test.last_rc, MQRC_NO_MSG_AVAILABLE);
  EXPECT_NE(LineStarting("E+++ Test Num=007     MaxWait interval=60 expired."), "<none>");

  ClearLog();
  get.gmo_wait = "50";
  // Poll puts the same block back to CMD_INITIALISE, so the new wait of 50 milliseconds is
  // resolved afresh. The options go from 0x00002004 to 0x00002005, the added low bit being
  // MQGMO_WAIT.
  Poll(get, 3);
  EXPECT_NE(LineStarting("E+++ Test Num=007     TargQ=\"KORVANE.IN\" TargQMgr=\"\" ConnQMgr=\"QMT\" GMO.Options=0x00002005 message get failed."), "<none>")
      << "GmoWait adds MQGMO_WAIT";
}

TEST_F(GetMsgTest, SuppressRc2033CountsAsSuccessWithNoData) {
  // The old content is there to show that a suppressed 2033 sets the data length to 0. Without
  // that, the eight old bytes would pass for a received message.
  Buffer("TestBuff", "old data");
  GetMsgBlk& get = AddGet();
  get.gmo_wait_given = true;
  get.reason_codes.suppressed.Add(MQRC_NO_MSG_AVAILABLE);
  const Steps s = Step(ExecuteGetMsgCmd, get);
  EXPECT_EQ(s.returns, (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(test.last_cc, 0);
  EXPECT_EQ(test.last_rc, 0);
  EXPECT_EQ(FindBuffer(test.buffers, "TestBuff")->data_len, 0);
  EXPECT_EQ(test.counters[CountedCommand::kGetMsg].successful, 1);
}

// Both waits are checked during the initialisation, so the first return is already -1 and no get
// is tried.
TEST_F(GetMsgTest, NonNumericWaitsFail) {
  for (const char* field : {"CmdMaxWait", "GmoWait"}) {
    ClearLog();
    // Each field gets a fresh command, and the failure mark is cleared at the end of the pass, so
    // the second case does not inherit anything from the first.
    test.commands.clear();
    GetMsgBlk& get = AddGet();
    (std::string(field) == "CmdMaxWait" ? get.cmd_max_wait : get.gmo_wait) = "soon";
    const Steps s = Step(ExecuteGetMsgCmd, get);
    EXPECT_EQ(s.returns.front(), -1) << field;
    EXPECT_EQ(test.last_rc, kRcNotNumeric) << field;
    EXPECT_NE(LineStarting("E+++ Test Num=007     " + std::string(field) + "=soon not numeric."), "<none>") << field;
    mcb.failure = 0;
  }
}

// A PutMsg puts the header in front of the payload and a GetMsg takes it off again. The folder
// text has 19 characters, padded to 20; with its 4-byte length field that makes the folder data
// 24. The fixed part of an MQRFH2 is 36 bytes, so the header is 60 and the message 60 + 7 = 67,
// while DataLen counts only the 7 bytes left in the buffer.
TEST_F(GetMsgTest, Rfh2HeaderGoesIntoTheRfh2Variable) {
  Buffer("TestBuff", "payload");
  VarInfoBlk* rfh2 = AppendNewVariable(test.variables, VarType::kRfh2, "Out", std::nullopt);
  ASSERT_TRUE(AddFolder(mcb, &test, *rfh2->Rfh2(), "<usr><k>v</k></usr>", true));
  PutMsgBlk& put = AddPut();
  put.rfh2 = "Out";
  put.rfh2_by_default = false;
  ASSERT_EQ(Step(ExecutePutMsgCmd, put).state, CMD_DONE);
  ClearLog();

  GetMsgBlk& get = AddGet();
  get.msg_id = "";
  get.rfh2 = "In";
  EXPECT_EQ(Step(ExecuteGetMsgCmd, get).state, CMD_DONE);
  EXPECT_EQ(BufferText(), "payload");
  EXPECT_NE(LineStarting("I+++ Test Num=007     Buffer=TestBuff BuffLen=1024 DataLen=7 MsgLen=67."), "<none>");
  EXPECT_NE(LineStarting("I+++ Test Num=007     RFH2FolderCount=1 RFH2FolderDataLen=24 RFH2Len=60."), "<none>");
  const VarInfoBlk* in = FindVariable(test.variables, "In");
  // The pointers are asserted before use, since a get that stored no RFH2 would otherwise crash
  // the test instead of failing it.
  ASSERT_NE(in, nullptr);
  ASSERT_NE(in->Rfh2(), nullptr);
  ASSERT_EQ(in->Rfh2()->folders.size(), 1U);
  EXPECT_EQ(in->Rfh2()->folders.front().name, "usr");
}

TEST_F(GetMsgTest, RemoveDlhTakesTheDeadLetterHeaderOff) {
  MQDLH dlh = {MQDLH_DEFAULT};
  std::memcpy(dlh.Format, "MQSTR   ", 8);
  dlh.CodedCharSetId = 819;
  std::string message(reinterpret_cast<const char*>(&dlh), sizeof dlh);
  message += "dead";
  MQMD md = {MQMD_DEFAULT};
  // The descriptor has to name the dead-letter format, as the header is announced there and not in
  // the data. MQ format names are eight characters, padded with blanks.
  std::memcpy(md.Format, "MQDEAD  ", 8);
  ASSERT_EQ(RawPut("KORVANE.IN", message, &md), MQRC_NONE);
  GetMsgBlk& get = AddGet();
  get.remove_dlh = true;
  EXPECT_EQ(Step(ExecuteGetMsgCmd, get).state, CMD_DONE);
  EXPECT_NE(LineStarting("I253 Test Num=007     Removed Dead Letter Header(MQDLH) of 172 bytes."), "<none>");
  // The message was 172 + 4 bytes, and only the four behind the header remain.
  EXPECT_EQ(BufferText(), "dead");
  const VarInfoBlk* var = FindVariable(test.variables, "TestMQMD");
  ASSERT_NE(var, nullptr);
  // The header describes the data behind it, so its format and code page take the place of those
  // in the descriptor. If they did not, the stored MQMD would still announce a header that has
  // been taken off.
  EXPECT_EQ(var->Mqmd()->fields[7], "MQSTR   ");
  EXPECT_EQ(var->Mqmd()->fields[6], "819");
}

// MQGET returns the message unconverted with a warning, CC=1, and not a failure. The command still
// ends with -1, because 2119 is not among its suppressed codes.
TEST_F(GetMsgTest, ConversionErrorWarnsAndFailsUnlessSuppressed) {
  MQMD md = {MQMD_DEFAULT};
  std::memcpy(md.Format, "MQSTR   ", 8);
  md.CodedCharSetId = 65000;  // not a code page the converter knows
  ASSERT_EQ(RawPut("KORVANE.IN", "text", &md), MQRC_NONE);
  GetMsgBlk& get = AddGet();
  get.convert = true;
  const Steps s = Step(ExecuteGetMsgCmd, get);
  EXPECT_EQ(s.returns.back(), -1);
  EXPECT_EQ(test.last_rc, MQRC_NOT_CONVERTED);
  EXPECT_NE(LineStarting("W110 MQGET conversion error CC=1 RC=2119 Format=\"MQSTR   \" ControlBlock=\"MQMD\" CCSID=65000"),
            "<none>");
}

// The second command reads "two" only because it continues from the browse cursor of the first,
// and a cursor belongs to one open queue handle. The closing RawGet removes a message and still
// finds "one" at the front, which shows that neither browse took anything.
TEST_F(GetMsgTest, BrowseLeavesTheMessages) {
  ASSERT_EQ(RawPut("KORVANE.IN", "one"), MQRC_NONE);
  ASSERT_EQ(RawPut("KORVANE.IN", "two"), MQRC_NONE);
  GetMsgBlk& first = AddGet();
  first.browse = BrowseMode::kFirst;
  first.msg_id = "";
  GetMsgBlk& next = AddGet();
  next.browse = BrowseMode::kNext;
  next.msg_id = "";
  next.correl_id = "";
  EXPECT_EQ(Step(ExecuteGetMsgCmd, first).state, CMD_DONE);
  EXPECT_EQ(BufferText(), "one");
  EXPECT_EQ(Step(ExecuteGetMsgCmd, next).state, CMD_DONE);
  EXPECT_EQ(BufferText(), "two");
  EXPECT_EQ(RawGet("KORVANE.IN"), "one");
}

// The first get stores the received descriptor in the MQMD variable, and the next get takes its
// selection from there unless an override is given. The null identifier named by MQMI_NONE matches
// any MsgId, so the third get reaches the second message.
TEST_F(GetMsgTest, ASecondGetSelectsByTheFirstMessagesIdentifiers) {
  ASSERT_EQ(RawPut("KORVANE.IN", "first"), MQRC_NONE);
  ASSERT_EQ(RawPut("KORVANE.IN", "second"), MQRC_NONE);
  GetMsgBlk& get = AddGet();
  // Makes the second get fail on its first try instead of polling for a message that cannot match.
  get.gmo_wait_given = true;
  EXPECT_EQ(Step(ExecuteGetMsgCmd, get).state, CMD_DONE);
  EXPECT_EQ(BufferText(), "first");
  EXPECT_EQ(Step(ExecuteGetMsgCmd, get).returns.back(), -1);
  EXPECT_EQ(test.last_rc, MQRC_NO_MSG_AVAILABLE) << "the stored MsgId selects only the first message";
  get.msg_id = "MQMI_NONE";
  EXPECT_EQ(Step(ExecuteGetMsgCmd, get).state, CMD_DONE);
  EXPECT_EQ(BufferText(), "second");
}

// A received stamp ends a record of the GetMsg's interval: from the counter in the stamp to the counter
// now. An identifier without the mark, the other identifier than the one the GetMsg reads, and a
// stamp that only the selection carries (no message arrived, SuppressRC let the 2033 through) add none.
TEST_F(GetMsgTest, AReceivedIntervalStampEndsARecord) {
  // Each row pairs the identifier that carries the stamp with the one the command reads. A record
  // is expected only when the two agree, the stamp is real and a message arrived.
  struct Case {
    const char* name;
    bool stamp_msg_id;    // the message put carries a stamp in its MsgId, else in its CorrelId
    bool read_msg_id;     // the GetMsg has IntervalInMsgId, else IntervalInCorrelId
    bool stamped;         // false: the identifier holds a plain text
    bool arrives;         // false: the queue is empty and 2033 is suppressed
    bool record;
  };
  const Case cases[] = {
      {"stamped CorrelId", false, false, true, true, true},
      {"stamped MsgId", true, true, true, true, true},
      {"stamp in the other identifier", true, false, true, true, false},
      {"no stamp", true, true, false, true, false},
      {"nothing arrived", false, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IntervalInfoBlk interval;
    interval.name = "Lat";
    MQMD put_md = {MQMD_DEFAULT};
    unsigned char* stamped_id = c.stamp_msg_id ? put_md.MsgId : put_md.CorrelId;
    if (c.stamped) {
      WriteIntervalStamp(stamped_id, "QMT", 1'000);
    } else {
      // The text differs from the mark in the case of its first letter, so it also shows that the
      // mark is compared exactly.
      std::memcpy(stamped_id, "korvPLAIN", 9);
    }
    if (c.arrives) {
      ASSERT_EQ(RawPut("KORVANE.IN", "reply", &put_md), MQRC_NONE);
    }

    GetMsgBlk& get = AddGet();
    get.gmo_wait_given = true;
    get.interval = &interval;
    get.interval_in_msg_id = c.read_msg_id;
    get.interval_in_correl_id = !c.read_msg_id;
    // Needed for the row with the empty queue, where the command must complete with codes of 0 and
    // still add no record.
    get.reason_codes.suppressed.Add(MQRC_NO_MSG_AVAILABLE);
    get.msg_id = "";  // any message, not the one the MQMD variable holds from the case before
    get.correl_id = "";
    if (!c.arrives) {
      // The selection now carries a genuine stamp. After the suppressed 2033 the descriptor still
      // holds it, and reading it would end an interval for a message that never came.
      get.correl_id = IdentifierText(std::span<const unsigned char, 24>(put_md.CorrelId), ReferenceRule::kOn);
    }
    clock.AdvanceNanos(5'000);
    // Taken after the clock has moved and just before the command runs, so the end of the record
    // can be compared for equality with it.
    const std::int64_t now = clock.Counter();
    EXPECT_EQ(Step(ExecuteGetMsgCmd, get).state, CMD_DONE);
    EXPECT_EQ(test.last_rc, 0);
    ASSERT_EQ(interval.records.size(), c.record ? 1u : 0u);
    if (c.record) {
      const IntervalInfoRec& r = interval.records.front();
      EXPECT_TRUE(r.has_start && r.has_end && !r.end_before_start);
      EXPECT_EQ(r.start, 1'000);
      EXPECT_EQ(r.end, now);
    }
    // A message left behind would be picked up by the next row, so each row ends by showing that
    // the queue is empty.
    MQLONG rc = 0;
    RawGet("KORVANE.IN", nullptr, &rc);
    EXPECT_EQ(rc, MQRC_NO_MSG_AVAILABLE) << "the GetMsg took the message";
  }
}

TEST_F(GetMsgTest, BreakOnRcLeavesTheLoop) {
  auto loop = std::make_unique<ForStartBlk>(LoopKind::kFor);
  loop->name = "i";
  // The command list takes ownership of the loop, so the test keeps the plain pointer that
  // AppendCommand returns.
  ForStartBlk* for_loop = static_cast<ForStartBlk*>(AppendCommand(test.commands, std::move(loop)));
  GetMsgBlk& get = AddGet();
  get.loop = for_loop;
  get.gmo_wait_given = true;
  get.reason_codes.break_on.Add(MQRC_NO_MSG_AVAILABLE);
  test.current_command = get.position;
  get.state = CMD_INITIALISE;
  ASSERT_EQ(ExecuteGetMsgCmd(mcb, test, get), 0);
  // The failed get returns 0 here, because a matched BreakOnRC is not a failure of the command.
  // The state CMD_BREAK and loop_to_leave carry the request to leave the loop.
  ASSERT_EQ(ExecuteGetMsgCmd(mcb, test, get), 0);
  EXPECT_EQ(get.state, CMD_BREAK);
  EXPECT_EQ(test.loop_to_leave, for_loop);
  EXPECT_NE(LineStarting("I118 Test Num=007     GetMsg CC=2 RC=2033 matched <BreakOnRC> condition. Ending For/ForEver/ForEach loop Name=i"),
            "<none>");
}

// GetMsg and PutMsg must answer a call in an unexpected state in the same way: E069, reason 9970,
// CMD_FAILED and the failure mark of the script.
TEST_F(GetMsgTest, StatesOutsideTheProtocolAreLogicErrors) {
  struct Case {
    StepFunction step;
    CommandBlk* command;
    const char* line;
  };
  GetMsgBlk& get = AddGet();
  PutMsgBlk& put = AddPut();
  const Case cases[] = {
      {ExecuteGetMsgCmd, &get, "E069 Test Num=007     ExecuteGetMsgCmd logic error."},
      {ExecutePutMsgCmd, &put, "E069 Test Num=007     ExecutePutMsgCmd logic error."},
  };
  for (const Case& c : cases) {
    // CMD_RUN is valid only once StartInitialise has made the run state. These blocks have none,
    // so it has to be refused like the two finished states.
    for (std::int32_t state : {CMD_RUN, CMD_DONE, CMD_BREAK}) {  // CMD_RUN before any initialisation
      ClearLog();
      // Cleared on each pass, so that Failed() below reflects this call and not the one before.
      mcb.failure = 0;
      c.command->state = state;
      EXPECT_EQ(c.step(mcb, test, *c.command), -1) << c.line << " " << state;
      EXPECT_EQ(c.command->state, CMD_FAILED);
      EXPECT_EQ(test.last_rc, 9970);
      EXPECT_TRUE(mcb.Failed());
      EXPECT_EQ(LineStarting("E069"), c.line);
    }
  }
}

}  // namespace
}  // namespace korvane
