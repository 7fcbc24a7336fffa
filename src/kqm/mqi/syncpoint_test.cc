// Units of work: MQCMIT, MQBACK, MQDISC and what other connections see meanwhile.
#include <cmqc.h>

#include <atomic>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "kqm/testing/mqi_fixture.h"

namespace kqm {
namespace {

// Both handles stay open on one connection, so its puts and gets under syncpoint fall into the
// same unit of work, which Commit or Backout then ends.
class SyncpointTest : public MqiTest {
 protected:
  void SetUp() override {
    MqiTest::SetUp();
    out_ = Open("KORVANE.IN", MQOO_OUTPUT);
    // The browse option is there for the test that gets with MQGMO_BROWSE_FIRST, which an
    // input-only handle would not allow.
    in_ = Open("KORVANE.IN", MQOO_INPUT_SHARED | MQOO_BROWSE);
  }
  Codes Commit() {
    Codes c;
    MQCMIT(hconn_, &c.cc, &c.rc);
    return c;
  }
  Codes Backout() {
    Codes c;
    MQBACK(hconn_, &c.cc, &c.rc);
    return c;
  }
  // What another connection (its own store) can get right now, without taking anything.
  int VisibleToOthers() {
    // A store opened afresh stands in for the other connection. The uncommitted count covers
    // pending puts and pending gets alike, so after a single uncommitted put the result is 1 - 1 =
    // 0.
    std::unique_ptr<Store> store;
    EXPECT_TRUE(Store::Open("QMT", &store).ok());
    QueueStatus st;
    EXPECT_TRUE(store->GetQueueStatus("KORVANE.IN", &st).ok());
    return st.curdepth - st.uncommitted;
  }
  MQHOBJ out_ = MQHO_UNUSABLE_HOBJ, in_ = MQHO_UNUSABLE_HOBJ;
};

// Ending a unit of work that holds nothing succeeds either way, so callers need not track whether
// they have work open.
TEST_F(SyncpointTest, NothingToDoIsFine) {
  EXPECT_EQ(Commit(), kOk);
  EXPECT_EQ(Backout(), kOk);
}

TEST_F(SyncpointTest, UncommittedPutIsInvisibleUntilCommit) {
  ASSERT_EQ(Put(out_, "pending", nullptr, MQPMO_SYNCPOINT), kOk);
  EXPECT_EQ(Depth("KORVANE.IN"), 1) << "CURDEPTH counts the uncommitted put";
  EXPECT_EQ(VisibleToOthers(), 0);
  std::string data;
  EXPECT_EQ(Get(in_, &data), Failed(MQRC_NO_MSG_AVAILABLE)) << "not even its own connection";
  EXPECT_EQ(Get(in_, &data, nullptr, MQGMO_BROWSE_FIRST), Failed(MQRC_NO_MSG_AVAILABLE));
  EXPECT_EQ(Commit(), kOk);
  EXPECT_EQ(VisibleToOthers(), 1);
  EXPECT_EQ(Get(in_, &data), kOk);
  EXPECT_EQ(data, "pending");
}

// The first message is put outside the unit of work and the second inside it, and then the first
// is got inside it. One backout therefore has to undo both kinds of work: remove "dropped" and
// give "kept" back.
TEST_F(SyncpointTest, BackoutDropsPutsAndRestoresGetsWithBackoutCount) {
  ASSERT_EQ(Put(out_, "kept"), kOk);
  ASSERT_EQ(Put(out_, "dropped", nullptr, MQPMO_SYNCPOINT), kOk);
  std::string data;
  MQMD md = {MQMD_DEFAULT};
  ASSERT_EQ(Get(in_, &data, &md, MQGMO_SYNCPOINT), kOk);
  EXPECT_EQ(data, "kept");
  EXPECT_EQ(md.BackoutCount, 0);
  EXPECT_EQ(Depth("KORVANE.IN"), 2) << "CURDEPTH keeps counting the uncommitted get";
  // Both messages are tied up in the unit of work, one by its put and one by its get, so 2 - 2
  // leaves none for others.
  EXPECT_EQ(VisibleToOthers(), 0);
  EXPECT_EQ(Backout(), kOk);
  EXPECT_EQ(Depth("KORVANE.IN"), 1);
  // The backout before the loop already counted once, so the first round sees 1 and the second
  // sees 2.
  for (int round = 1; round <= 2; round++) {
    // The reset clears the count from the last get, so the value checked below was filled in by
    // this one.
    md = {MQMD_DEFAULT};
    ASSERT_EQ(Get(in_, &data, &md, MQGMO_SYNCPOINT), kOk);
    EXPECT_EQ(data, "kept");
    EXPECT_EQ(md.BackoutCount, round);
    EXPECT_EQ(Backout(), kOk);
  }
  ASSERT_EQ(Get(in_, &data, &md, MQGMO_SYNCPOINT), kOk);
  EXPECT_EQ(Commit(), kOk);
  EXPECT_EQ(Depth("KORVANE.IN"), 0) << "a committed get is gone";
}

// Both gets use the same option, but only the one for the persistent message joins the unit of
// work. The other message is gone for good, which the final empty get confirms after the backout.
TEST_F(SyncpointTest, SyncpointIfPersistent) {
  MQMD md = {MQMD_DEFAULT};
  md.Persistence = MQPER_PERSISTENT;
  ASSERT_EQ(Put(out_, "durable", &md), kOk);
  md = {MQMD_DEFAULT};
  md.Persistence = MQPER_NOT_PERSISTENT;
  ASSERT_EQ(Put(out_, "light", &md), kOk);
  std::string data;
  ASSERT_EQ(Get(in_, &data, nullptr, MQGMO_SYNCPOINT_IF_PERSISTENT), kOk);
  ASSERT_EQ(Get(in_, &data, nullptr, MQGMO_SYNCPOINT_IF_PERSISTENT), kOk);
  EXPECT_EQ(Backout(), kOk);
  ASSERT_EQ(Get(in_, &data), kOk);
  EXPECT_EQ(data, "durable") << "only the persistent get was in the unit of work";
  EXPECT_EQ(Get(in_, &data), Failed(MQRC_NO_MSG_AVAILABLE));
}

// MQDISC commits the unit of work, as the queue manager does on Linux (a process that ends
// without disconnecting has its work backed out: tests/kqm crash tests).
TEST_F(SyncpointTest, DisconnectCommits) {
  // This message is put outside the unit of work because a put under syncpoint could not be got
  // before the commit.
  ASSERT_EQ(Put(out_, "taken", nullptr, MQPMO_NO_SYNCPOINT), kOk);
  ASSERT_EQ(Put(out_, "kept", nullptr, MQPMO_SYNCPOINT), kOk);
  std::string data;
  ASSERT_EQ(Get(in_, &data, nullptr, MQGMO_SYNCPOINT), kOk);
  ASSERT_EQ(data, "taken");
  Codes c;
  MQDISC(&hconn_, &c.cc, &c.rc);
  ASSERT_EQ(c, kOk);
  EXPECT_EQ(Depth("KORVANE.IN"), 1);
  EXPECT_EQ(VisibleToOthers(), 1);
  MQCHAR48 name = {'Q', 'M', 'T'};
  // The new connection goes into hconn_, where the fixture's helpers look for it. The handles in
  // out_ and in_ ended with the old connection, so the queue has to be opened again.
  MQCONN(name, &hconn_, &c.cc, &c.rc);
  ASSERT_EQ(c, kOk);
  MQHOBJ in = Open("KORVANE.IN", MQOO_INPUT_SHARED);
  std::string got;
  ASSERT_EQ(Get(in, &got), kOk);
  EXPECT_EQ(got, "kept") << "the put is committed, the get too";
}

}  // namespace
}  // namespace kqm

