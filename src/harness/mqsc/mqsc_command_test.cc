// ExecuteMqscCommandCmd against a real queue manager: its own command server, and a scripted one (a
// scripted exchange (the real MQPUT, then responses handed out by a stand-in MQGET) for responses that
// the real server never sends.
#include "harness/mqsc/mqsc_command.h"

#include <cmqcfc.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "harness/commands/control_flow_commands.h"
#include "harness/commands/message_commands.h"
#include "harness/core/interrupt.h"
#include "harness/data/buff_info_blk.h"
#include "harness/mq/interruptible_get.h"
#include "harness/mq/mq_test_fixture.h"
#include "harness/mq/mqi_calls.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;
using Bytes = std::vector<MQBYTE>;

// Grown then copied into: GCC 12 at -O3 reports a false -Wstringop-overflow for insert() here.
void AddLong(Bytes& bytes, MQLONG value) {
  // Writes the value in the byte order of the machine that runs the test. No conversion is done,
  // so these structures match what the code under test reads only when both run in the same
  // process.
  size_t at = bytes.size();
  bytes.resize(at + 4);
  std::memcpy(bytes.data() + at, &value, 4);
}

/// A response: MQCFH with `count` parameters, then `parameters` as given.
Bytes Response(MQLONG control, MQLONG cc, MQLONG rc, MQLONG count, const Bytes& parameters) {
  // The nine longs make up an MQCFH of 36 bytes. `count` is written as given and not derived from
  // `parameters`, so the caller has to keep the two in step.
  Bytes bytes;
  for (MQLONG v : {MQCFT_RESPONSE, 36, 1, MQCMD_ESCAPE, 1, control, cc, rc, count}) AddLong(bytes, v);
  bytes.insert(bytes.end(), parameters.begin(), parameters.end());
  return bytes;
}

Bytes Text(const std::string& text) {
  Bytes bytes;
  // An MQCFST is 20 fixed bytes plus the text, rounded up to a multiple of 4. For 12 characters
  // that is (20 + 12 + 3) / 4 * 4 = 32, for 33 characters 56.
  const MQLONG struc = static_cast<MQLONG>((20 + text.size() + 3) / 4 * 4);
  // StringLength is the length of the text alone. The padding counts only towards StrucLength, so
  // a reader that takes the text length from StrucLength would pick up trailing zeros.
  for (MQLONG v : {MQCFT_STRING, struc, MQCACF_ESCAPE_TEXT, 0, static_cast<MQLONG>(text.size())}) AddLong(bytes, v);
  bytes.insert(bytes.end(), text.begin(), text.end());
  // Fills up to StrucLength, so that a structure joined behind this one starts where its reader
  // expects it: 33 characters get 56 - 20 - 33 = 3 zero bytes.
  bytes.resize(bytes.size() + (struc - 20 - text.size()), 0);
  return bytes;
}

Bytes Integer(MQLONG parameter, MQLONG value) {
  Bytes bytes;
  // An MQCFIN has no variable part, so its length is always 4 * 4 = 16 bytes.
  for (MQLONG v : {MQCFT_INTEGER, 16, parameter, value}) AddLong(bytes, v);
  return bytes;
}

// Puts structures one behind the other without a gap. This works because Text and Integer already
// return multiples of 4 bytes.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

/// The scripted exchange: the request as put (through the real MQPUT), and the responses that the
/// get hands out in turn, each only to a get that matches the request's MsgId.
struct Script {
  Bytes request;
  MQMD request_md = {MQMD_DEFAULT};
  std::vector<Bytes> responses;
  // Index of the response that the next matching get receives. It only moves forward, so a
  // response is handed out once.
  std::size_t next = 0;
  // WaitInterval of the latest get, in milliseconds. Each get overwrites it, even one that finds
  // nothing.
  MQLONG wait_interval = 0;
};
// The replacement MQI functions have the plain MQI parameters and no room for a context, so they
// reach the running test's script through this pointer. It must be set before they are installed.
Script* script = nullptr;

