// MQGET: order, matching, browse cursors, truncation, inhibition, waiting, conversion, arguments.
#include <cmqc.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "kqm/testing/mqi_fixture.h"

namespace kqm {
namespace {

// The fixture gives each test two handles on the same queue: out_ only puts, while in_ both gets
// and browses, so a test can move a cursor and then remove the message under it through one
// handle. GetText serves where the text or the reason code is enough. Tests that look at warnings,
// lengths or returned descriptor fields call Get directly.
class MqgetTest : public MqiTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first, because opening a queue needs a connection.
    MqiTest::SetUp();
    out_ = Open("KORVANE.IN", MQOO_OUTPUT);
    in_ = Open("KORVANE.IN", MQOO_INPUT_SHARED | MQOO_BROWSE);
  }
  // Puts `text` with priority `priority` and CorrelId `correl` (when not empty).
  void PutWith(const std::string& text, MQLONG priority = 0, const std::string& correl = "") {
    // Starting from MQMD_DEFAULT leaves the CorrelId all zero, so an empty `correl` copies nothing
    // and the message carries no correlation id.
    MQMD md = {MQMD_DEFAULT};
    md.Priority = priority;
    // CorrelId is a 24-byte binary field, not a C string. "CORR-B" fills 6 bytes and the other 18
    // stay zero, so a get must build its id the same way to match. Longer ids are cut at 24.
    memcpy(md.CorrelId, correl.data(), std::min<size_t>(correl.size(), 24));
    ASSERT_EQ(Put(out_, text, &md), kOk);
  }
  // Folds the result into one string: the data on success or warning, "<reason>" on failure, as in
  // "<2033>" for MQRC_NO_MSG_AVAILABLE. A warning can't be told from success here, and test
  // messages must not begin with '<'.
  std::string GetText(MQLONG options = 0, MQMD* md = nullptr) {
    std::string data;
    Codes c = Get(in_, &data, md, options);
    return c.cc == MQCC_FAILED ? "<" + std::to_string(c.rc) + ">" : data;
  }
  MQHOBJ out_ = MQHO_UNUSABLE_HOBJ, in_ = MQHO_UNUSABLE_HOBJ;
};

// Put order and priority order differ on purpose: the two 7s come out first, then the 4, then the
// 1s, and equal priorities keep their put order.
TEST_F(MqgetTest, PriorityOrderThenFirstInFirstOut) {
  PutWith("low1", 1);
  PutWith("high1", 7);
  PutWith("low2", 1);
  PutWith("high2", 7);
  PutWith("mid", 4);
  std::vector<std::string> got;
  for (int i = 0; i < 5; i++) got.push_back(GetText());
  EXPECT_EQ(got, (std::vector<std::string>{"high1", "high2", "mid", "low1", "low2"}));
  EXPECT_EQ(GetText(), "<2033>");
}

TEST_F(MqgetTest, MatchingByIdentifiers) {
  PutWith("a", 0, "CORR-A");
  PutWith("b", 0, "CORR-B");
  MQMD put = {MQMD_DEFAULT};
  // The put writes the generated MsgId back into `put`, which is how the get by MsgId below knows
  // what to ask for.
  ASSERT_EQ(Put(out_, "c", &put), kOk);
  // Version 1: the ids given (not all zero) must match.
  MQMD md = {MQMD_DEFAULT};
  memcpy(md.CorrelId, "CORR-B", 6);
  EXPECT_EQ(GetText(0, &md), "b");
  // The descriptor is reset before each get because MQGET returns the ids of the message it found
  // in it, and those would narrow the next search.
  md = {MQMD_DEFAULT};
  memcpy(md.MsgId, put.MsgId, 24);
  EXPECT_EQ(GetText(0, &md), "c");
  md = {MQMD_DEFAULT};
  memcpy(md.CorrelId, "CORR-B", 6);
  // "b" was already taken, so its CorrelId finds nothing although "a" is still queued.
  EXPECT_EQ(GetText(0, &md), "<2033>");
  // Version 2: MatchOptions decide; without MQMO_MATCH_CORREL_ID the CorrelId is ignored.
  PutWith("d", 0, "CORR-D");
  MQGMO gmo = {MQGMO_DEFAULT};
  gmo.Version = MQGMO_VERSION_2;
  gmo.MatchOptions = MQMO_NONE;
  md = {MQMD_DEFAULT};
  memcpy(md.CorrelId, "CORR-D", 6);
  std::string data;
  // The queue now holds "a" and "d". With no match options the first in order is returned, even
  // though the descriptor names the CorrelId of "d".
  ASSERT_EQ(Get(in_, &data, &md, 0, 0, 100, &gmo), kOk);
  EXPECT_EQ(data, "a");
  gmo.MatchOptions = MQMO_MATCH_CORREL_ID;
  md = {MQMD_DEFAULT};
  memcpy(md.CorrelId, "CORR-D", 6);
  ASSERT_EQ(Get(in_, &data, &md, 0, 0, 100, &gmo), kOk);
  EXPECT_EQ(data, "d");
}

