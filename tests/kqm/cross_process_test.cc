// Several processes on one queue manager: waits that see another process's put, competing
// consumers that get every message exactly once, handles that do not survive fork().
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "kqm/store/queue_managers.h"
#include "kqm/testing/temp_data_root.h"
#include "process_helpers.h"

namespace kqm {
namespace {

// Checks how one queue manager behaves when the test process and its forked children use it at
// once. The fixture creates QMP under a temporary data root and connects the parent; each child
// then makes its own connection, because a handle is bound to the process that opened it. Children
// report through exit codes, with 0 for success and a different number for each failing step,
// which the parent collects with Reap. Pipes, sleeps and files under the data root order the steps
// or carry results back.
class CrossProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateQueueManager("QMP", CreateOptions()).ok());
    ASSERT_TRUE(parent_.Connect("QMP"));
  }
  void TearDown() override { parent_.Disconnect(); }
  TempDataRoot root_;
  Client parent_;
};

TEST_F(CrossProcessTest, WaitingGetSeesAPutFromAnotherProcess) {
  MQHOBJ in = parent_.Open("KORVANE.IN", MQOO_INPUT_SHARED);
  ASSERT_EQ(parent_.cc, MQCC_OK);
  pid_t child = Spawn([] {
    Client c;
    if (!c.Connect("QMP")) return 10;
    MQHOBJ out = c.Open("KORVANE.IN", MQOO_OUTPUT);
    // The pause gives the parent time to be blocked in its get before the message arrives. The
    // result is the same if the put comes first: the get then finds the message at once.
    usleep(100 * 1000);
    if (!c.Put(out, "from the child")) return 11;
    c.Disconnect();
    return 0;
  });
  std::string data;
  EXPECT_TRUE(parent_.Get(in, &data, MQGMO_WAIT, 20000)) << "rc " << parent_.rc;
  EXPECT_EQ(data, "from the child");
  EXPECT_EQ(Reap(child), 0);
  // A wait that nobody answers ends with 2033.
  EXPECT_FALSE(parent_.Get(in, &data, MQGMO_WAIT, 100));
  EXPECT_EQ(parent_.rc, MQRC_NO_MSG_AVAILABLE);
}

TEST_F(CrossProcessTest, WaitingGetReceivesWhatADeadProcessHadGot) {
  MQHOBJ out = parent_.Open("KORVANE.IN", MQOO_OUTPUT);
  MQHOBJ in = parent_.Open("KORVANE.IN", MQOO_INPUT_SHARED);
  ASSERT_TRUE(parent_.Put(out, "only one"));
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = Spawn([&] {
    Client c;
    if (!c.Connect("QMP")) return 10;
    MQHOBJ h = c.Open("KORVANE.IN", MQOO_INPUT_SHARED);
    std::string data;
    if (!c.Get(h, &data, MQGMO_SYNCPOINT)) return 11;
    // Written only after the get succeeded, so the byte tells the parent that the message is now
    // held in this child's open unit of work.
    if (write(fds[1], "x", 1) != 1) return 12;
    pause();  // killed here, inside its unit of work
    return 13;
  });
  char got_it;
  // Blocks until the child holds the message; without this the get below could take it first.
  ASSERT_EQ(read(fds[0], &got_it, 1), 1);
  close(fds[0]);
  close(fds[1]);
  std::string data;
  EXPECT_FALSE(parent_.Get(in, &data)) << "the child holds the message";
  kill(child, SIGKILL);
  // Reap adds the signal number to 128, so SIGKILL (9) gives 137. Any of the child's own codes, 10
  // to 13, would mean that it ended before the kill.
  EXPECT_EQ(Reap(child), 128 + SIGKILL);
  // No other process connects: the waiting get itself notices the dead process.
  MQMD md;
  ASSERT_TRUE(parent_.Get(in, &data, MQGMO_WAIT, 20000, &md)) << "rc " << parent_.rc;
  EXPECT_EQ(data, "only one");
  // The child's uncommitted get was backed out once, and the message counts that.
  EXPECT_EQ(md.BackoutCount, 1);
}