void ScriptedPut(MQHCONN hconn, MQHOBJ hobj, PMQVOID md, PMQVOID pmo, MQLONG length, PMQVOID buffer, PMQLONG cc,
                 PMQLONG rc) {
  // The real put comes first because the queue manager fills in the MsgId during the call. The
  // descriptor copied below then holds the identifier that ScriptedGet compares with.
  MQPUT(hconn, hobj, md, pmo, length, buffer, cc, rc);
  const auto* bytes = static_cast<const MQBYTE*>(buffer);
  script->request.assign(bytes, bytes + length);
  script->request_md = *static_cast<MQMD*>(md);
}

void ScriptedGet(MQHCONN, MQHOBJ, PMQVOID md_ptr, PMQVOID gmo_ptr, MQLONG length, PMQVOID buffer, PMQLONG data_length,
                 PMQLONG cc, PMQLONG rc) {
  auto& md = *static_cast<MQMD*>(md_ptr);
  const auto& gmo = *static_cast<MQGMO*>(gmo_ptr);
  script->wait_interval = gmo.WaitInterval;
  // A response carries the MsgId of its request as CorrelId. The get must therefore match on
  // CorrelId alone and have copied the request's MsgId there.
  const bool matches = gmo.MatchOptions == MQMO_MATCH_CORREL_ID &&
                       std::memcmp(md.CorrelId, script->request_md.MsgId, sizeof md.CorrelId) == 0;
  // A get with the wrong identifier and a get after the last response both look like an empty
  // queue. A response loop that runs on past MQCFC_LAST thus ends with 2033 instead of passing
  // unnoticed.
  if (!matches || script->next >= script->responses.size()) {
    *cc = MQCC_FAILED;
    *rc = MQRC_NO_MSG_AVAILABLE;
    return;
  }
  // The index moves before the size is checked, so a response that does not fit is used up too.
  // The largest one in these tests has 36 + 20 + 70000 = 70056 bytes.
  const Bytes& response = script->responses[script->next++];
  *data_length = static_cast<MQLONG>(response.size());
  // The full length has been stored by now, so the caller learns how much room the response needs
  // even though nothing is copied.
  if (*data_length > length) {
    *cc = MQCC_WARNING;
    *rc = MQRC_TRUNCATED_MSG_FAILED;
    return;
  }
  std::memcpy(buffer, response.data(), response.size());
  // Like a real MQGET, this leaves the message's own identifier in the caller's descriptor. The
  // match above ignores MsgId, so the value does not hinder the next get.
  std::memset(md.MsgId, 0x11, sizeof md.MsgId);
  *cc = MQCC_OK;
  *rc = MQRC_NONE;
}

// Fixture for both kinds of exchange. Tests that use the default queue talk to the real command
// server, while those that name FAKE.CMD get scripted responses through Scripted or no response at
// all.
class MqscCommandTest : public MqTest {
 protected:
  void SetUp() override {
    MqTest::SetUp();
    // A request put on this queue stays there, which is why some tests can count it with Depth
    // after the command has ended.
    Mqsc("DEFINE QLOCAL(FAKE.CMD)\n");
    mcb.mqsc_reply_size = 100000;
    // Holds eight bytes more than the size announced in mqsc_reply_size, so the two values have to
    // be changed together.
    mcb.mqsc_reply.assign(100008, '\0');
  }

  // Appends a command with the usual values and returns a reference to the block that
  // test.commands now owns. A test can still change fields through it until the initialise visit
  // resolves them.
  MqscCommandBlk& Add(std::string command, std::string q = "SYSTEM.ADMIN.COMMAND.QUEUE", std::string buffer = "MqscBuff",
                      std::string max_wait = "5") {
    auto blk = std::make_unique<MqscCommandBlk>();
    blk->connection = "DefConn";
    blk->buffer = std::move(buffer);
    blk->q = std::move(q);
    blk->mqsc_reply_dynamic_q = "KORVANE.MQSC.REPLY.QUEUE.*";
    blk->command = std::move(command);
    blk->cmd_max_wait = std::move(max_wait);
    return static_cast<MqscCommandBlk&>(*AppendCommand(test.commands, std::move(blk)));
  }

