// kqm_contention: N = 1, 2, 4, 8 processes doing MQPUT+MQGET pairs on one queue manager, each on
// a queue of its own and all on one shared queue, non-persistent and persistent; prints the total
// pairs/s, each process's share of the mean, and the p50/p99/max latency of one pair, against the
// targets. Then one process: WAL frames per non-persistent pair, and its rate beside the plain
// SQLite floor (one insert and one delete of the same row in a table with one index, the same
// durability) measured in the same run.
//
// Usage: kqm_contention [seconds per run (default 2)] [folder]
// Targets: every share >= 0.5 of the mean; max pair latency at N = 8 < 100 ms non-persistent and
// < 1 s persistent; non-persistent pairs/s at N = 4 on separate queues >= 2x N = 1; <= 4 WAL
// frames per non-persistent pair; >= 70% of the floor.
#include <cmqc.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kqm/mqi/connection.h"
#include "kqm/store/database.h"
#include "kqm_bench_setup.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Result {
  int64_t pairs = 0;
  double p50_us = 0, p99_us = 0, max_us = 0;
};

// One process's run: pairs on `queue` until `seconds` have passed.
Result RunPairs(const std::string& queue, MQLONG persistence, double seconds) {
  MQLONG cc, rc;
  MQHCONN hconn;
  MQCHAR48 qm = {};
  memcpy(qm, "BENCH", 5);
  MQCONN(qm, &hconn, &cc, &rc);
  bench::Check(cc, rc, "MQCONN");
  MQOD od = {MQOD_DEFAULT};
  memcpy(od.ObjectName, queue.data(), queue.size());
  MQHOBJ out, in;
  MQOPEN(hconn, &od, MQOO_OUTPUT, &out, &cc, &rc);
  bench::Check(cc, rc, "MQOPEN");
  MQOPEN(hconn, &od, MQOO_INPUT_SHARED, &in, &cc, &rc);
  bench::Check(cc, rc, "MQOPEN");
  std::string data(100, 'x');
  char buffer[1024];
  std::vector<double> latencies;
  auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    auto start = Clock::now();
    MQMD md = {MQMD_DEFAULT};
    md.Persistence = persistence;
    MQPMO pmo = {MQPMO_DEFAULT};
    pmo.Options = MQPMO_NO_SYNCPOINT;
    MQPUT(hconn, out, &md, &pmo, static_cast<MQLONG>(data.size()), data.data(), &cc, &rc);
    bench::Check(cc, rc, "MQPUT");
    MQMD gmd = {MQMD_DEFAULT};
    MQGMO gmo = {MQGMO_DEFAULT};
    // This process's own put precedes its get, so a message is there (or on its way).
    gmo.Options = MQGMO_NO_SYNCPOINT | MQGMO_WAIT;
    gmo.WaitInterval = 30000;
    MQLONG length;
    MQGET(hconn, in, &gmd, &gmo, sizeof buffer, buffer, &length, &cc, &rc);
    bench::Check(cc, rc, "MQGET");
    latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  MQDISC(&hconn, &cc, &rc);
  Result r;
  r.pairs = static_cast<int64_t>(latencies.size());
  if (!latencies.empty()) {
    std::sort(latencies.begin(), latencies.end());
    r.p50_us = latencies[latencies.size() / 2];
    r.p99_us = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    r.max_us = latencies.back();
  }
  return r;
}

// N processes started together; their results.
std::vector<Result> RunProcesses(int n, bool shared, MQLONG persistence, double seconds) {
  int start_pipe[2], result_pipe[2];
  if (pipe(start_pipe) != 0 || pipe(result_pipe) != 0) exit(1);
  std::vector<pid_t> children;
  fflush(nullptr);
  for (int i = 0; i < n; i++) {
    pid_t pid = fork();
    if (pid == 0) {
      char go;
      if (read(start_pipe[0], &go, 1) != 1) _exit(1);
      Result r = RunPairs(shared ? "BENCH.Q" : "BENCH.Q" + std::to_string(i), persistence, seconds);
      _exit(write(result_pipe[1], &r, sizeof r) == sizeof r ? 0 : 1);
    }
    children.push_back(pid);
  }
  std::string go(static_cast<size_t>(n), 'g');
  if (write(start_pipe[1], go.data(), go.size()) != static_cast<ssize_t>(go.size())) exit(1);
  std::vector<Result> results;
  for (int i = 0; i < n; i++) {
    Result r;
    if (read(result_pipe[0], &r, sizeof r) == sizeof r) results.push_back(r);
  }
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
  for (int fd : {start_pipe[0], start_pipe[1], result_pipe[0], result_pipe[1]}) close(fd);
  return results;
}

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