// Takes the last message of a group before the first, to show that the sequence number selects the
// message and not its place on the queue.
TEST_F(MqgetTest, MatchingByGroupAndSequence) {
  for (int seq = 1; seq <= 3; seq++) {
    MQMD md = {MQMD_DEFAULT};
    md.Version = MQMD_VERSION_2;
    memset(md.GroupId, 'G', 24);
    md.MsgSeqNumber = seq;
    // Messages 1 and 2 are marked as being in the group and message 3 as its last, which is what
    // GroupStatus reports back below.
    md.MsgFlags = seq == 3 ? MQMF_LAST_MSG_IN_GROUP : MQMF_MSG_IN_GROUP;
    ASSERT_EQ(Put(out_, "part" + std::to_string(seq), &md), kOk);
  }
  MQGMO gmo = {MQGMO_DEFAULT};
  gmo.Version = MQGMO_VERSION_2;
  gmo.MatchOptions = MQMO_MATCH_GROUP_ID | MQMO_MATCH_MSG_SEQ_NUMBER;
  MQMD md = {MQMD_DEFAULT};
  md.Version = MQMD_VERSION_2;
  memset(md.GroupId, 'G', 24);
  md.MsgSeqNumber = 3;
  std::string data;
  ASSERT_EQ(Get(in_, &data, &md, 0, 0, 100, &gmo), kOk);
  EXPECT_EQ(data, "part3");
  EXPECT_EQ(gmo.GroupStatus, MQGS_LAST_MSG_IN_GROUP);
  // Only the sequence number needs changing: GroupId still holds the 24 'G' bytes, and the MsgId
  // returned by the last get is ignored because the match options don't include it.
  md.MsgSeqNumber = 1;
  ASSERT_EQ(Get(in_, &data, &md, 0, 0, 100, &gmo), kOk);
  EXPECT_EQ(data, "part1");
  EXPECT_EQ(gmo.GroupStatus, MQGS_MSG_IN_GROUP);
}

// Follows one cursor through browsing, removal of its message, the end of the queue and a restart,
// then checks that other handles don't share it.
TEST_F(MqgetTest, BrowseCursor) {
  PutWith("one");
  PutWith("two");
  PutWith("three");
  EXPECT_EQ(GetText(MQGMO_BROWSE_NEXT), "one") << "browse next without a cursor starts at the top";
  EXPECT_EQ(GetText(MQGMO_BROWSE_NEXT), "two");
  EXPECT_EQ(GetText(MQGMO_BROWSE_MSG_UNDER_CURSOR), "two");
  EXPECT_EQ(GetText(MQGMO_MSG_UNDER_CURSOR), "two") << "destructive get of the browsed message";
  // 2034 is MQRC_NO_MSG_UNDER_CURSOR: the message has gone, so the cursor points at nothing.
  EXPECT_EQ(GetText(MQGMO_BROWSE_MSG_UNDER_CURSOR), "<2034>");
  // The position outlives the removed message. Browsing goes on with "three" and does not start
  // again at "one".
  EXPECT_EQ(GetText(MQGMO_BROWSE_NEXT), "three");
  EXPECT_EQ(GetText(MQGMO_BROWSE_NEXT), "<2033>");
  EXPECT_EQ(GetText(MQGMO_BROWSE_FIRST), "one");
  EXPECT_EQ(Depth("KORVANE.IN"), 2) << "browsing removes nothing";
  // Each handle has its own cursor.
  MQHOBJ other = Open("KORVANE.IN", MQOO_BROWSE);
  std::string data;
  // The cursor of in_ stands on "one" at this point, so a shared cursor would give "three" here.
  ASSERT_EQ(Get(other, &data, nullptr, MQGMO_BROWSE_NEXT), kOk);
  EXPECT_EQ(data, "one");
  MQHOBJ fresh = Open("KORVANE.IN", MQOO_INPUT_SHARED);
  // This handle has never browsed, so there is no message for it to take.
  EXPECT_EQ(Get(fresh, &data, nullptr, MQGMO_MSG_UNDER_CURSOR), Failed(MQRC_NO_MSG_UNDER_CURSOR));
}