  void TearDown() override {
    // The pending interrupt, the MQI calls and the script pointer outlive the fixture object, so a
    // value left here would reach the next test. `script` in particular would point into a
    // destroyed object.
    SetPendingInterrupt(0);
    SetMqiCalls(MqiCalls{});
    script = nullptr;
    MqTest::TearDown();
  }

  /// Runs `blk` to its end while the scripted exchange answers with `responses`.
  Steps Scripted(MqscCommandBlk& blk, std::vector<Bytes> responses) {
    // Starts from an empty script, so that a second call in the same test does not continue with
    // the old index or request.
    script_ = Script{};
    script_.responses = std::move(responses);
    script = &script_;
    // Only put and get are replaced. The other members keep their defaults, so the queues are
    // opened on the real queue manager.
    SetMqiCalls(MqiCalls{.put = ScriptedPut, .get = ScriptedGet});
    Steps steps = Run(ExecuteMqscCommandCmd, blk);
    // Puts the real calls back at once, because the test may go on to use the queue manager. The
    // recorded request stays readable in script_.
    SetMqiCalls(MqiCalls{});
    return steps;
  }

  Script script_;

  /// An If on %LastRC% right after `blk`, which becomes the test's current command.
  void AddIfOnLastRcFor(MqscCommandBlk& blk) {
    auto if_start = std::make_unique<IfStartBlk>();
    if_start->cond = "%LastRC% .EQ. 0";
    if_start->uses_last_rc = true;
    AppendCommand(test.commands, std::move(if_start));
    // Appending the If must not leave the test positioned there: the command under test has to be
    // the current one for the If to count as what follows it.
    test.current_command = blk.position;
  }

