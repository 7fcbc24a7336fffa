#include "harness/core/interrupt.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace korvane {
namespace {

// The first signal is only recorded; the second one ends the process as its default action would.
TEST(InterruptDeathTest, TheFirstSignalIsRecordedAndTheSecondEndsTheProcess) {
  EXPECT_EXIT(
      {
        InstallInterruptHandlers();
        std::raise(SIGTERM);
        if (PendingInterrupt() != SIGTERM) _exit(3);
        std::raise(SIGINT);
        _exit(0);
      },
      ::testing::KilledBySignal(SIGINT), "");
}

TEST(InterruptDeathTest, ASignalAloneDoesNotEndTheProcess) {
  EXPECT_EXIT(
      {
        InstallInterruptHandlers();
        std::raise(SIGINT);
        _exit(PendingInterrupt() == SIGINT ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace korvane