TEST_F(MqgetTest, BrowseFollowsGetOrderAcrossPriorities) {
  PutWith("p3a", 3);
  PutWith("p7a", 7);
  PutWith("p3b", 3);
  PutWith("p0", 0);
  PutWith("p7b", 7);
  std::vector<std::string> browsed;
  // The loop ends on the "<2033>" that GetText returns once the cursor has passed the last
  // message.
  for (std::string s = GetText(MQGMO_BROWSE_FIRST); s[0] != '<'; s = GetText(MQGMO_BROWSE_NEXT)) {
    browsed.push_back(s);
  }
  EXPECT_EQ(browsed, (std::vector<std::string>{"p7a", "p7b", "p3a", "p3b", "p0"}));
  // A message of higher priority put behind the cursor is not seen by browse next.
  ASSERT_EQ(GetText(MQGMO_BROWSE_FIRST), "p7a");
  ASSERT_EQ(GetText(MQGMO_BROWSE_NEXT), "p7b");
  // With the cursor on "p7b", "p9" sorts before it and is passed over, while "p3c" sorts after
  // "p3b" and is still met. Only a new browse first goes back far enough to see "p9".
  PutWith("p9", 9);
  PutWith("p3c", 3);
  EXPECT_EQ(GetText(MQGMO_BROWSE_NEXT), "p3a");
  EXPECT_EQ(GetText(MQGMO_BROWSE_NEXT), "p3b");
  EXPECT_EQ(GetText(MQGMO_BROWSE_NEXT), "p3c");
  EXPECT_EQ(GetText(MQGMO_BROWSE_NEXT), "p0");
  EXPECT_EQ(GetText(MQGMO_BROWSE_FIRST), "p9");
}

// A buffer of 4 bytes meets a message of 10. Without MQGMO_ACCEPT_TRUNCATED_MSG the get is refused
// and the message kept; with it the message is removed and the rest of its data is lost.
TEST_F(MqgetTest, Truncation) {
  PutWith("0123456789");
  std::string data;
  MQMD md = {MQMD_DEFAULT};
  EXPECT_EQ(Get(in_, &data, &md, 0, 0, 4), Warning(MQRC_TRUNCATED_MSG_FAILED));
  // The full length is reported, not the 4 bytes copied, so a caller can retry with a large enough
  // buffer.
  EXPECT_EQ(last_data_length_, 10);
  EXPECT_EQ(data, "0123");
  EXPECT_EQ(Depth("KORVANE.IN"), 1) << "the message stays on the queue";
  EXPECT_EQ(Get(in_, &data, nullptr, MQGMO_BROWSE_FIRST, 0, 4), Warning(MQRC_TRUNCATED_MSG_FAILED));
  // There is only one message, so if the refused browse had moved the cursor, this call would find
  // no message.
  EXPECT_EQ(Get(in_, &data, nullptr, MQGMO_BROWSE_NEXT, 0, 100), kOk)
      << "a refused browse leaves the cursor where it was";
  EXPECT_EQ(data, "0123456789");
  EXPECT_EQ(Get(in_, &data, nullptr, MQGMO_ACCEPT_TRUNCATED_MSG, 0, 4),
            Warning(MQRC_TRUNCATED_MSG_ACCEPTED));
  EXPECT_EQ(data, "0123");
  EXPECT_EQ(last_data_length_, 10);
  EXPECT_EQ(Depth("KORVANE.IN"), 0);
  PutWith("");
  EXPECT_EQ(Get(in_, &data, nullptr, 0, 0, 0), kOk) << "an empty message fits a zero buffer";
}