  /// The log lines that start with `prefix`.
  Lines LogLinesOf(std::string_view prefix) {
    Lines out;
    for (const std::string& line : LogLines()) {
      // rfind with position 0 can match only at the start of the line, which makes it a prefix
      // test that does not search the rest.
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
  }

  std::string Held(const std::string& name) {
    const BuffInfoBlk* buffer = FindBuffer(test.buffers, name);
    // A missing buffer and one without data give the same text, so a test cannot tell them apart
    // with this helper.
    if (buffer == nullptr || !buffer->HasData()) return "<none>";
    return std::string(reinterpret_cast<const char*>(buffer->data.get()), static_cast<std::size_t>(buffer->data_len));
  }

  /// The log lines from the first one that starts with `from`, without the identifier lines (their
  /// values are the queue manager's).
  Lines LinesFrom(std::string_view from) {
    Lines out;
    bool on = false;
    for (const std::string& line : LogLines()) {
      // Once switched on it stays on, so later lines are kept whatever they start with.
      on = on || line.rfind(from, 0) == 0;
      if (!on) continue;
      if (line.find("     MsgId=") != std::string::npos || line.find("     CorrelId=") != std::string::npos) continue;
      // The queue manager replaces the asterisk of the dynamic queue name with characters of its
      // own, which differ from run to run. A fixed text makes the lines comparable.
      static const std::regex reply("KORVANE\\.MQSC\\.REPLY\\.QUEUE\\.[0-9A-F]+");
      out.push_back(std::regex_replace(line, reply, "<reply>"));
    }
    return out;
  }
};

TEST_F(MqscCommandTest, TheRequestIsAnEscapeWithItsDescriptor) {
  MqscCommandBlk& blk = Add("DISPLAY QMGR", "FAKE.CMD");
  const Steps steps = Scripted(blk, {Response(MQCFC_LAST, 0, 0, 1, Text("KQM8003I: Queue manager details.\n"))});
  // One value for each visit: initialise, run and the closing visit.
  EXPECT_EQ(steps.returns, (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(steps.state, CMD_DONE);
  // 36 bytes of MQCFH, 16 of MQCFIN and 32 of MQCFST make 84.
  ASSERT_EQ(script_.request.size(), 84u) << "12 characters: an MQCFST of 32 bytes";
  Bytes expected = Join({Bytes(), Integer(MQIACF_ESCAPE_TYPE, MQET_MQSC), Text("DISPLAY QMGR")});
  Bytes header;
  // Built by hand because Response writes MQCFT_RESPONSE, while a request is an MQCFT_COMMAND. The
  // final 2 counts the escape type and the text, which must come in this order.
  for (MQLONG v : {MQCFT_COMMAND, 36, 1, MQCMD_ESCAPE, 1, MQCFC_LAST, 0, 0, 2}) AddLong(header, v);
  expected.insert(expected.begin(), header.begin(), header.end());
  EXPECT_EQ(script_.request, expected);
  EXPECT_EQ(script_.request_md.MsgType, MQMT_REQUEST);
  // Expiry is in tenths of a second, so the request lives for 60 seconds.
  EXPECT_EQ(script_.request_md.Expiry, 600);
  EXPECT_EQ(script_.wait_interval, kWaitSliceMs) << "CmdMaxWait 5, waited for in slices";
  // Format is a field of 8 characters padded with blanks and without a terminating zero, hence the
  // explicit length.
  EXPECT_EQ(std::string(script_.request_md.Format, 8), "MQADMIN ");
  // Compares the 25 characters before the generated part of the name. It shows that the descriptor
  // names the opened dynamic queue and not the pattern with its asterisk.
  EXPECT_EQ(std::string(script_.request_md.ReplyToQ, 25), "KORVANE.MQSC.REPLY.QUEUE.");
  EXPECT_EQ(Held("MqscBuff"), "KQM8003I: Queue manager details.\n");
  EXPECT_EQ(test.last_cc, 0);
  // The 33 characters of the text, without the 3 padding bytes of its structure.
  EXPECT_EQ(test.last_data_len, 33);
}

// The completion codes arrive as 1, 2, 0, 2. Reason 3008 replaces the warning, and 3009 comes
// later with an equal code and therefore does not replace it.
TEST_F(MqscCommandTest, EveryResponseIsReadAndTheFirstOfTheWorstDecides) {
  MqscCommandBlk& blk = Add("DISPLAY QUEUE(*)", "FAKE.CMD");
  const Steps steps = Scripted(
      blk,
      {Response(MQCFC_NOT_LAST, 1, 4001, 1, Text("one\r\ntwo\n")),
       Response(MQCFC_NOT_LAST, 2, 3008, 3, Join({Integer(MQIACF_ESCAPE_TYPE, MQET_MQSC), Integer(7, 8), Text("bad\n")})),
       Response(MQCFC_NOT_LAST, 0, 0, 1, Join({Bytes{9, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0}})),
       Response(MQCFC_LAST, 2, 3009, 1, Text("last without a line feed"))});
  EXPECT_EQ(steps.state, CMD_DONE);
  EXPECT_EQ(steps.returns.back(), -1);
  EXPECT_EQ(test.last_cc, 2);
  EXPECT_EQ(test.last_rc, 3008);
  // The buffer takes the text unchanged, with its carriage return and without an added line feed,
  // while the log below shows bare lines. The third response has no string parameter and adds
  // nothing.
  EXPECT_EQ(Held("MqscBuff"), "one\r\ntwo\nbad\nlast without a line feed");
  const std::string get = "I+++ Test Num=007     MQGET-TargQ=\"<reply>\" ConnQMgr=\"QMT\" GMO.Options=0x00006005 message get successful.";
  EXPECT_EQ(LinesFrom("I+++ Test Num=007     MQGET"), (Lines{
      get,
      "I+++ Test Num=007     PCF-Header Control=MQCFC_NOT_LAST CC=1 RC=4001.",
      "I+++ Test Num=007     Parm-0000 PCF String StringLength=9.",
      "I+++ Test Num=007     one",
      "I+++ Test Num=007     two",
      get,
      "I+++ Test Num=007     PCF-Header Control=MQCFC_NOT_LAST CC=2 RC=3008.",
      "I+++ Test Num=007     Parm-0000 PCF Integer Parameter=MQIACF_ESCAPE_TYPE Value=MQET_MQSC.",
      "I+++ Test Num=007     Parm-0001 PCF Integer Parameter=7 Value=8.",
      "I+++ Test Num=007     Parm-0002 PCF String StringLength=4.",
      "I+++ Test Num=007     bad",
      get,
      "I+++ Test Num=007     PCF-Header Control=MQCFC_NOT_LAST CC=0 RC=0.",
      "I+++ Test Num=007     Parm-0000 Unhandled parameter Type=9 StrucLength=12.",
      get,
      "I+++ Test Num=007     PCF-Header Control=MQCFC_LAST CC=2 RC=3009.",
      "I+++ Test Num=007     Parm-0000 PCF String StringLength=24.",
      "I+++ Test Num=007     last without a line feed",
      "I+++ Test Num=007     MqscCommand PCF Maximum(FirstOfTheWorst) CC=2 RC=3008.",
      "E051 Test Num=007   Command=MqscCommand failed. ExecutionTime=0.000000.",
  }));
}

TEST_F(MqscCommandTest, ReasonCodeListsActOnEachResponse) {
  auto loop = std::make_unique<ForStartBlk>(LoopKind::kFor);
  loop->name = "L";
  ForStartBlk* for_start = static_cast<ForStartBlk*>(AppendCommand(test.commands, std::move(loop)));
  // None of the responses has a parameter, so only the header's codes drive the cases: two
  // failures followed by a warning.
  const std::vector<Bytes> responses = {Response(MQCFC_NOT_LAST, 2, 3008, 0, {}), Response(MQCFC_NOT_LAST, 2, 3009, 0, {}),
                                        Response(MQCFC_LAST, 1, 4001, 0, {})};
  struct Case {
    const char* what;
    std::vector<std::int32_t> suppress, cont, brk;
    std::int32_t state;
    std::int32_t cc, rc;
    Lines lines;  // I117 to I119
  };
  // The lists stand in the order suppress, continue, break. In the last case 3009 decides although
  // 3008 came first with the same completion code, because a ContinueOnRC match takes precedence
  // over an unlisted failure.
  const Case cases[] = {
      {"suppressing the first worst lets the next one decide", {3008}, {}, {}, CMD_DONE, 2, 3009,
       {"I117 Test Num=007     MqscCommand CC=2 RC=3008 suppressed. Condition code and reason code reset to zero."}},
      {"all suppressed: a warning left decides", {3008, 3009}, {}, {}, CMD_DONE, 1, 4001,
       {"I117 Test Num=007     MqscCommand CC=2 RC=3008 suppressed. Condition code and reason code reset to zero.",
        "I117 Test Num=007     MqscCommand CC=2 RC=3009 suppressed. Condition code and reason code reset to zero."}},
      {"the first break wins, later matches are not written", {}, {4001}, {3009, 3008}, CMD_BREAK, 2, 3008,
       {"I118 Test Num=007     MqscCommand CC=2 RC=3008 matched <BreakOnRC> condition. Ending For/ForEver/ForEach loop Name=L"}},
      {"continue, then a suppression of its own", {4001}, {3009}, {}, CMD_CONTINUE, 2, 3009,
       {"I119 Test Num=007     MqscCommand CC=2 RC=3009 matched <ContinueOnRC> condition. Continuing For/ForEver/ForEach loop Name=L",
        "I117 Test Num=007     MqscCommand CC=1 RC=4001 suppressed. Condition code and reason code reset to zero."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MqscCommandBlk& blk = Add("DISPLAY QUEUE(*)", "FAKE.CMD");
    blk.loop = for_start;
    for (std::int32_t rc : c.suppress) blk.reason_codes.suppressed.Add(rc);
    for (std::int32_t rc : c.cont) blk.reason_codes.continue_on.Add(rc);
    for (std::int32_t rc : c.brk) blk.reason_codes.break_on.Add(rc);
    test.current_command = blk.position;
    // The previous case may have set this, and a leftover value would let the last check pass
    // without the command having done anything.
    test.loop_to_leave = nullptr;
    ClearLog();
      script_ = Script{};
    script_.responses = responses;
    script = &script_;
    SetMqiCalls(MqiCalls{.put = ScriptedPut, .get = ScriptedGet});
    // The visits are made one by one instead of through Scripted, because the number of visits
    // depends on the case: a break or continue is complete after the run visit.
    blk.state = CMD_INITIALISE;
    EXPECT_EQ(ExecuteMqscCommandCmd(mcb, test, blk), 0);
    // A command left with CC=1 also returns -1 here, as the second case shows, so a warning that
    // is not suppressed counts as a failure of the run visit.
    EXPECT_EQ(ExecuteMqscCommandCmd(mcb, test, blk), c.state == CMD_DONE ? -1 : 0);
    SetMqiCalls(MqiCalls{});
    if (blk.state != CMD_BREAK && blk.state != CMD_CONTINUE) ExecuteMqscCommandCmd(mcb, test, blk);
    EXPECT_EQ(blk.state, c.state);
    EXPECT_EQ(test.last_cc, c.cc);
    EXPECT_EQ(test.last_rc, c.rc);
    EXPECT_EQ(LogLinesOf("I11"), c.lines);
    if (c.state == CMD_BREAK || c.state == CMD_CONTINUE) {
      // Holds for a continue as well as for a break. The state of the command tells the two apart.
      EXPECT_EQ(test.loop_to_leave, for_start);
    }
  }
}

TEST_F(MqscCommandTest, AResponseWithoutAValidHeaderEndsTheLoopAsAFailure) {
  MqscCommandBlk& blk = Add("PING QMGR", "FAKE.CMD");
  Bytes cut = Response(MQCFC_NOT_LAST, 0, 0, 0, {});
  // Leaves 20 of the 36 header bytes. The header was built as MQCFC_NOT_LAST, yet the loop must
  // stop: another get would find the script used up and report 2033 instead of the length error.
  cut.resize(20);
  const Steps steps = Scripted(blk, {cut});
  EXPECT_EQ(steps.state, CMD_DONE);
  EXPECT_EQ(test.last_cc, 2);
  EXPECT_EQ(test.last_rc, MQRCCF_CFH_LENGTH_ERROR);
  EXPECT_NE(LogLinesOf("E+++ Test Num=007     PCF-Header not valid: response of 20 bytes").size(), 0u);
}

TEST_F(MqscCommandTest, ALongResponseGrowsTheBuffer) {
  MqscCommandBlk& blk = Add("DISPLAY QUEUE(*)", "FAKE.CMD");
  const std::string long_text(70000, 'z');  // one step of 65500 is enough
  Scripted(blk, {Response(MQCFC_LAST, 0, 0, 1, Text(long_text))});
  const BuffInfoBlk* buffer = FindBuffer(test.buffers, "MqscBuff");
  ASSERT_NE(buffer, nullptr);
  // The new buffer of 32732 bytes is too small for 70000 characters, and one step brings it to
  // 98232.
  EXPECT_EQ(buffer->buff_len, 32732 + 65500);
  EXPECT_EQ(Held("MqscBuff"), long_text);
  EXPECT_EQ(LogLinesOf("I+++ Test Num=007     Buffer=MqscBuff BuffLen=98232 bytes reallocated").size(), 1u);
}

TEST_F(MqscCommandTest, TwoCommandsOfATestShareTheReplyQueueAndTheBuffer) {
  MqscCommandBlk& define = Add("DEFINE QLOCAL(MQSC.T1)");
  EXPECT_EQ(Run(ExecuteMqscCommandCmd, define).returns, (std::vector<std::int32_t>{0, 0, 0}));
  MqscCommandBlk& display = Add("DISPLAY QLOCAL(MQSC.T1)");
  EXPECT_EQ(Run(ExecuteMqscCommandCmd, display).returns, (std::vector<std::int32_t>{0, 0, 0}));
  // The second command's text follows the first one's, because its initialisation finds the buffer
  // and keeps the contents.
  EXPECT_EQ(Held("MqscBuff"), "KQM8006I: Queue created.\nKQM8010I: Queue details.\n   QUEUE(MQSC.T1)\n   TYPE(QLOCAL)\n");
  EXPECT_EQ(test.queues.size(), 2u) << "the command queue and one reply queue";
  EXPECT_EQ(Depth("MQSC.T1"), 0);
  // The second command must not allocate again, so the line appears exactly once for both.
  EXPECT_EQ(LogLinesOf("I+++ Test Num=007     Buffer=MqscBuff BuffLen=32732 bytes allocated").size(), 1u);
}

TEST_F(MqscCommandTest, RefusalsBeforeThePut) {
  struct Case {
    const char* what;
    std::string q;
    std::string connection;
    std::string max_wait;
    std::string dynamic_q;
    std::int32_t rc;
    std::string line;
  };
  const Case cases[] = {
      {"unknown connection", "SYSTEM.ADMIN.COMMAND.QUEUE", "Nowhere", "5", "KORVANE.MQSC.REPLY.QUEUE.*", 9980,
       "E194 Unable to find a Connection definition with Name=\"Nowhere\"."},
      {"no command queue", "NO.Q", "DefConn", "5", "KORVANE.MQSC.REPLY.QUEUE.*", 9980,
       "E+++ Test Num=007     TargQ=\"NO.Q\" TargQMgr=\"\" ConnQMgr=\"QMT\" open failed."},
      {"no reply queue", "SYSTEM.ADMIN.COMMAND.QUEUE", "DefConn", "5", "BAD NAME *", 9980,
       "E+++ Test Num=007     TargQ=\"SYSTEM.MQSC.REPLY.QUEUE\" TargQMgr=\"\" DynamicQ=\"BAD NAME *\" ConnQMgr=\"QMT\" open failed."},
      {"wait not numeric", "SYSTEM.ADMIN.COMMAND.QUEUE", "DefConn", "5s", "KORVANE.MQSC.REPLY.QUEUE.*", 9983,
       "E+++ Test Num=007     CmdMaxWait=5s not numeric."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The test's queues are cached, so a queue opened by an earlier case would be found again and
    // the open that this case wants to see fail would not take place.
    CloseTestQueues(mcb, test);
    // Clears the failure recorded by the case before, so that each case starts from the same
    // state.
    mcb.failure = 0;
    ClearLog();
    MqscCommandBlk& blk = Add("PING QMGR", c.q, "MqscBuff", c.max_wait);
    blk.connection = c.connection;
    blk.mqsc_reply_dynamic_q = c.dynamic_q;
    blk.state = CMD_INITIALISE;
    // The refusal comes in the initialise visit, so the run visit that would put the request is
    // never made.
    EXPECT_EQ(ExecuteMqscCommandCmd(mcb, test, blk), -1);
    EXPECT_EQ(blk.state, CMD_FAILED);
    EXPECT_EQ(test.last_cc, 2);
    EXPECT_EQ(test.last_rc, c.rc);
    const Lines lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << testing::PrintToString(lines);
  }
}

TEST_F(MqscCommandTest, NoResponseInTimeFailsWith2033AndKeepsWhatTheBufferHeld) {
  // Nothing reads FAKE.CMD and the wait is 0, so the get finds no response straight away.
  MqscCommandBlk& blk = Add("PING QMGR", "FAKE.CMD", "MqscBuff", "0");
  AddIfOnLastRcFor(blk);
  const Steps steps = Run(ExecuteMqscCommandCmd, blk);
  // Compare ARejectedCommandBeforeAnIfOnLastRcCompletes: there a response arrived and carried the
  // failure, and the If takes care of it. Here the exchange itself failed, so the visits return -1
  // despite the If.
  EXPECT_EQ(steps.returns, (std::vector<std::int32_t>{0, -1, -1})) << "a failed get is not covered by an If";
  EXPECT_EQ(test.last_cc, 2);
  EXPECT_EQ(test.last_rc, MQRC_NO_MSG_AVAILABLE);
  EXPECT_EQ(Depth("FAKE.CMD"), 1) << "the request waits on the queue";
  EXPECT_EQ(LinesFrom("E+++ Test Num=007     MQGET"), (Lines{
      "E+++ Test Num=007     MQGET-TargQ=\"<reply>\" ConnQMgr=\"QMT\" GMO.Options=0x00006005 message get failed.",
      "E+++ Test Num=007     MQGET-CC=2 RC=2033.",
      "E051 Test Num=007   Command=MqscCommand failed. ExecutionTime=0.000000.",
  }));
}

TEST_F(MqscCommandTest, AnInterruptEndsTheWaitForAResponseAndLeavesTheCommandUnfinished) {
  MqscCommandBlk& blk = Add("PING QMGR", "FAKE.CMD", "MqscBuff", "60");
  blk.state = CMD_INITIALISE;
  ASSERT_EQ(ExecuteMqscCommandCmd(mcb, test, blk), 0);
  ASSERT_EQ(blk.state, CMD_RUN);
  // Set between the two visits, so the interrupt is already pending when the wait begins. No
  // signal is raised in the process.
  SetPendingInterrupt(SIGTERM);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ExecuteMqscCommandCmd(mcb, test, blk), 0);
  // The bound is far above the length of a slice and far below the 60 seconds asked for, so a slow
  // machine does not fail the test.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "a wait of a minute was not cut short";
  // Still in the run state with a return value of 0: the command counts neither as done nor as
  // failed, although the last reason code is 2033.
  EXPECT_EQ(blk.state, CMD_RUN);
  EXPECT_EQ(test.last_cc, 2);
  EXPECT_EQ(test.last_rc, MQRC_NO_MSG_AVAILABLE);
  EXPECT_EQ(Depth("FAKE.CMD"), 1) << "the request was put";
  EXPECT_EQ(LinesFrom("E"), Lines{}) << "nothing failed";
}

TEST_F(MqscCommandTest, AWaitIntervalThatTheQueueManagerRefusesReachesIt) {
  // Only -1 is replaced by the default of 30 seconds. Another negative number passes the numeric
  // check and is left to the queue manager, which answers 2090.
  MqscCommandBlk& blk = Add("PING QMGR", "FAKE.CMD", "MqscBuff", "-2");
  Run(ExecuteMqscCommandCmd, blk);
  EXPECT_EQ(test.last_rc, MQRC_WAIT_INTERVAL_ERROR);
  EXPECT_EQ(LinesFrom("E+++ Test Num=007     MQGET-CC"), (Lines{
      "E+++ Test Num=007     MQGET-CC=2 RC=2090.",
      "E051 Test Num=007   Command=MqscCommand failed. ExecutionTime=0.000000.",
  }));
}

TEST_F(MqscCommandTest, ARejectedCommandBeforeAnIfOnLastRcCompletes) {
  MqscCommandBlk& blk = Add("DELETE QLOCAL(NO.SUCH.Q)");
  AddIfOnLastRcFor(blk);
  const Steps steps = Run(ExecuteMqscCommandCmd, blk);
  // The command server's refusal arrives as an ordinary response. With the If on %LastRC% behind
  // it, the script handles the reason code itself, so all three visits return 0.
  EXPECT_EQ(steps.returns, (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(test.last_cc, 2);
  EXPECT_EQ(test.last_rc, 3008);
  // The text of a rejected command is kept too, so the script can look at the message.
  EXPECT_EQ(Held("MqscBuff"), "KQM8100E: Queue 'NO.SUCH.Q' not found.\n");
}

}  // namespace
}  // namespace korvane