namespace kqm {
namespace {

// Connection handles belong to the thread that made them unless MQCONNX shares them.
TEST_F(MqiTest, UnsharedHandlesBelongToTheirThread) {
  MQHOBJ out = Open("KORVANE.IN", MQOO_OUTPUT);
  Codes other;
  MQHCONN second = MQHC_UNUSABLE_HCONN;
  std::thread([&] {
    other = Put(out, "from another thread");
    // The other thread's own MQCONN is a new connection with its own unit of work.
    MQCHAR48 name = {'Q', 'M', 'T'};
    Codes c;
    MQCONN(name, &second, &c.cc, &c.rc);
    EXPECT_EQ(c, kOk);
    EXPECT_NE(second, hconn_);
    // The second connection is not shared, so it has to be ended on the thread that made it.
    MQDISC(&second, &c.cc, &c.rc);
  }).join();
  EXPECT_EQ(other, Failed(MQRC_HCONN_ERROR));
  // A second MQCONN on the connecting thread returns the same handle.
  MQCHAR48 name = {'Q', 'M', 'T'};
  MQHCONN again = MQHC_UNUSABLE_HCONN;
  Codes c;
  MQCONN(name, &again, &c.cc, &c.rc);
  EXPECT_EQ(c, Warning(MQRC_ALREADY_CONNECTED));
  EXPECT_EQ(again, hconn_);
}

// A shared connection serves every thread; calls run one at a time and lose nothing.
TEST_F(MqiTest, SharedHandlesServeEveryThread) {
  MQCHAR48 name = {'Q', 'M', 'T'};
  MQCNO cno = {MQCNO_DEFAULT};
  // With the blocking form of sharing, a call made while another thread is inside one waits for
  // its turn and does not fail.
  cno.Options = MQCNO_HANDLE_SHARE_BLOCK;
  MQHCONN shared = MQHC_UNUSABLE_HCONN;
  Codes c;
  MQCONNX(name, &cno, &shared, &c.cc, &c.rc);
  ASSERT_EQ(c, kOk);
  EXPECT_NE(shared, hconn_) << "a shared connection is always a new one";
  // The fixture's helpers work on hconn_, so the shared handle takes its place and the fixture's
  // own handle is kept in the local variable until the end.
  std::swap(shared, hconn_);
  MQHOBJ out = Open("KORVANE.IN", MQOO_OUTPUT);
  MQHOBJ in = Open("KORVANE.IN", MQOO_INPUT_SHARED);
  constexpr int kThreads = 4, kEach = 50;
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < kThreads; t++) {
    // The thread number is captured by value because the loop changes t while the threads run.
    // Everything else is captured by reference and outlives the join.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; i++) {
        if (Put(out, std::to_string(t) + "/" + std::to_string(i)) != kOk) failures++;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  std::set<std::string> got;
  std::string data;
  while (Get(in, &data) == kOk) got.insert(data);
  // Each text is unique, such as "2/17", so a lost message leaves the set smaller than 4 * 50 =
  // 200.
  EXPECT_EQ(got.size(), static_cast<size_t>(kThreads * kEach));
  std::thread([&] {
    Codes d;
    MQDISC(&hconn_, &d.cc, &d.rc);
    EXPECT_EQ(d, kOk) << "any thread may disconnect a shared handle";
  }).join();
  // The disconnect ended the shared handle, so the fixture's own connection is put back for its
  // cleanup.
  hconn_ = shared;
}

}  // namespace
}  // namespace kqm
