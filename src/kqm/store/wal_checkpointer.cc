// Background WAL checkpoints for a Database (see wal_checkpointer.h); tested by
// wal_checkpointer_test.cc.
#include "kqm/store/wal_checkpointer.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <mutex>

namespace kqm {
namespace {

// A checkpoint that left frames behind (commits arrived while it ran) is repeated at once while it
// makes progress, up to this many times; the next commit or the interval starts another round.
constexpr int kMaxPasses = 4;

// The thread's connection waits this long for a lock while it opens the database. Checkpoints
// themselves never wait (PASSIVE).
constexpr int kWorkerBusyTimeoutMs = 1000;

// The longest a finishing FULL checkpoint waits for the write lock and for older readers.
constexpr int kFinishWaitMs = 2;

std::mutex& SettingsMutex() {
  static std::mutex* mu = new std::mutex;
  return *mu;
}

WalCheckpointSettings& CurrentSettings() {
  static WalCheckpointSettings* settings = new WalCheckpointSettings;
  return *settings;
}

// Held by a background thread around each of its SQLite calls, and by fork() (through
// pthread_atfork) from just before it until just after. A process that forks and then opens
// connections in the child without exec (as a test or an application may) would otherwise
// inherit SQLite's internal mutexes locked by a thread that does not exist in the child. fork()
// therefore waits for a running SQLite call of the threads (at most one checkpoint pass).
std::mutex& ForkGuard() {
  static std::mutex* mu = new std::mutex;
  return *mu;
}

void LockForFork() { ForkGuard().lock(); }
void UnlockAfterFork() { ForkGuard().unlock(); }

void InstallForkHandlers() {
  static std::once_flag once;
  std::call_once(once, [] { pthread_atfork(LockForFork, UnlockAfterFork, UnlockAfterFork); });
}

}  // namespace

void SetWalCheckpointSettings(const WalCheckpointSettings& settings) {
  std::lock_guard<std::mutex> lock(SettingsMutex());
  CurrentSettings() = settings;
}

WalCheckpointSettings GetWalCheckpointSettings() {
  std::lock_guard<std::mutex> lock(SettingsMutex());
  return CurrentSettings();
}

int64_t WalBoundFrames(const WalCheckpointSettings& settings) {
  int64_t threshold = std::max(1, settings.threshold_frames);
  return std::min<int64_t>(INT_MAX, threshold * std::max(1, settings.bound_factor));
}

WalCheckpointer::WalCheckpointer(std::string path, const WalCheckpointSettings& settings)
    : path_(std::move(path)), settings_(settings), owner_pid_(getpid()) {
  InstallForkHandlers();
  threshold_ = std::max(1, settings.threshold_frames);
  small_rest_ = std::max(1, threshold_ / 8);
  restart_frames_ = static_cast<int>(std::min<int64_t>(
      INT_MAX, static_cast<int64_t>(threshold_) * std::max(1, settings.restart_factor)));
  bound_ = static_cast<int>(WalBoundFrames(settings));
}

WalCheckpointer::~WalCheckpointer() {
  if (getpid() != owner_pid_) {
    // A forked child: the thread, its connection and the state it shares belong to the parent.
    (void)thread_.release();
    (void)shared_.release();
    return;
  }
  try {
    {
      std::lock_guard<std::mutex> lock(shared_->mu);
      shared_->stop = true;
      if (shared_->worker_db) sqlite3_interrupt(shared_->worker_db);
    }
    shared_->wake.notify_all();
    if (thread_ && thread_->joinable()) thread_->join();
  } catch (...) {
    // Nothing to do: the thread ends with the process.
  }
}

void WalCheckpointer::Attach(sqlite3* db) {
  sqlite3_wal_autocheckpoint(db, 0);
  sqlite3_wal_hook(db, &WalCheckpointer::OnCommit, this);
}

WalCheckpointStats WalCheckpointer::stats() const {
  WalCheckpointStats s;
  s.commits = commits_.load();
  s.last_frames = last_frames_.load();
  s.max_frames = max_frames_.load();
  s.committer_checkpoints = committer_checkpoints_.load();
  s.background_checkpoints = background_checkpoints_.load();
  s.complete_checkpoints = complete_checkpoints_.load();
  s.finishing_checkpoints = finishing_checkpoints_.load();
  return s;
}

int WalCheckpointer::OnCommit(void* self, sqlite3* db, const char* schema, int frames) {
  static_cast<WalCheckpointer*>(self)->Committed(db, schema, frames);
  // Always OK: the transaction is already committed, and an error here would report a durable
  // put or get as failed.
  return SQLITE_OK;
}

void WalCheckpointer::Committed(sqlite3* db, const char* schema, int frames) noexcept {
  commits_.fetch_add(1, std::memory_order_relaxed);
  last_frames_.store(frames, std::memory_order_relaxed);
  if (frames > max_frames_.load(std::memory_order_relaxed)) {
    max_frames_.store(frames, std::memory_order_relaxed);
  }
  if (frames >= bound_) {
    // The thread is behind or absent: checkpoint here and start the WAL again, so that it never
    // grows past the bound by more than one transaction (the space a full disk keeps for gets
    // is reckoned from the bound, database.h). It waits (busy handler) for readers of older
    // snapshots, which are short, and holds off writers meanwhile, as SQLite's automatic
    // checkpoint would. SQLITE_BUSY when the thread is checkpointing at this moment: a later
    // commit tries again.
    int log = 0, done = 0;
    sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_RESTART, &log, &done);
    committer_checkpoints_.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  if (frames < threshold_ || settings_.mode != WalCheckpointMode::kBackground) return;
  // Once the thread has caught up, it is not woken again until the WAL started again from the
  // beginning (fewer frames than it had checkpointed: after a complete checkpoint the next write
  // transaction does that, unless a checkpoint is running at that moment) or grew by another
  // threshold.
  int caught_up = caught_up_at_.load(std::memory_order_relaxed);
  if (caught_up >= 0) {
    if (frames >= caught_up && frames - caught_up < threshold_) return;
    caught_up_at_.store(-1, std::memory_order_relaxed);
  }
  Wake();
}

void WalCheckpointer::Wake() noexcept {
  if (getpid() != owner_pid_) return;  // a forked child using the parent's connection
  try {
    std::lock_guard<std::mutex> lock(shared_->mu);
    if (shared_->stop || shared_->start_failed) return;
    shared_->wanted = true;
    if (!thread_) {
      try {
        thread_ = std::make_unique<std::thread>(&WalCheckpointer::Run, this);
      } catch (...) {
        // No thread (out of threads or memory): the bound keeps the WAL in check.
        shared_->start_failed = true;
        return;
      }
    }
  } catch (...) {
    return;  // the mutex failed: this commit wakes nobody, a later one will
  }
  shared_->wake.notify_one();
}

void WalCheckpointer::Run() noexcept {
  std::unique_lock<std::mutex> guard(ForkGuard());
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc == SQLITE_OK) {
    ConfigureStoreFile(db);
    sqlite3_busy_timeout(db, kWorkerBusyTimeoutMs);
    sqlite3_wal_autocheckpoint(db, 0);
    // Reading the schema opens the WAL, which a checkpoint needs.
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL; SELECT count(*) FROM sqlite_master",
                      nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    sqlite3_close(db);
    guard.unlock();
    std::lock_guard<std::mutex> lock(shared_->mu);
    shared_->start_failed = true;
    return;
  }
  guard.unlock();
  Shared& shared = *shared_;
  std::unique_lock<std::mutex> lock(shared.mu);
  shared.worker_db = db;
  bool residual = false;        // the last checkpoint left frames behind
  int64_t commits_seen = -1;    // commits_ when the last checkpoint started
  while (!shared.stop) {
    shared.wake.wait_for(lock, settings_.interval, [&] { return shared.stop || shared.wanted; });
    if (shared.stop) break;
    // Besides a commit's request: at the interval, while frames are left behind, or when commits
    // since the last checkpoint left the WAL at or above the threshold without waking it.
    int64_t commits = commits_.load(std::memory_order_relaxed);
    bool due = shared.wanted || residual ||
               (commits != commits_seen &&
                last_frames_.load(std::memory_order_relaxed) >= threshold_);
    shared.wanted = false;
    if (!due) continue;
    commits_seen = commits;
    lock.unlock();
    residual = CheckpointAll(db);
    lock.lock();
  }
  shared.worker_db = nullptr;
  lock.unlock();
  guard.lock();
  sqlite3_close(db);
}

