// WaitQueues: the queues of waiting calls that every process of one queue manager shares, kept
// in a small file beside the database (`qm.waits`, mapped into each process).
//
// - The write lock. SQLite lets a writer that finds the lock taken sleep and retry (sleeps that
//   back off to 100 ms), so a call could wait behind any number of later ones. Every kqm write
//   transaction first takes its turn here: turns are given in order of arrival, each handed
//   directly to the next waiter when the transaction ends, and a waiter sleeps on a futex until
//   its turn comes. A call's wait is the work queued ahead of it.
// - Waiting getters. An MQGET with MQGMO_WAIT registers on its queue in order of arrival; a commit
//   that makes messages available signals the oldest getter of that queue; a getter that found
//   nothing for it (another selection, or taken) passes the signal to the next one, and one that
//   got a message signals the next too (there may be more). So getters are served in the order
//   in which they started waiting, and wake on a commit instead of polling.
//
// Processes that die: a turn held by a dead process is taken back by the waiters (they look at
// the holder every 50 ms while they wait); the area's mutex is robust. When the file cannot be
// opened or mapped (a read-only store), Open returns nullptr and callers fall back to SQLite's
// busy handler and to polling. Thread-safe; one per Database.
#ifndef KQM_STORE_WAIT_QUEUES_H_
#define KQM_STORE_WAIT_QUEUES_H_

#include <cstdint>
#include <memory>
#include <string>

namespace kqm {

class WaitQueues {
 public:
  /// The shared area of the queue manager whose database is `db_path`, created when missing
  /// (mode of the data root's files); nullptr when it cannot be opened or mapped.
  static std::unique_ptr<WaitQueues> Open(const std::string& db_path);
  /// The file beside database `db_path`.
  static std::string PathFor(const std::string& db_path);
  ~WaitQueues();
  WaitQueues(const WaitQueues&) = delete;
  WaitQueues& operator=(const WaitQueues&) = delete;

  // ---- The write lock.
  /// Waits for this caller's turn, at most `timeout_ms`. False when the turn did not come in
  /// time or no place in the queue was free: the caller then goes on without one (SQLite's busy
  /// handler still keeps writers apart).
  bool AcquireWriteTurn(int64_t timeout_ms);
  /// Ends the turn that AcquireWriteTurn gave and hands it to the next waiter.
  void ReleaseWriteTurn();

  // ---- Waiting getters.
  /// Registers a getter on queue `queue` (the store's queue id); its place, or -1 when none is
  /// free (the getter then polls).
  int RegisterGetter(int64_t queue);
  /// Removes getter `place`; a signal it was given and did not use goes to the next getter.
  void UnregisterGetter(int place);
  /// Whether getter `place` may look for a message now: only when every getter that registered
  /// before it on its queue has looked since the latest commit and found nothing (each waits
  /// for the older ones to pass the signal on). True also when the area cannot be locked.
  bool BeginLook(int place);
  /// The look that BeginLook allowed found nothing for getter `place`: passes the signal on.
  void LookedInVain(int place);
  /// Inside the write transaction that would take a message: false when an older getter has
  /// not looked at a commit since BeginLook yet (it goes first: look again after it).
  bool LookIsCurrent(int place);
  /// Called while a write transaction that makes messages available on `queue` (-1: any) still
  /// holds the write lock, before its commit: a getter that takes a message after the commit
  /// then sees that its look is not current.
  void MarkDue(int64_t queue);
  /// Waits until getter `place` is signalled or `timeout_ns` passed; true when it was signalled.
  bool WaitForSignal(int place, int64_t timeout_ns);
  /// A commit made messages available on `queue` (`place` -1), or getter `place` got one and
  /// leaves (there may be more): signals the oldest getter (the next after `place`) unless it
  /// is signalled already or has looked since the latest commit.
  void SignalGetters(int64_t queue, int place = -1);
  /// The same for every queue that has getters.
  void SignalAllQueues();

  // ---- For tests: how many wait for a turn, how many getters are registered.
  int WaitingForTurn();
  int RegisteredGetters();

 private:
  struct Area;
  WaitQueues(Area* area, size_t size) : area_(area), size_(size) {}
  bool Lock();
  void Unlock();
  void HandOverTurn();                         // under the lock
  void SignalAfter(int64_t queue, uint64_t ticket);  // under the lock
  Area* area_;
  size_t size_;
};

}  // namespace kqm

#endif  // KQM_STORE_WAIT_QUEUES_H_