TEST_F(MqgetTest, ExpiredMessagesAreNotReturned) {
  MQMD md = {MQMD_DEFAULT};
  md.Expiry = 1;  // a tenth of a second
  ASSERT_EQ(Put(out_, "short-lived", &md), kOk);
  md = {MQMD_DEFAULT};
  md.Expiry = 600;
  ASSERT_EQ(Put(out_, "long-lived", &md), kOk);
  // Expiry counts tenths of a second, so 150 ms outlasts the first message's 100 ms but hardly
  // touches the 60 seconds of the second.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  std::string data;
  MQMD got = {MQMD_DEFAULT};
  EXPECT_EQ(Get(in_, &data, &got, MQGMO_BROWSE_FIRST), kOk);
  EXPECT_EQ(data, "long-lived");
  // `got` still carries the ids from the browse, so this get asks for that same message.
  ASSERT_EQ(Get(in_, &data, &got), kOk);
  EXPECT_EQ(data, "long-lived");
  EXPECT_GT(got.Expiry, 0);
  EXPECT_LT(got.Expiry, 600) << "the time spent on the queue is taken off";
  EXPECT_EQ(Get(in_, &data), Failed(MQRC_NO_MSG_AVAILABLE));
  EXPECT_EQ(Depth("KORVANE.IN"), 0) << "the expired message was removed";
}

TEST_F(MqgetTest, GetInhibitedAlsoThroughAnAlias) {
  QueueDef alias = QueueDef::Defaults("ALIAS.IN", QueueType::kAlias);
  alias.target = "KORVANE.IN";
  // The base queue stays enabled for now, so the first refusal can only come from the alias's own
  // setting.
  alias.get_enabled = false;
  Define(alias);
  // A message is waiting, so the refusals below can't be mistaken for an empty queue.
  PutWith("x");
  MQHOBJ via = Open("ALIAS.IN", MQOO_INPUT_SHARED);
  std::string data;
  EXPECT_EQ(Get(via, &data), Failed(MQRC_GET_INHIBITED));
  QueueDef q = QueueDef::Defaults("KORVANE.IN", QueueType::kLocal);
  q.get_enabled = false;
  // in_ was opened before this change and is refused all the same: the setting counts at the time
  // of the get, not of the open.
  Define(q);
  EXPECT_EQ(Get(in_, &data), Failed(MQRC_GET_INHIBITED));
  EXPECT_EQ(Get(in_, &data, nullptr, MQGMO_BROWSE_FIRST), Failed(MQRC_GET_INHIBITED));
}

TEST_F(MqgetTest, WaitTimesOutOrTakesAMessagePutMeanwhile) {
  std::string data;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Get(in_, &data, nullptr, MQGMO_WAIT, 50), Failed(MQRC_NO_MSG_AVAILABLE));
  // Checks only the lower bound, since a loaded machine may return late but the wait must not end
  // early.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  // A put through another connection (another thread, its own store) ends the wait.
  std::thread putter([] {
    // The delay lets the main thread start waiting first. If the put won the race, the get would
    // still succeed but would not exercise the wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::unique_ptr<Store> store;
    if (!Store::Open("QMT", &store).ok()) return;
    MQMD md = {MQMD_DEFAULT};
    store->PutMessage("KORVANE.IN", &md, "arrived");
  });
  EXPECT_EQ(Get(in_, &data, nullptr, MQGMO_WAIT, MQWI_UNLIMITED), kOk);
  EXPECT_EQ(data, "arrived");
  // The thread must be joined before its object is destroyed, or the program is terminated.
  putter.join();
}