TEST_F(CrossProcessTest, InheritedHandlesAreNotValidInAChild) {
  MQHOBJ out = parent_.Open("KORVANE.IN", MQOO_OUTPUT);
  MQHCONN inherited = parent_.hconn;
  pid_t child = Spawn([&] {
    Client c;
    // Uses the parent's handle value unchanged, without connecting, so the put must fail on the
    // connection handle itself.
    c.hconn = inherited;
    if (c.Put(out, "must not arrive")) return 10;
    if (c.rc != MQRC_HCONN_ERROR) return 11;
    // The child connects on its own (no 2002: the parent's connection is not its own).
    Client fresh;
    if (!fresh.Connect("QMP") || fresh.rc != MQRC_NONE) return 12;
    MQHOBJ h = fresh.Open("KORVANE.IN", MQOO_OUTPUT);
    if (!fresh.Put(h, "child's own")) return 13;
    fresh.Disconnect();
    return 0;
  });
  EXPECT_EQ(Reap(child), 0);
  // The parent's connection still works.
  EXPECT_TRUE(parent_.Put(out, "parent's"));
  MQHOBJ in = parent_.Open("KORVANE.IN", MQOO_INPUT_SHARED);
  std::string a, b;
  EXPECT_TRUE(parent_.Get(in, &a));
  EXPECT_TRUE(parent_.Get(in, &b));
  // The child was reaped before the parent put its message, so the child's own comes first. Had
  // the put on the inherited handle arrived, its text would turn up here instead.
  EXPECT_EQ(a, "child's own");
  EXPECT_EQ(b, "parent's");
}

TEST_F(CrossProcessTest, CompetingConsumersGetEveryMessageExactlyOnce) {
  constexpr int kMessages = 400;
  constexpr int kConsumers = 4;
  MQHOBJ out = parent_.Open("KORVANE.OUT", MQOO_OUTPUT);
  // All messages are on the queue before the first consumer starts, so the consumers compete for a
  // full queue and no put runs beside them.
  for (int i = 0; i < kMessages; i++) {
    ASSERT_TRUE(parent_.Put(out, "m" + std::to_string(i)));
  }
  std::vector<pid_t> children;
  for (int k = 0; k < kConsumers; k++) {
    std::string file = root_.path() + "/got." + std::to_string(k);
    children.push_back(Spawn([file, k] {
      Client c;
      if (!c.Connect("QMP")) return 10;
      MQHOBJ in = c.Open("KORVANE.OUT", MQOO_INPUT_SHARED);
      std::ofstream got(file);
      std::string data;
      // Half the consumers take their messages under syncpoint and commit each one.
      MQLONG options = (k % 2) ? MQGMO_SYNCPOINT : MQGMO_NO_SYNCPOINT;
      // A consumer stops after 200 ms without a message; the reason code checked below tells that
      // normal end from a failure.
      while (c.Get(in, &data, options | MQGMO_WAIT, 200)) {
        // Consumers 1 and 3 commit before they write the line, so their files list only gets that
        // were committed.
        if ((k % 2) && !c.Commit()) return 12;
        // Not flushed here: the stream is written out when it is destroyed as the lambda returns,
        // which comes before the _exit in Spawn.
        got << data << "\n";
      }
      if (c.rc != MQRC_NO_MSG_AVAILABLE) return 11;
      c.Disconnect();
      return 0;
    }));
  }
  // Waiting for every child first makes sure the files are complete when they are read.
  for (pid_t pid : children) EXPECT_EQ(Reap(pid), 0);
  std::map<std::string, int> seen;
  for (int k = 0; k < kConsumers; k++) {
    std::ifstream got(root_.path() + "/got." + std::to_string(k));
    std::string line;
    while (std::getline(got, line)) seen[line]++;
  }
  // 400 different texts show that none was lost; a count of 1 for each shows that none was
  // delivered twice.
  EXPECT_EQ(seen.size(), static_cast<size_t>(kMessages));
  for (const auto& [text, count] : seen) EXPECT_EQ(count, 1) << text;
}

}  // namespace
}  // namespace kqm
