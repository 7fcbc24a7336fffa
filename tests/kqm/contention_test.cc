// Several processes contending for one queue manager: waiting getters are served in the order in
// which they began to wait, nobody starves, and no message is lost or got twice. Correctness
// only: nothing here depends on how fast the machine is.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kqm/store/data_root.h"
#include "kqm/store/queue_managers.h"
#include "kqm/store/wait_queues.h"
#include "kqm/testing/temp_data_root.h"
#include "process_helpers.h"

namespace kqm {
namespace {

constexpr MQLONG kLongWaitMs = 120000;  // far beyond any test; the test's timeout ends a hang

template <typename Condition>
void AwaitUntil(Condition condition) {
  while (!condition()) usleep(1000);
}

class ContentionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateQueueManager("QMC", CreateOptions()).ok());
    ASSERT_TRUE(parent_.Connect("QMC"));
    waits_ = WaitQueues::Open(QueueManagerDbPath("QMC"));
    ASSERT_TRUE(waits_);
  }
  void TearDown() override { parent_.Disconnect(); }
  // The lines of file `name` under the data root.
  std::vector<std::string> Lines(const std::string& name) {
    std::ifstream in(root_.path() + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  TempDataRoot root_;
  Client parent_;
  std::unique_ptr<WaitQueues> waits_;
};

TEST_F(ContentionTest, WaitingGettersAreServedInTheOrderTheyBeganToWait) {
  constexpr int kGetters = 5;
  std::vector<pid_t> getters;
  for (int i = 0; i < kGetters; i++) {
    getters.push_back(Spawn([] {
      Client c;
      if (!c.Connect("QMC")) return 100;
      MQHOBJ in = c.Open("KORVANE.IN", MQOO_INPUT_SHARED);
      std::string data;
      if (!c.Get(in, &data, MQGMO_WAIT, kLongWaitMs)) return 101;
      return std::stoi(data);
    }));
    // The next getter starts once this one waits.
    AwaitUntil([&] { return waits_->RegisteredGetters() == i + 1; });
  }
  MQHOBJ out = parent_.Open("KORVANE.IN", MQOO_OUTPUT);
  for (int k = 1; k <= kGetters; k++) {
    ASSERT_TRUE(parent_.Put(out, std::to_string(k)));
    AwaitUntil([&] { return waits_->RegisteredGetters() == kGetters - k; });
  }
  for (int i = 0; i < kGetters; i++) EXPECT_EQ(Reap(getters[i]), i + 1) << "getter " << i;
}

TEST_F(ContentionTest, WaitingGettersShareAStreamOfMessages) {
  constexpr int kGetters = 4, kMessages = 400;
  std::vector<pid_t> getters;
  for (int i = 0; i < kGetters; i++) {
    std::string file = root_.path() + "/got." + std::to_string(i);
    getters.push_back(Spawn([file] {
      Client c;
      if (!c.Connect("QMC")) return 100;
      MQHOBJ in = c.Open("KORVANE.IN", MQOO_INPUT_SHARED);
      std::ofstream got(file);
      for (std::string data; c.Get(in, &data, MQGMO_WAIT, kLongWaitMs);) {
        if (data == "END") return 0;
        got << data << "\n" << std::flush;
      }
      return 102;
    }));
  }
  AwaitUntil([&] { return waits_->RegisteredGetters() == kGetters; });
  MQHOBJ out = parent_.Open("KORVANE.IN", MQOO_OUTPUT);
  for (int k = 0; k < kMessages; k++) ASSERT_TRUE(parent_.Put(out, "m" + std::to_string(k)));
  for (int i = 0; i < kGetters; i++) ASSERT_TRUE(parent_.Put(out, "END"));
  std::multiset<std::string> all;
  for (int i = 0; i < kGetters; i++) {
    EXPECT_EQ(Reap(getters[i]), 0);
    std::vector<std::string> got = Lines("got." + std::to_string(i));
    EXPECT_GT(got.size(), 0u) << "getter " << i << " starved";
    all.insert(got.begin(), got.end());
  }
  EXPECT_EQ(all.size(), static_cast<size_t>(kMessages));
  for (int k = 0; k < kMessages; k++) EXPECT_EQ(all.count("m" + std::to_string(k)), 1u) << k;
}

TEST_F(ContentionTest, PutGetPairsOnOneQueueLoseAndDuplicateNothing) {
  constexpr int kProcesses = 4, kPairs = 150;
  for (MQLONG persistence : {MQPER_NOT_PERSISTENT, MQPER_PERSISTENT}) {
    SCOPED_TRACE(persistence);
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; i++) {
      std::string file = root_.path() + "/pairs." + std::to_string(i);
      children.push_back(Spawn([i, file, persistence] {
        Client c;
        if (!c.Connect("QMC")) return 100;
        MQHOBJ out = c.Open("KORVANE.IN", MQOO_OUTPUT);
        MQHOBJ in = c.Open("KORVANE.IN", MQOO_INPUT_SHARED);
        std::ofstream got(file);
        for (int k = 0; k < kPairs; k++) {
          std::string text = std::to_string(i) + "." + std::to_string(k);
          if (!c.Put(out, text, MQPMO_NO_SYNCPOINT, persistence)) return 101;
          std::string data;
          // A put of this process's own is on the queue, so a message is there for this get
          // unless others took them all: then one of theirs is on its way.
          if (!c.Get(in, &data, MQGMO_WAIT, kLongWaitMs)) return 102;
          got << data << "\n" << std::flush;
        }
        c.Disconnect();
        return 0;
      }));
    }
    std::multiset<std::string> all;
    for (int i = 0; i < kProcesses; i++) {
      EXPECT_EQ(Reap(children[i]), 0) << "process " << i;
      std::vector<std::string> got = Lines("pairs." + std::to_string(i));
      EXPECT_EQ(got.size(), static_cast<size_t>(kPairs)) << "process " << i;
      all.insert(got.begin(), got.end());
    }
    for (int i = 0; i < kProcesses; i++) {
      for (int k = 0; k < kPairs; k++) {
        EXPECT_EQ(all.count(std::to_string(i) + "." + std::to_string(k)), 1u) << i << "." << k;
      }
    }
  }
}

}  // namespace
}  // namespace kqm