TEST_F(MqgetTest, ConvertsStringMessages) {
  MQMD md = {MQMD_DEFAULT};
  SetField(md.Format, MQFMT_STRING);
  md.CodedCharSetId = 819;
  ASSERT_EQ(Put(out_, "caf\xE9", &md), kOk);
  MQMD got = {MQMD_DEFAULT};
  // On input the CCSID names the wanted character set; on return it tells what the data is in. The
  // byte E9 in 819 becomes the two bytes C3 A9 in 1208, so the text grows from 4 to 5 bytes.
  got.CodedCharSetId = 1208;
  std::string data;
  ASSERT_EQ(Get(in_, &data, &got, MQGMO_CONVERT), kOk);
  EXPECT_EQ(data, "caf\xC3\xA9");
  EXPECT_EQ(got.CodedCharSetId, 1208);
  // MQCCSI_Q_MGR asks for the queue manager's CCSID (1208), which a put with 0 also gets.
  md = {MQMD_DEFAULT};
  SetField(md.Format, MQFMT_STRING);
  ASSERT_EQ(Put(out_, "plain", &md), kOk);
  got = {MQMD_DEFAULT};
  ASSERT_EQ(Get(in_, &data, &got, MQGMO_CONVERT), kOk);
  EXPECT_EQ(got.CodedCharSetId, 1208);
  // Without MQGMO_CONVERT the text is returned as stored.
  md.CodedCharSetId = 819;
  // `md` is reused, so the message is still marked MQFMT_STRING, and only the missing option keeps
  // it from being converted.
  ASSERT_EQ(Put(out_, "caf\xE9", &md), kOk);
  got = {MQMD_DEFAULT};
  ASSERT_EQ(Get(in_, &data, &got), kOk);
  EXPECT_EQ(data, "caf\xE9");
  EXPECT_EQ(got.CodedCharSetId, 819);
}

// Covers gets that ask for conversion but return the bytes as put. The last case succeeds despite
// its format, because with equal CCSIDs there is nothing to convert.
TEST_F(MqgetTest, ConversionWarnings) {
  struct Case {
    const char* what;
    const char* format;
    MQLONG put_ccsid, get_ccsid;
    Codes codes;
  } cases[] = {
      {"unknown target CCSID", MQFMT_STRING, 819, 4242, Warning(MQRC_NOT_CONVERTED)},
      {"unknown source CCSID", MQFMT_STRING, 4242, 1208, Warning(MQRC_NOT_CONVERTED)},
      {"not a string format", MQFMT_NONE, 819, 1208, Warning(MQRC_FORMAT_ERROR)},
      {"same CCSID", MQFMT_NONE, 1208, 1208, kOk},
  };
  for (const Case& c : cases) {
    MQMD md = {MQMD_DEFAULT};
    // The MQFMT_ constants are eight characters padded with blanks, the exact size of the field.
    memcpy(md.Format, c.format, 8);
    md.CodedCharSetId = c.put_ccsid;
    ASSERT_EQ(Put(out_, "text\xE9", &md), kOk) << c.what;
    MQMD got = {MQMD_DEFAULT};
    got.CodedCharSetId = c.get_ccsid;
    std::string data;
    EXPECT_EQ(Get(in_, &data, &got, MQGMO_CONVERT), c.codes) << c.what;
    EXPECT_EQ(data, "text\xE9") << c.what << ": unconverted";
    // The descriptor keeps the CCSID of the put, not the one asked for, so it still describes the
    // returned bytes correctly.
    EXPECT_EQ(got.CodedCharSetId, c.put_ccsid) << c.what;
    EXPECT_EQ(Depth("KORVANE.IN"), 0) << c.what << ": a warning still gets the message";
  }
}

