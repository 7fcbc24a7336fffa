// Tests of the WAL checkpoints outside the commit: the background thread, the bound on the
// committing connection, shutdown, and a forked child.
#include "kqm/store/wal_checkpointer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "kqm/store/database.h"
#include "kqm/testing/temp_data_root.h"

namespace kqm {
namespace {

// Sets the process-wide settings for the life of the object.
class ScopedSettings {
 public:
  explicit ScopedSettings(const WalCheckpointSettings& settings)
      : old_(GetWalCheckpointSettings()) {
    SetWalCheckpointSettings(settings);
  }
  ~ScopedSettings() { SetWalCheckpointSettings(old_); }

 private:
  WalCheckpointSettings old_;
};

WalCheckpointSettings Settings(WalCheckpointMode mode, int threshold, int bound_factor) {
  WalCheckpointSettings s;
  s.mode = mode;
  s.threshold_frames = threshold;
  s.bound_factor = bound_factor;
  s.interval = std::chrono::milliseconds(20);
  return s;
}

class WalCheckpointerTest : public ::testing::Test {
 protected:
  std::string DbPath() const { return root_.path() + "/t.db"; }

  std::unique_ptr<Database> Open() {
    std::unique_ptr<Database> db;
    Status s = Database::Open(DbPath(), true, &db);
    EXPECT_TRUE(s.ok()) << s.ToString();
    if (db) {
      EXPECT_TRUE(db->Exec("CREATE TABLE IF NOT EXISTS t(id INTEGER PRIMARY KEY, v BLOB)").ok());
    }
    return db;
  }

  // One write transaction, as an MQPUT outside syncpoint would commit.
  static void Put(Database* db) {
    ASSERT_TRUE(db->Exec("INSERT INTO t(v) VALUES(randomblob(300))").ok());
  }

  static int64_t Rows(Database* db) {
    int64_t n = -1;
    EXPECT_TRUE(db->QueryInt("SELECT count(*) FROM t WHERE ?1 = ?1", 0, &n).ok());
    return n;
  }

  // The rows of table t in a copy of the database file alone, without its WAL.
  int64_t RowsWithoutTheWal() const {
    std::string copy = root_.path() + "/copy.db";
    std::filesystem::copy_file(DbPath(), copy, std::filesystem::copy_options::overwrite_existing);
    sqlite3* raw = nullptr;
    int64_t n = -1;
    if (sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(raw, "SELECT count(*) FROM t", -1, &st, nullptr) == SQLITE_OK &&
          sqlite3_step(st) == SQLITE_ROW) {
        n = sqlite3_column_int64(st, 0);
      }
      sqlite3_finalize(st);
    }
    sqlite3_close(raw);
    std::filesystem::remove(copy);
    return n;
  }

