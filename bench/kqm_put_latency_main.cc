// kqm_put_latency: how long single non-persistent MQPUTs outside syncpoint take (median, p99,
// p99.9, max), with SQLite's automatic checkpoint inside the commit (the former behaviour) and
// with the background checkpoint thread, paced as the message-rate engine paces them and unpaced.
//
// Usage: kqm_put_latency [puts] [rate] [folder]
//   puts: per run (default 20000); rate: puts per second of the paced workload (default 5000);
//   folder: the data root (default a temporary folder under /tmp, removed afterwards).
// For the paced workload it also prints the share of slots lost: slots that passed while a put
// was still running, which the rate engine does not make up. The machine is shared: each mode runs `kRounds` times, the modes alternating, and the
// distribution is over all the puts of a mode. After each run the queue is drained (not timed).
#include <cmqc.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "kqm_bench_setup.h"

namespace {

constexpr int kRounds = 2;

using Clock = std::chrono::steady_clock;

struct Mode {
  const char* name;
  kqm::WalCheckpointMode mode;
  std::vector<double> micros;  // one latency per put, over every round
  int64_t slots = 0;           // paced slots offered
  int64_t lost = 0;            // paced slots that passed while a put was still running
};

// One run: `puts` puts on a new connection (so that the mode applies), paced at `rate` per
// second (0: back to back), then the queue drained.
void Run(Mode* m, int puts, int rate) {
  kqm::WalCheckpointSettings settings;
  settings.mode = m->mode;
  kqm::SetWalCheckpointSettings(settings);
  bench::Mqi mqi;
  mqi.Open("BENCH");
  std::string data(256, 'x');
  auto period = rate > 0 ? std::chrono::nanoseconds(1000000000LL / rate) : Clock::duration(0);
  Clock::time_point slot = Clock::now();
  for (int i = 0; i < puts; i++) {
    if (rate > 0) {
      // Like the rate engine: a slot that passed during a slow put is not made up.
      Clock::time_point now = Clock::now();
      while (slot + period < now) {
        slot += period;
        m->lost++;
      }
      std::this_thread::sleep_until(slot);
      slot += period;
      m->slots++;
    }
    Clock::time_point start = Clock::now();
    mqi.Put(data, MQPER_NOT_PERSISTENT, MQPMO_NO_SYNCPOINT);
    auto took = Clock::now() - start;
    m->micros.push_back(std::chrono::duration<double, std::micro>(took).count());
  }
  char buffer[4096];
  for (int i = 0; i < puts; i++) mqi.Get(buffer, sizeof buffer, MQGMO_NO_SYNCPOINT);
  mqi.Close();
}

double Percentile(const std::vector<double>& sorted, double p) {
  size_t index = static_cast<size_t>(p / 100.0 * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(index, sorted.size() - 1)];
}

void Report(const char* workload, Mode* m, int rate) {
  std::vector<double>& v = m->micros;
  std::sort(v.begin(), v.end());
  printf("%-18s %-44s median %7.1f us  p99 %8.1f us  p99.9 %8.1f us  max %8.1f us", workload,
         m->name, Percentile(v, 50), Percentile(v, 99), Percentile(v, 99.9), v.back());
  if (rate > 0) {
    printf("  slots lost %5.2f%%", 100.0 * static_cast<double>(m->lost) /
                                       static_cast<double>(m->slots + m->lost));
  }
  printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  int puts = argc > 1 ? atoi(argv[1]) : 20000;
  int rate = argc > 2 ? atoi(argv[2]) : 5000;
  if (puts < 1) puts = 1;
  if (rate < 0) rate = 0;
  std::string folder = argc > 3 ? argv[3] : "";
  if (!bench::CreateBenchQueueManager(&folder)) return 1;
  printf("kqm_put_latency: %d non-persistent 256-byte puts per run, %d runs per mode, data root %s\n",
         puts, kRounds, folder.c_str());
  for (int paced : {rate, 0}) {
    Mode modes[] = {
        {"SQLite's automatic checkpoint (former)", kqm::WalCheckpointMode::kSqliteAutomatic, {}},
        {"background checkpoint thread", kqm::WalCheckpointMode::kBackground, {}},
    };
    for (int r = 0; r < kRounds; r++) {
      for (Mode& m : modes) Run(&m, puts, paced);
    }
    std::string workload = paced > 0 ? "paced " + std::to_string(paced) + "/s" : "back to back";
    for (Mode& m : modes) Report(workload.c_str(), &m, paced);
    if (rate == 0) break;
  }
  if (argc <= 3) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  return 0;
}
