// WalCheckpointer: moves SQLite's WAL checkpoints (and their fsyncs) off the committing thread.
//
// SQLite's automatic checkpoint runs inside the commit that takes the WAL past 1000 frames, so
// every few dozen MQI calls one of them waits for a checkpoint and its fsyncs. A Database instead
// turns the automatic checkpoint off and gives each commit to a WalCheckpointer (through
// sqlite3_wal_hook): when a commit leaves the WAL at or above the threshold, a background thread
// wakes and runs a PASSIVE checkpoint on a connection of its own to the same file (a PASSIVE
// checkpoint never blocks writers or readers, and its fsyncs keep a persistent message durable
// across a machine crash as before). The thread also looks again at a modest interval. Under a
// steady load commits arrive while a PASSIVE checkpoint syncs, so it never copies every frame
// and the WAL could not start again from the beginning: once the WAL holds `restart_factor`
// times the threshold and only a few frames are left, the thread copies those with a short FULL
// checkpoint, which holds off writers for about one sync of a few frames. A WAL that reaches
// `bound_factor` times the threshold (the thread cannot keep up, could not start or could not
// open its connection) is checkpointed by the committing connection itself, as SQLite would, so
// the WAL never grows without limit.
//
// Threading: OnCommit runs on the thread that owns the Database; the background thread touches
// only its own connection, atomics and the state under `Shared::mu`. The thread starts with the
// first commit that asks for a checkpoint and is stopped and joined by the destructor (an
// interrupted checkpoint is harmless: SQLite records progress only when a checkpoint has synced
// what it copied). A process that exits with a Database still open ends the thread with it.
//
// fork(): the child has no background thread. A child that execs is unaffected (threads do not
// survive exec and SQLite opens its files close-on-exec). fork() waits until no background thread
// is inside an SQLite call (pthread_atfork), so a child that does not exec can open and use
// connections of its own. It must not use or destroy the parent's connections (SQLite's rule; the
// MQI connection table leaves them alone); if it destroys one anyway, the destructor leaves the
// parent's thread object, connection and shared state untouched instead of joining a thread that
// does not exist there.
#ifndef KQM_STORE_WAL_CHECKPOINTER_H_
#define KQM_STORE_WAL_CHECKPOINTER_H_

#include <sqlite3.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kqm {

enum class WalCheckpointMode {
  kBackground,      ///< the background thread, with the bound on the committing connection
  kCommitterOnly,   ///< no thread: only the bound (tests of the bound, a thread that is absent)
  kSqliteAutomatic  ///< SQLite's own automatic checkpoint in the commit (the former behaviour)
};

struct WalCheckpointSettings {
  WalCheckpointMode mode = WalCheckpointMode::kBackground;
  /// WAL frames at which a commit wakes the background thread (SQLite's own default).
  int threshold_frames = 1000;
  /// The thread makes the WAL start again from the beginning (a short FULL checkpoint of the
  /// last few frames) once it holds threshold_frames * restart_factor frames.
  int restart_factor = 4;
  /// The committing connection checkpoints itself and starts the WAL again (a RESTART
  /// checkpoint) at threshold_frames * bound_factor.
  int bound_factor = 10;
  /// How often the thread looks again (while a checkpoint left frames behind, or when commits
  /// left the WAL above the threshold without waking it).
  std::chrono::milliseconds interval{250};
};

/// The settings a Database opened from now on uses (process-wide; for benchmarks and tests).
void SetWalCheckpointSettings(const WalCheckpointSettings& settings);
WalCheckpointSettings GetWalCheckpointSettings();

/// Every connection to a store's database makes the file grow in steps of this size (the same
/// for all, or a checkpoint would cut the file back to its pages and free what was reserved).
constexpr int kDatabaseChunkBytes = 1 << 20;