  // Waits (without a time limit that matters: 30 s) until `done` holds for db's stats.
  template <typename Pred>
  static bool WaitFor(Database* db, Pred done) {
    for (int i = 0; i < 3000; i++) {
      if (done(db->wal_stats())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  WalCheckpointerTest() = default;
  explicit WalCheckpointerTest(const std::string& base) : root_(base) {}

  TempDataRoot root_;
};

// In memory: what the test looks at is locking across fork(), and a busy machine's slow fsyncs (a
// checkpoint holds the write lock while it syncs) would only stretch the forked children's waits
// past their alarm. (The other tests keep the disk: some need checkpoints that take a while.)
class WalCheckpointerInMemoryTest : public WalCheckpointerTest {
 protected:
  WalCheckpointerInMemoryTest() : WalCheckpointerTest(MemoryBackedBase()) {}
};

TEST_F(WalCheckpointerTest, BackgroundThreadCheckpointsAndNoCommitDoes) {
  // The bound is far away, so only the thread can let the WAL start again from the beginning.
  ScopedSettings settings(Settings(WalCheckpointMode::kBackground, 50, 1000000));
  std::unique_ptr<Database> db = Open();
  ASSERT_TRUE(db);
  for (int i = 0; i < 200; i++) Put(db.get());
  int before = db->wal_stats().last_frames;
  ASSERT_GE(before, 50);
  // The thread catches up in its own time (a checkpoint it completed early, while the puts went
  // on, is not yet enough); once it has, the next put starts the WAL again. Puts from time to
  // time until one does, for at most 30 s.
  int extra = 0;
  while (extra < 3000 && db->wal_stats().last_frames >= 50) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Put(db.get());
    extra++;
  }
  WalCheckpointStats s = db->wal_stats();
  EXPECT_LT(s.last_frames, 50) << "the WAL did not start again after the thread's checkpoints";
  EXPECT_GT(s.complete_checkpoints, 0);
  EXPECT_EQ(s.committer_checkpoints, 0);
  EXPECT_EQ(s.commits, 201 + extra);  // the CREATE TABLE and every put
  EXPECT_EQ(Rows(db.get()), 200 + extra);
}

TEST_F(WalCheckpointerTest, WalStartsAgainUnderASteadyLoad) {
  // Puts keep arriving while the thread checkpoints (as the rate engine paces them), so only its
  // short finishing checkpoint lets the WAL start again; the bound is far away.
  WalCheckpointSettings paced = Settings(WalCheckpointMode::kBackground, 400, 1000000);
  paced.restart_factor = 2;
  ScopedSettings settings(paced);
  std::unique_ptr<Database> db = Open();
  ASSERT_TRUE(db);
  int falls = 0, previous = 0;
  // (One put a millisecond: a PASSIVE checkpoint leaves a small rest when its syncs take less
  // than the 50 puts the rest allows, which a loaded disk still manages; the puts go on until the
  // WAL has started again three times, for at most a minute.)
  auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (falls < 3 && std::chrono::steady_clock::now() < give_up) {
    Put(db.get());
    int frames = db->wal_stats().last_frames;
    if (frames < previous) falls++;
    previous = frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  WalCheckpointStats s = db->wal_stats();
  EXPECT_GE(falls, 3) << "max frames " << s.max_frames;
  EXPECT_EQ(s.committer_checkpoints, 0);
  EXPECT_GT(s.background_checkpoints, 0);
}

TEST_F(WalCheckpointerTest, BoundChecksTheWalWhenNoThreadRuns) {
  ScopedSettings settings(Settings(WalCheckpointMode::kCommitterOnly, 20, 5));
  std::unique_ptr<Database> db = Open();
  ASSERT_TRUE(db);
  int falls = 0, previous = 0;
  for (int i = 0; i < 1000; i++) {
    Put(db.get());
    int frames = db->wal_stats().last_frames;
    if (frames < previous) falls++;
    previous = frames;
  }
  WalCheckpointStats s = db->wal_stats();
  EXPECT_GT(s.committer_checkpoints, 0);
  EXPECT_EQ(s.background_checkpoints, 0);
  EXPECT_GT(falls, 1) << "the WAL never started again";
  // One commit of one small row adds a few frames past the bound at most.
  EXPECT_LT(s.max_frames, 100 + 10);
  EXPECT_EQ(Rows(db.get()), 1000);
}

TEST_F(WalCheckpointerTest, SqliteAutomaticModeLeavesTheCommitToSqlite) {
  ScopedSettings settings(Settings(WalCheckpointMode::kSqliteAutomatic, 20, 5));
  std::unique_ptr<Database> db = Open();
  ASSERT_TRUE(db);
  for (int i = 0; i < 300; i++) Put(db.get());
  WalCheckpointStats s = db->wal_stats();
  EXPECT_EQ(s.commits, 0);
  EXPECT_EQ(s.background_checkpoints + s.committer_checkpoints, 0);
  EXPECT_EQ(Rows(db.get()), 300);
}

TEST_F(WalCheckpointerTest, CloseStopsTheThreadAndTheLastCloseCheckpointsTheWal) {
  ScopedSettings settings(Settings(WalCheckpointMode::kBackground, 10, 1000000));
  // Close while the thread is starting, waiting or checkpointing; every row stays.
  int64_t expected = 0;
  for (int round = 0; round < 20; round++) {
    std::unique_ptr<Database> db = Open();
    ASSERT_TRUE(db);
    for (int i = 0; i < 5 + round * 3; i++) Put(db.get());
    db.reset();
    // The WAL stays for the next open (database.cc), with nothing the database lacks: the
    // database alone holds every row.
    ASSERT_TRUE(std::filesystem::exists(DbPath() + "-wal")) << "round " << round;
    expected += 5 + round * 3;
    EXPECT_EQ(RowsWithoutTheWal(), expected) << "round " << round;
  }
  std::unique_ptr<Database> db = Open();
  ASSERT_TRUE(db);
  EXPECT_EQ(Rows(db.get()), expected);
}

TEST_F(WalCheckpointerInMemoryTest, ChildForkedWhileTheThreadCheckpointsCanUseSqlite) {
  // As the cross-process tests and applications do: fork without exec and connect in the child.
  ScopedSettings settings(Settings(WalCheckpointMode::kBackground, 10, 1000000));
  std::unique_ptr<Database> db = Open();
  ASSERT_TRUE(db);
  for (int round = 0; round < 30; round++) {
    for (int i = 0; i < 20; i++) Put(db.get());  // the thread is checkpointing now, or soon
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      alarm(20);  // a hang (SQLite's mutexes inherited locked) fails the test
      std::unique_ptr<Database> own;
      if (!Database::Open(DbPath(), false, &own).ok()) _exit(10);
      for (int i = 0; i < 20; i++) {
        if (!own->Exec("INSERT INTO t(v) VALUES(randomblob(300))").ok()) _exit(11);
      }
      own.reset();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "round " << round << ", child status " << status;
  }
  EXPECT_EQ(Rows(db.get()), 30 * 40);
}

TEST_F(WalCheckpointerTest, ForkedChildLeavesTheParentsThreadAlone) {
  std::unique_ptr<Database> db = Open();
  ASSERT_TRUE(db);
  // A connection of its own with a checkpointer whose thread runs when the child is forked.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2(DbPath().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_busy_timeout(raw, 30000);
  auto own = std::make_unique<WalCheckpointer>(
      DbPath(), Settings(WalCheckpointMode::kBackground, 10, 1000000));
  own->Attach(raw);
  auto put = [raw] {
    return sqlite3_exec(raw, "INSERT INTO t(v) VALUES(randomblob(300))", nullptr, nullptr,
                        nullptr);
  };
  for (int i = 0; i < 50; i++) ASSERT_EQ(put(), SQLITE_OK);
  auto checkpoints = [&own] { return own->stats().complete_checkpoints; };
  for (int i = 0; i < 3000 && checkpoints() == 0; i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GT(checkpoints(), 0);
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    alarm(20);    // a hang fails the test instead of stalling it
    own.reset();  // inherited from the parent: must neither join nor close anything
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  // The parent's thread still works, and stops when the parent destroys it.
  int64_t before = checkpoints();
  for (int i = 0; i < 50; i++) ASSERT_EQ(put(), SQLITE_OK);
  for (int i = 0; i < 3000 && checkpoints() == before; i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GT(checkpoints(), before);
  sqlite3_wal_hook(raw, nullptr, nullptr);
  own.reset();
  sqlite3_close(raw);
  EXPECT_EQ(Rows(db.get()), 100);
}

}  // namespace
}  // namespace kqm
