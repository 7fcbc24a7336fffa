// kqm_mqi: MQPUT+MQGET pairs per second through the MQI, beside the same SQLite statements run
// directly on the same database with the same durability settings, and the ratio of the two.
//
// Usage: kqm_mqi [pairs] [folder]   (default 20000 pairs, a temporary folder under /tmp)
// Three workloads: non-persistent pairs outside syncpoint (synchronous=NORMAL), persistent pairs
// outside syncpoint (synchronous=FULL for each put and each get), and non-persistent pairs under
// syncpoint in batches of 100 (100 puts, commit, 100 gets, commit).
// KQM_BENCH_CHECKPOINT=sqlite runs the MQI side with SQLite's automatic checkpoint in the commit
// (the former behaviour); the direct side always uses it.
#include <cmqc.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "kqm/store/message_keys.h"
#include "kqm_bench_setup.h"

namespace {

// Measures what the MQI adds to the cost of the store by timing two closures per workload: one
// goes through bench::Mqi, the other through Direct, which runs prepared statements on its own
// connection to the same database file. Both sides use the rows of BENCH.Q, so each closure must
// get as many messages as it puts and leave the queue empty for the next. Compare returns each
// side's best time and Report turns the two into rates. The queue manager has to be created before
// Direct opens, because Direct prepares its statements against those tables and looks up the
// BENCH.Q row.
constexpr int kBatch = 100;

// The machine is shared: each workload runs in `kRounds` rounds, MQI and direct alternating, and
// the best round of each counts.
constexpr int kRounds = 3;

double Once(const std::function<void()>& body) {
  auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The minimum is kept per side, so the two results may come from different rounds. 1e300 is only a
// start value that the first round replaces. Each body runs kRounds times, so 20000 pairs means
// 60000 on each side.
void Compare(const std::function<void()>& mqi, const std::function<void()>& direct, double* mqi_s,
             double* direct_s) {
  *mqi_s = *direct_s = 1e300;
  for (int r = 0; r < kRounds; r++) {
    *mqi_s = std::min(*mqi_s, Once(mqi));
    *direct_s = std::min(*direct_s, Once(direct));
  }
}

// The statements the store runs for the same work, without the MQI around them.
struct Direct {
  sqlite3* db = nullptr;
  sqlite3_stmt *read_key = nullptr, *take_key = nullptr, *insert = nullptr, *insert_held = nullptr, *find = nullptr,
               *remove = nullptr, *hold = nullptr, *make_available = nullptr, *forget = nullptr;
  // `queue` is the row id used to read and advance next_msg; `slot` fixes the range of message
  // keys that belong to the queue.
  int64_t queue = 0, slot = 0;

  void Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      fprintf(stderr, "%s: %s\n", sql, err);
      exit(1);
    }
  }
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
      fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
      exit(1);
    }
    return st;
  }
  void Open(const std::string& path) {
    sqlite3_open(path.c_str(), &db);
    // The MQI connection has the same file open, so a lock is waited for, up to 30 s, instead of
    // failing at once.
    sqlite3_busy_timeout(db, 30000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    sqlite3_stmt* st = Prepare("SELECT id, slot FROM queues WHERE name = 'BENCH.Q'");
    sqlite3_step(st);
    queue = sqlite3_column_int64(st, 0);
    slot = sqlite3_column_int64(st, 1);
    sqlite3_finalize(st);
    read_key = Prepare("SELECT next_msg FROM queues WHERE id = ?1");
    take_key = Prepare("UPDATE queues SET next_msg = next_msg + 1 WHERE id = ?1");
    insert = Prepare(
        "INSERT INTO messages(seq, persistent, own_msgid, msgid, correlid, groupid, seqno, backout,"
        " md, data) VALUES(?1, ?2, 1, ?3, ?4, ?4, 1, 0, ?5, ?6)");
    // A put under syncpoint goes to pending as state 1, where `find` cannot see it because it
    // reads only messages; Commit moves it over.
    insert_held = Prepare(
        "INSERT INTO pending(state, uow, seq, persistent, own_msgid, msgid, correlid, groupid,"
        " seqno, backout, md, data) VALUES(1, 1, ?1, ?2, 1, ?3, ?4, ?4, 1, 0, ?5, ?6)");
    // The key range keeps the search to one queue and the order by seq takes the lowest key first.
    // A NULL expires means the message does not expire.
    find = Prepare(
        "SELECT seq, persistent, backout, md, data, expires FROM messages"
        " WHERE seq BETWEEN ?1 AND ?2 AND (expires IS NULL OR expires > ?3) ORDER BY seq LIMIT 1");
    remove = Prepare("DELETE FROM messages WHERE seq = ?1");
    // State 2 marks a message got under syncpoint. make_available skips that state, so Commit just
    // deletes the row.
    hold = Prepare(
        "INSERT INTO pending(state, uow, seq, persistent, own_msgid, msgid, correlid, groupid,"
        " seqno, backout, md, data, expires) SELECT 2, 1, seq, persistent, own_msgid, msgid,"
        " correlid, groupid, seqno, backout, md, data, expires FROM messages WHERE seq = ?1");
    make_available = Prepare(
        "INSERT INTO messages(seq, persistent, own_msgid, msgid, correlid, groupid, seqno, backout,"
        " md, data, expires) SELECT seq, persistent, own_msgid, msgid, correlid, groupid, seqno,"
        " backout, md, data, expires FROM pending WHERE uow = 1 AND state IN (1, 3)");
    forget = Prepare("DELETE FROM pending WHERE uow = 1");
  }
  // The reset lets the statement be bound and run again; SQLite refuses new bindings on one that
  // is still active.
  static void Run(sqlite3_stmt* st) {
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  void Put(const std::string& data, bool persistent, bool syncpoint) {
    static MQMD md = {MQMD_DEFAULT};
    // Taking the write lock before next_msg is read keeps another connection from using the same
    // number before take_key advances it.
    Exec("BEGIN IMMEDIATE");
    sqlite3_bind_int64(read_key, 1, queue);
    sqlite3_step(read_key);
    int64_t key = kqm::MessageKey(slot, 0, sqlite3_column_int64(read_key, 0));
    sqlite3_reset(read_key);
    sqlite3_bind_int64(take_key, 1, queue);
    Run(take_key);
    MQBYTE24 id;
    kqm::OwnMessageId(kqm::MessageIdNonce{}, key, id);
    sqlite3_stmt* st = syncpoint ? insert_held : insert;
    sqlite3_bind_int64(st, 1, key);
    sqlite3_bind_int(st, 2, persistent);
    sqlite3_bind_blob(st, 3, id, 24, SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 4, MQCI_NONE, 24, SQLITE_STATIC);
    sqlite3_bind_blob(st, 5, &md, sizeof md, SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 6, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
    Run(st);
    Exec("COMMIT");
  }
  void Get(char* buffer, bool syncpoint) {
    Exec("BEGIN IMMEDIATE");
    sqlite3_bind_int64(find, 1, kqm::FirstKeyOf(slot));
    sqlite3_bind_int64(find, 2, kqm::LastKeyOf(slot));
    sqlite3_bind_int64(find, 3, time(nullptr) * 1000);
    if (sqlite3_step(find) != SQLITE_ROW) {
      fprintf(stderr, "direct get found nothing\n");
      exit(1);
    }
    int64_t seq = sqlite3_column_int64(find, 0);
    // The copy must come before the reset, which ends the life of the column pointer. The caller's
    // buffer has to hold the whole message.
    memcpy(buffer, sqlite3_column_blob(find, 4), static_cast<size_t>(sqlite3_column_bytes(find, 4)));
    sqlite3_reset(find);
    // `hold` copies the row out of messages, so it must run before `remove` deletes it.
    if (syncpoint) {
      sqlite3_bind_int64(hold, 1, seq);
      Run(hold);
    }
    sqlite3_bind_int64(remove, 1, seq);
    Run(remove);
    Exec("COMMIT");
  }
  // Rows are copied before `forget` clears the unit of work, both in one transaction. After 100
  // puts this moves 100 rows; after 100 gets it moves none and drops the 100 held copies.
  void Commit() {
    Exec("BEGIN IMMEDIATE");
    Run(make_available);
    Run(forget);
    Exec("COMMIT");
  }
};

// With 20000 pairs in 4 s and 2 s the rates are 5000 and 10000, a ratio of 50%.
void Report(const char* what, int pairs, double mqi_s, double direct_s) {
  double mqi = pairs / mqi_s, direct = pairs / direct_s;
  printf("%-34s MQI %9.0f pairs/s   direct SQLite %9.0f pairs/s   ratio %5.1f%%\n", what, mqi,
         direct, 100.0 * mqi / direct);
}

}  // namespace

int main(int argc, char** argv) {
  int pairs = argc > 1 ? atoi(argv[1]) : 20000;
  // Rounds down to whole batches with at least one: 250 becomes 200, and 30 or text that is no
  // number becomes 100.
  if (pairs < kBatch) pairs = kBatch;
  pairs -= pairs % kBatch;
  std::string folder = argc > 2 ? argv[2] : "";
  const char* mode = bench::ApplyCheckpointModeFromEnvironment();
  if (!bench::CreateBenchQueueManager(&folder)) return 1;
  printf("kqm_mqi: %d pairs of 256-byte messages per workload, data root %s, %s\n", pairs,
         folder.c_str(), mode);
  std::string data(256, 'x');
  char buffer[4096];
  bench::Mqi mqi;
  mqi.Open("BENCH");
  Direct direct;
  direct.Open(kqm::QueueManagerDbPath("BENCH"));

  double m = 0, d = 0;
  Compare([&] {
    for (int i = 0; i < pairs; i++) {
      mqi.Put(data, MQPER_NOT_PERSISTENT, MQPMO_NO_SYNCPOINT);
      mqi.Get(buffer, sizeof buffer, MQGMO_NO_SYNCPOINT);
    }
  }, [&] {
    for (int i = 0; i < pairs; i++) {
      direct.Put(data, false, false);
      direct.Get(buffer, false);
    }
  }, &m, &d);
  Report("non-persistent, no syncpoint", pairs, m, d);

  // A tenth of the pairs, but no fewer than 100: 20000 gives 2000 and 500 gives 100.
  int persistent_pairs = std::max(kBatch, pairs / 10);
  direct.Exec("PRAGMA synchronous=FULL");
  Compare([&] {
    for (int i = 0; i < persistent_pairs; i++) {
      mqi.Put(data, MQPER_PERSISTENT, MQPMO_NO_SYNCPOINT);
      mqi.Get(buffer, sizeof buffer, MQGMO_NO_SYNCPOINT);
    }
  }, [&] {
    for (int i = 0; i < persistent_pairs; i++) {
      direct.Put(data, true, false);
      direct.Get(buffer, false);
    }
  }, &m, &d);
  direct.Exec("PRAGMA synchronous=NORMAL");
  Report("persistent, no syncpoint (FULL)", persistent_pairs, m, d);

  Compare([&] {
    for (int b = 0; b < pairs / kBatch; b++) {
      for (int i = 0; i < kBatch; i++) mqi.Put(data, MQPER_NOT_PERSISTENT, MQPMO_SYNCPOINT);
      // The gets that follow depend on this commit, which makes the batch's puts available.
      mqi.Commit();
      for (int i = 0; i < kBatch; i++) mqi.Get(buffer, sizeof buffer, MQGMO_SYNCPOINT);
      mqi.Commit();
    }
  }, [&] {
    for (int b = 0; b < pairs / kBatch; b++) {
      for (int i = 0; i < kBatch; i++) direct.Put(data, false, true);
      direct.Commit();
      for (int i = 0; i < kBatch; i++) direct.Get(buffer, true);
      direct.Commit();
    }
  }, &m, &d);
  Report("syncpoint, batches of 100", pairs, m, d);
  // Only a folder made by this run is removed; one named on the command line is kept. The error
  // code form keeps a failed removal from throwing.
  if (argc <= 2) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  return 0;
}