// Each case spoils one thing in an otherwise valid get and names the codes expected. The calls
// after the table do the same for handles that are unknown or opened for another use.
TEST_F(MqgetTest, RefusedArguments) {
  PutWith("stays");
  MQHOBJ out_only = out_;
  MQHOBJ browse_only = Open("KORVANE.IN", MQOO_BROWSE);
  struct Case {
    const char* what;
    Codes codes;
    // The lambdas capture nothing, so they convert to this plain function pointer. The two flags
    // stand for null pointers, which an edit could not otherwise pass on to the call.
    void (*edit)(MQMD*, MQGMO*, MQLONG*, bool* null_buffer, bool* null_length);
  } cases[] = {
      {"md StrucId", Failed(MQRC_MD_ERROR),
       [](MQMD* md, MQGMO*, MQLONG*, bool*, bool*) { md->StrucId[1] = '?'; }},
      {"gmo StrucId", Failed(MQRC_GMO_ERROR),
       [](MQMD*, MQGMO* g, MQLONG*, bool*, bool*) { g->StrucId[1] = '?'; }},
      {"gmo Version", Failed(MQRC_GMO_ERROR),
       [](MQMD*, MQGMO* g, MQLONG*, bool*, bool*) { g->Version = 9; }},
      {"negative buffer length", Failed(MQRC_BUFFER_LENGTH_ERROR),
       [](MQMD*, MQGMO*, MQLONG* len, bool*, bool*) { *len = -5; }},
      {"null buffer", Failed(MQRC_BUFFER_ERROR), [](MQMD*, MQGMO*, MQLONG*, bool* nb, bool*) { *nb = true; }},
      {"null data length", Failed(MQRC_DATA_LENGTH_ERROR),
       [](MQMD*, MQGMO*, MQLONG*, bool*, bool* nl) { *nl = true; }},
      {"unknown option", Failed(MQRC_OPTIONS_ERROR),
       [](MQMD*, MQGMO* g, MQLONG*, bool*, bool*) { g->Options = 0x20000000; }},
      {"syncpoint and no syncpoint", Failed(MQRC_OPTIONS_ERROR),
       [](MQMD*, MQGMO* g, MQLONG*, bool*, bool*) {
         g->Options = MQGMO_SYNCPOINT | MQGMO_NO_SYNCPOINT;
       }},
      {"two browse options", Failed(MQRC_OPTIONS_ERROR),
       [](MQMD*, MQGMO* g, MQLONG*, bool*, bool*) {
         g->Options = MQGMO_BROWSE_FIRST | MQGMO_BROWSE_NEXT;
       }},
      {"browse under syncpoint", Failed(MQRC_OPTIONS_ERROR),
       [](MQMD*, MQGMO* g, MQLONG*, bool*, bool*) {
         g->Options = MQGMO_BROWSE_FIRST | MQGMO_SYNCPOINT;
       }},
      {"wait interval", Failed(MQRC_WAIT_INTERVAL_ERROR),
       [](MQMD*, MQGMO* g, MQLONG*, bool*, bool*) {
         g->Options = MQGMO_WAIT;
         // A wait interval is zero or more, or MQWI_UNLIMITED, which is -1; -7 is neither.
         g->WaitInterval = -7;
       }},
      {"match options", Failed(MQRC_MATCH_OPTIONS_ERROR),
       [](MQMD*, MQGMO* g, MQLONG*, bool*, bool*) {
         // MatchOptions belongs to version 2 of the structure, so the version is raised along with
         // it.
         g->Version = MQGMO_VERSION_2;
         g->MatchOptions = 0x400;
       }},
  };
  for (const Case& c : cases) {
    MQMD md = {MQMD_DEFAULT};
    MQGMO gmo = {MQGMO_DEFAULT};
    MQLONG length = 100;
    bool null_buffer = false, null_length = false;
    c.edit(&md, &gmo, &length, &null_buffer, &null_length);
    char buffer[100];
    MQLONG data_length = 0;
    Codes got;
    // Calls MQGET itself, because null pointers and a negative length have to reach it unchanged.
    MQGET(hconn_, in_, &md, &gmo, length, null_buffer ? nullptr : buffer,
          null_length ? nullptr : &data_length, &got.cc, &got.rc);
    EXPECT_EQ(got, c.codes) << c.what;
  }
  std::string data;
  EXPECT_EQ(Get(999, &data), Failed(MQRC_HOBJ_ERROR));
  EXPECT_EQ(Get(out_only, &data), Failed(MQRC_NOT_OPEN_FOR_INPUT));
  EXPECT_EQ(Get(browse_only, &data), Failed(MQRC_NOT_OPEN_FOR_INPUT));
  // The same output handle as above gives another reason here, because the options ask for a
  // browse and not for a destructive get.
  EXPECT_EQ(Get(out_only, &data, nullptr, MQGMO_BROWSE_FIRST), Failed(MQRC_NOT_OPEN_FOR_BROWSE));
  EXPECT_EQ(Depth("KORVANE.IN"), 1) << "no refused call touched the message";
}

}  // namespace
}  // namespace kqm