bool WalCheckpointer::CheckpointAll(sqlite3* db) noexcept {
  int previous = -1;
  for (int pass = 0; pass < kMaxPasses; pass++) {
    // At the bound the committing connection checkpoints (and so waits, as with SQLite's own
    // automatic checkpoint): a checkpoint here would only make its attempt fail with SQLITE_BUSY.
    if (last_frames_.load(std::memory_order_relaxed) >= bound_) return true;
    std::unique_lock<std::mutex> guard(ForkGuard());
    int log = -1, done = -1;
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &done);
    // SQLITE_BUSY: another connection is checkpointing; look again at the interval.
    if (rc != SQLITE_OK || log < 0) return rc == SQLITE_BUSY;
    background_checkpoints_.fetch_add(1, std::memory_order_relaxed);
    // `log` is the WAL as the checkpoint found it; commits made while it ran are not in it.
    int frames = std::max(log, last_frames_.load(std::memory_order_relaxed));
    int rest = frames - done;
    if (rest <= 0) return CaughtUp(log, true);
    if (done <= previous) return true;  // no progress: a reader holds an older snapshot
    previous = done;
    if (rest > small_rest_) continue;
    if (frames < restart_frames_) return CaughtUp(done, false);
    // Commits keep arriving while a PASSIVE checkpoint syncs, so under a steady load it never
    // quite finishes and the WAL cannot start again from the beginning. A FULL checkpoint holds
    // off writers while it copies and syncs the few frames left; it waits at most kFinishWaitMs
    // for the write lock and for readers of older snapshots, and does the work of a PASSIVE
    // one when it cannot have them.
    sqlite3_busy_timeout(db, kFinishWaitMs);
    rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_FULL, &log, &done);
    sqlite3_busy_timeout(db, kWorkerBusyTimeoutMs);
    finishing_checkpoints_.fetch_add(1, std::memory_order_relaxed);
    if (rc == SQLITE_OK && done >= log) return CaughtUp(log, true);
  }
  return true;
}

bool WalCheckpointer::CaughtUp(int frames, bool complete) noexcept {
  if (complete) complete_checkpoints_.fetch_add(1, std::memory_order_relaxed);
  caught_up_at_.store(frames, std::memory_order_relaxed);
  return false;
}

}  // namespace kqm