/// What every connection to a store's database sets on its file: the -wal and -shm files stay when
/// the last connection closes, and the file grows in steps of kDatabaseChunkBytes.
inline void ConfigureStoreFile(sqlite3* db) {
  int persist = 1, chunk = kDatabaseChunkBytes;
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
  sqlite3_file_control(db, "main", SQLITE_FCNTL_CHUNK_SIZE, &chunk);
}

/// The WAL frames at which the committing connection checkpoints and starts the WAL again
/// (threshold_frames * bound_factor): the WAL holds at most this many frames plus those of one
/// transaction.
int64_t WalBoundFrames(const WalCheckpointSettings& settings);

/// What the WAL hook and the thread saw; for tests and benchmarks.
struct WalCheckpointStats {
  int64_t commits = 0;                 ///< commits that reached the hook
  int last_frames = 0;                 ///< WAL frames after the latest commit
  int max_frames = 0;                  ///< the most WAL frames any commit saw
  int64_t committer_checkpoints = 0;   ///< checkpoints run by a committing connection (the bound)
  int64_t background_checkpoints = 0;  ///< checkpoints the thread ran
  int64_t complete_checkpoints = 0;    ///< of those, the ones that left no frame behind
  int64_t finishing_checkpoints = 0;   ///< FULL checkpoints of a small rest (see CheckpointAll)
};

class WalCheckpointer {
 public:
  /// Checkpoints the database file at `path` with `settings` (mode kBackground or kCommitterOnly).
  WalCheckpointer(std::string path, const WalCheckpointSettings& settings);
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  /// Turns off `db`'s automatic checkpoint and routes its commits here; `db` must outlive the
  /// registration (the Database destroys this object before closing it).
  void Attach(sqlite3* db);

  WalCheckpointStats stats() const;

 private:
  static int OnCommit(void* self, sqlite3* db, const char* schema, int frames);
  void Committed(sqlite3* db, const char* schema, int frames) noexcept;
  void Wake() noexcept;
  void Run() noexcept;
  /// Runs PASSIVE checkpoints on `db` until one leaves nothing behind or makes no progress;
  /// true when frames are left to checkpoint.
  bool CheckpointAll(sqlite3* db) noexcept;
  /// Records that the thread caught up at `frames` (a `complete` checkpoint: every frame); false.
  bool CaughtUp(int frames, bool complete) noexcept;

  const std::string path_;
  const WalCheckpointSettings settings_;
  const pid_t owner_pid_;
  int threshold_ = 1;  // settings_.threshold_frames, at least 1
  int bound_ = 1;      // threshold_ * bound_factor, at most INT_MAX
  int small_rest_ = 1;      // frames left few enough to call the thread caught up
  int restart_frames_ = 1;  // threshold_ * restart_factor, at most INT_MAX

  // Counters written by the committing thread, read by stats().
  std::atomic<int64_t> commits_{0};
  std::atomic<int> last_frames_{0};
  std::atomic<int> max_frames_{0};
  std::atomic<int64_t> committer_checkpoints_{0};
  std::atomic<int64_t> background_checkpoints_{0};
  std::atomic<int64_t> complete_checkpoints_{0};
  std::atomic<int64_t> finishing_checkpoints_{0};
  // Where the thread caught up (the frames it checkpointed) until a commit sees the WAL start
  // again or grow by another threshold; -1 otherwise.
  std::atomic<int> caught_up_at_{-1};

  // What the committing thread and the background thread share, under `mu`. On the heap so that
  // a forked child can leave it alone: destroying a condition variable that the parent's thread
  // was waiting on would wait forever in the child.
  struct Shared {
    std::mutex mu;
    std::condition_variable wake;
    bool wanted = false;           // a commit asked for a checkpoint
    bool stop = false;
    bool start_failed = false;     // the thread could not start or open; only the bound is left
    sqlite3* worker_db = nullptr;  // the thread's connection while open (for sqlite3_interrupt)
  };
  std::unique_ptr<Shared> shared_ = std::make_unique<Shared>();
  std::unique_ptr<std::thread> thread_;
};

}  // namespace kqm

#endif  // KQM_STORE_WAL_CHECKPOINTER_H_
