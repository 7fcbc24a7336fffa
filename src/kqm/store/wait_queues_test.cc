// The shared wait queues: turns of the write lock in order of arrival, a turn held by a process
// that died, getters signalled oldest first and signals passed on.
#include "kqm/store/wait_queues.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>
#include <thread>
#include <vector>

#include "kqm/testing/temp_data_root.h"

namespace kqm {
namespace {

// Waits (without a time limit: the test's own timeout ends a hang) until `condition` holds.
template <typename Condition>
void AwaitUntil(Condition condition) {
  while (!condition()) usleep(1000);
}

class WaitQueuesTest : public ::testing::Test {
 protected:
  std::unique_ptr<WaitQueues> Open() {
    auto waits = WaitQueues::Open(root_.path() + "/qm.db");
    EXPECT_TRUE(waits);
    return waits;
  }
  TempDataRoot root_;
};

TEST_F(WaitQueuesTest, TurnsGoInOrderOfArrival) {
  auto waits = Open();
  ASSERT_TRUE(waits);
  ASSERT_TRUE(waits->AcquireWriteTurn(1000));
  std::mutex mu;
  std::vector<int> order;
  std::vector<std::thread> threads;
  for (int i = 0; i < 6; i++) {
    threads.emplace_back([&, i] {
      auto mine = Open();  // a mapping of its own, as another process has
      ASSERT_TRUE(mine->AcquireWriteTurn(60000));
      {
        std::lock_guard<std::mutex> lock(mu);
        order.push_back(i);
      }
      mine->ReleaseWriteTurn();
    });
    AwaitUntil([&] { return waits->WaitingForTurn() == i + 1; });
  }
  waits->ReleaseWriteTurn();
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  // Free again: a turn comes at once.
  EXPECT_TRUE(waits->AcquireWriteTurn(0));
  waits->ReleaseWriteTurn();
}

TEST_F(WaitQueuesTest, TurnOfADeadProcessIsTakenBack) {
  auto waits = Open();
  ASSERT_TRUE(waits);
  fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    auto mine = WaitQueues::Open(root_.path() + "/qm.db");
    _exit(mine && mine->AcquireWriteTurn(1000) ? 0 : 1);  // ends holding the turn
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(waits->AcquireWriteTurn(60000));
  waits->ReleaseWriteTurn();
}

TEST_F(WaitQueuesTest, TimedOutWaiterLeavesTheQueue) {
  auto waits = Open();
  ASSERT_TRUE(waits->AcquireWriteTurn(0));
  auto other = Open();
  EXPECT_FALSE(other->AcquireWriteTurn(20));
  EXPECT_EQ(waits->WaitingForTurn(), 0);
  waits->ReleaseWriteTurn();
  EXPECT_TRUE(other->AcquireWriteTurn(0));
  other->ReleaseWriteTurn();
}

TEST_F(WaitQueuesTest, GettersLookOldestFirstAndPassSignalsOn) {
  auto waits = Open();
  int a = waits->RegisterGetter(7);
  int b = waits->RegisterGetter(7);
  int other_queue = waits->RegisterGetter(8);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  // b waits until a has looked; a getter of another queue does not wait for them.
  EXPECT_FALSE(waits->BeginLook(b));
  EXPECT_TRUE(waits->BeginLook(other_queue));
  EXPECT_TRUE(waits->BeginLook(a));
  EXPECT_FALSE(waits->BeginLook(b)) << "a is still looking";
  waits->LookedInVain(a);
  EXPECT_TRUE(waits->WaitForSignal(b, 0)) << "a passed the signal on";
  EXPECT_TRUE(waits->BeginLook(b));
  waits->LookedInVain(b);

  // A commit signals the oldest only, and nobody overtakes it until it has looked.
  waits->SignalGetters(7);
  waits->SignalGetters(7);
  EXPECT_FALSE(waits->WaitForSignal(b, 0));
  EXPECT_FALSE(waits->BeginLook(b));
  EXPECT_TRUE(waits->WaitForSignal(a, 0));
  EXPECT_TRUE(waits->BeginLook(a));
  waits->LookedInVain(a);
  EXPECT_TRUE(waits->WaitForSignal(b, 0));
  EXPECT_TRUE(waits->BeginLook(b));
  waits->LookedInVain(b);
  EXPECT_FALSE(waits->WaitForSignal(b, 0)) << "nobody after b";

  // A getter that got a message signals the next; a signal not used goes on when it leaves.
  waits->SignalGetters(7);
  EXPECT_TRUE(waits->BeginLook(a));
  waits->SignalGetters(7, a);
  waits->UnregisterGetter(a);
  EXPECT_TRUE(waits->WaitForSignal(b, 0));

  waits->SignalAllQueues();
  EXPECT_TRUE(waits->WaitForSignal(b, 0));
  EXPECT_TRUE(waits->WaitForSignal(other_queue, 0));
  waits->UnregisterGetter(b);
  waits->UnregisterGetter(other_queue);
  EXPECT_EQ(waits->RegisteredGetters(), 0);
}

TEST_F(WaitQueuesTest, SignalWakesASleepingGetter) {
  auto waits = Open();
  int place = waits->RegisterGetter(1);
  std::thread signaller([&] {
    auto mine = Open();
    mine->SignalGetters(1);
  });
  EXPECT_TRUE(waits->WaitForSignal(place, 60000000000LL));
  signaller.join();
  waits->UnregisterGetter(place);
}

}  // namespace
}  // namespace kqm
