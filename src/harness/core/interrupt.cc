// SIGINT/SIGTERM handling. Covered by interrupt_test.cc and the e2e case of an interrupted run.
#include "harness/core/interrupt.h"

#include <atomic>
#include <csignal>

namespace korvane {
namespace {

std::atomic<int> pending_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch a lock-free atomic");

extern "C" void OnInterrupt(int signal_number) {
  int expected = 0;
  if (pending_signal.compare_exchange_strong(expected, signal_number)) return;
  // The second signal: what the signal would have done without a handler, at once.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

void InstallInterruptHandlers() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking read or wait returns EINTR and can give up
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int PendingInterrupt() { return pending_signal.load(std::memory_order_relaxed); }

void SetPendingInterrupt(int signal_number) { pending_signal.store(signal_number, std::memory_order_relaxed); }

}  // namespace korvane