// The plain SQLite floor: one insert and one delete of the same row, each its own transaction.
double FloorPairsPerSecond(const std::string& path, int pairs) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               " CREATE TABLE t(id INTEGER PRIMARY KEY, k INTEGER NOT NULL, v BLOB NOT NULL);"
               " CREATE INDEX t_k ON t(k);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt *ins, *del, *begin, *commit;
  sqlite3_prepare_v2(db, "INSERT INTO t(k, v) VALUES(?1, ?2)", -1, &ins, nullptr);
  sqlite3_prepare_v2(db, "DELETE FROM t WHERE id = ?1", -1, &del, nullptr);
  sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
  sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
  std::string data(100 + sizeof(MQMD), 'x');
  auto run = [](sqlite3_stmt* st) {
    sqlite3_step(st);
    sqlite3_reset(st);
  };
  auto start = Clock::now();
  for (int i = 0; i < pairs; i++) {
    run(begin);
    sqlite3_bind_int(ins, 1, i);
    sqlite3_bind_blob(ins, 2, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
    run(ins);
    int64_t id = sqlite3_last_insert_rowid(db);
    run(commit);
    run(begin);
    sqlite3_bind_int64(del, 1, id);
    run(del);
    run(commit);
  }
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (sqlite3_stmt* st : {ins, del, begin, commit}) sqlite3_finalize(st);
  sqlite3_close(db);
  return pairs / seconds;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? atof(argv[1]) : 2.0;
  std::string folder = argc > 2 ? argv[2] : "";
  if (!bench::CreateBenchQueueManager(&folder)) return 1;
  for (int i = 0; i < 8; i++) {
    if (!bench::DefineBenchQueue("BENCH.Q" + std::to_string(i))) return 1;
  }
  printf("kqm_contention: %.1f s per run, 100-byte messages, data root %s\n", seconds,
         folder.c_str());
  printf("%-9s %-15s %2s %10s %9s %9s %9s %10s  %s\n", "queues", "persistence", "N", "pairs/s",
         "min share", "p50 ms", "p99 ms", "max ms", "shares of the mean");
  double separate_np[9] = {};
  for (bool shared : {false, true}) {
    for (MQLONG persistence : {MQPER_NOT_PERSISTENT, MQPER_PERSISTENT}) {
      for (int n : {1, 2, 4, 8}) {
        std::vector<Result> results = RunProcesses(n, shared, persistence, seconds);
        if (results.size() != static_cast<size_t>(n)) {
          fprintf(stderr, "a process failed\n");
          return 1;
        }
        int64_t total = 0;
        double p99 = 0, max = 0;
        std::vector<double> p50s;
        for (const Result& r : results) {
          total += r.pairs;
          p99 = std::max(p99, r.p99_us);
          max = std::max(max, r.max_us);
          p50s.push_back(r.p50_us);
        }
        std::sort(p50s.begin(), p50s.end());
        double mean = static_cast<double>(total) / n;
        double min_share = 1e9;
        std::string shares;
        for (const Result& r : results) {
          double share = mean > 0 ? r.pairs / mean : 0;
          min_share = std::min(min_share, share);
          char buf[16];
          snprintf(buf, sizeof buf, " %.2f", share);
          shares += buf;
        }
        double rate = total / seconds;
        if (!shared && persistence == MQPER_NOT_PERSISTENT) separate_np[n] = rate;
        printf("%-9s %-15s %2d %10.0f %9.2f %9.2f %9.2f %10.2f %s\n", shared ? "shared" : "separate",
               persistence == MQPER_PERSISTENT ? "persistent" : "non-persistent", n, rate, min_share,
               p50s[p50s.size() / 2] / 1000, p99 / 1000, max / 1000, shares.c_str());
        if (min_share < 0.5) printf("  share target (>= 0.50 of the mean): MISSED\n");
        if (n == 8) {
          double limit_ms = persistence == MQPER_PERSISTENT ? 1000 : 100;
          printf("  max pair latency at N = 8 < %.0f ms: %s (%.1f ms)\n", limit_ms,
                 Verdict(max / 1000 < limit_ms), max / 1000);
        }
      }
    }
  }
  double scale = separate_np[1] > 0 ? separate_np[4] / separate_np[1] : 0;
  printf("separate queues, non-persistent, N = 4 vs N = 1: %.2fx (target >= 2x): %s\n", scale,
         Verdict(scale >= 2));

  // One process: WAL frames per pair (no checkpoint during the run) and the floor.
  kqm::WalCheckpointSettings settings;
  settings.mode = kqm::WalCheckpointMode::kCommitterOnly;
  settings.threshold_frames = 1 << 24;
  kqm::SetWalCheckpointSettings(settings);
  bench::Mqi mqi;
  mqi.Open("BENCH");
  kqm::Database* db = kqm::FindConnection(mqi.hconn)->store->db();
  sqlite3_wal_checkpoint_v2(db->raw(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  const int pairs = 5000;
  std::string data(100, 'x');
  char buffer[1024];
  mqi.Put(data, MQPER_NOT_PERSISTENT, MQPMO_NO_SYNCPOINT);  // the WAL starts again here
  mqi.Get(buffer, sizeof buffer, MQGMO_NO_SYNCPOINT);
  int before = db->wal_stats().last_frames;
  auto start = Clock::now();
  for (int i = 0; i < pairs; i++) {
    mqi.Put(data, MQPER_NOT_PERSISTENT, MQPMO_NO_SYNCPOINT);
    mqi.Get(buffer, sizeof buffer, MQGMO_NO_SYNCPOINT);
  }
  double mqi_rate = pairs / std::chrono::duration<double>(Clock::now() - start).count();
  double frames = static_cast<double>(db->wal_stats().last_frames - before) / pairs;
  mqi.Close();
  double floor = FloorPairsPerSecond(folder + "/floor.db", pairs);
  printf("one process, non-persistent: %.1f WAL frames per pair (target <= 4): %s\n", frames,
         Verdict(frames <= 4));
  printf("one process, non-persistent: %.0f pairs/s, plain SQLite floor %.0f pairs/s, %.0f%%"
         " (target >= 70%%): %s\n",
         mqi_rate, floor, 100 * mqi_rate / floor, Verdict(mqi_rate >= 0.7 * floor));
  if (argc <= 2) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  return 0;
}
