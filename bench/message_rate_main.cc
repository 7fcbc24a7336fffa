// message_rate: how closely PutMsg's MessageRate holds its target rate, measured end to end.
//
// For each case a script puts messages in a For loop, each PutMsg with
// <MessageRate From="R" To="R" Mode="M"/> and <IntervalInMsgId Name="Put"/>, to RATE.Q of queue
// manager RATEBENCH.QM in a temporary data root (KQM_DATA). The real KorvaneS runs the script with its
// log on. Afterwards the messages are read back through the MQI: the counter in each MsgId stamp
// (CLOCK_MONOTONIC nanoseconds, read just before the put) is the put time. The log's
// "I129 Message rate target=T actual=A." lines give the engine's own count of every completed second.
//
// The loop puts R x seconds + 1 messages: the last one opens a new second, which makes the engine log
// the I129 line of the second before it. The first M messages, M being the sum of the I129 actuals, are
// the ones of the completed seconds; message M+1 is the first of the next second, so the span of the
// completed seconds is stamp(M+1) - stamp(1) and the achieved mean rate is M over that span.
//
// Printed per case: the target, the mean rate and its deviation, the worst second of the I129 lines
// and the share of seconds that fell short, the mean, standard deviation, 99th percentile and maximum of
// the gaps between puts in microseconds beside the ideal gap 1/R, and a verdict: PACED up to 1,000/s
// every second within 1% of the target, PACED above 1,000/s the mean rate within 2%, RANDOM the mean
// rate within 5%. Stalls are the gaps 5 ms or more beyond the longest gap the mode means to make:
// the engine skips the slots that pass during one, so their time is the messages a second loses.
// Three reference cases put without a MessageRate: "put-cost" with the log on (the ceiling of any
// rate), "put-cost-quiet" with the log NONE, and "put-cost-mqi" with MQPUT in this program's own loop
// (the queue manager's share). Exits 0 when every case ran, 1 when one could not run, 2 on bad
// options; a missed target is reported, not turned into an exit status.
//
// Usage: message_rate [--seconds N] [--case NAME]... [--korvanes PATH] [--dir DIR] [--keep] [--list]
#include <cmqc.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "harness/core/clock.h"
#include "harness/msg/interval_stamp.h"
#include "kqm/admin/admin.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kQMgr = "RATEBENCH.QM";  // 12 characters: the stamp carries all of them
constexpr const char* kQueue = "RATE.Q";
constexpr int kPutCostPerSecond = 2000;  // messages per requested second of the put-cost case

enum class Goal { kEverySecond, kMeanRate, kNone };

struct Case {
  const char* name;
  const char* mode;  // nullptr: no MessageRate
  int rate;
  Goal goal;
  double tolerance;    // as a fraction of the target
  bool log = true;     // false: TestLog NONE (only for a case without a MessageRate: no I129 lines)
  bool plain = false;  // true: MQPUT in a plain loop of this program, no KorvaneS
};

constexpr Case kCases[] = {
    {"paced-10", "PACED", 10, Goal::kEverySecond, 0.01},
    {"paced-100", "PACED", 100, Goal::kEverySecond, 0.01},
    {"paced-1000", "PACED", 1000, Goal::kEverySecond, 0.01},
    {"paced-5000", "PACED", 5000, Goal::kMeanRate, 0.02},
    {"random-100", "RANDOM", 100, Goal::kMeanRate, 0.05},
    {"random-1000", "RANDOM", 1000, Goal::kMeanRate, 0.05},
    {"put-cost", nullptr, 0, Goal::kNone, 0},
    {"put-cost-quiet", nullptr, 0, Goal::kNone, 0, false},
    {"put-cost-mqi", nullptr, 0, Goal::kNone, 0, false, true},
};

struct Options {
  int seconds = 5;
  std::vector<const Case*> cases;
  std::string korvanes;
  fs::path parent = fs::temp_directory_path();  // where the temporary folder goes
  bool keep = false;
};

struct Second {
  int target = 0;
  int actual = 0;
};

struct RunResult {
  bool stopped = false;  // stopped by the watchdog
  int exit_status = -1;
  std::vector<Second> seconds;   // the I129 lines in order
  std::vector<int> wait_sleeps;  // the counts of the I130 lines
  std::vector<std::int64_t> stamps;
  int unstamped = 0;  // messages read back without a stamp of this queue manager
  std::string error;
};

struct GapStats {
  std::size_t count = 0;
  double mean = 0, sd = 0, p99 = 0, max = 0;  // microseconds
};

// Stalls: gaps at least kStallMicros longer than the longest gap the mode means to make.
struct Stalls {
  std::size_t count = 0;
  std::size_t of = 0;  // gaps looked at
  double lost = 0;     // their time beyond the ideal gap, microseconds
};

constexpr double kStallMicros = 5000;

// --- running KorvaneS ------------------------------------------------------------------------------

std::string DefaultKorvanes() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "KorvaneS";
  return (self.parent_path().parent_path() / "src" / "harness" / "KorvaneS").string();
}

// A path as XML text (the folder may be given with --dir).
std::string XmlText(const std::string& text) {
  std::string out;
  for (char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

std::string Script(const Case& c, int messages, const fs::path& dir) {
  const std::string log = c.log ? XmlText((dir / "rate.log").string()) : "NONE";
  const std::string report = XmlText((dir / "rate.rpt").string());
  std::string rate;
  if (c.mode != nullptr) {
    const std::string r = std::to_string(c.rate);
    rate = "<MessageRate From=\"" + r + "\" To=\"" + r + "\" Mode=\"" + c.mode + "\"/>";
  }
  std::string text = "<?xml version=\"1.0\"?>\n<Korvane>\n  <Control>\n";
  text += "    <TestLog><File>" + log + "</File></TestLog>\n";
  text += "    <TestReport><File>" + report + "</File></TestReport>\n";
  text += "    <Connection Name=\"Rate\"><QMgr>" + std::string(kQMgr) + "</QMgr></Connection>\n";
  text += "  </Control>\n  <Test Name=\"Rate\">\n";
  text += "    <Str Name=\"Msg\">A message of the rate benchmark</Str>\n";
  text += "    <For Name=\"i\" From=\"1\" To=\"" + std::to_string(messages) + "\" Incr=\"1\">\n";
  text += "      <PutMsg DataVar=\"Msg\" Connection=\"Rate\"><Q>" + std::string(kQueue) + "</Q>" + rate +
          "<IntervalInMsgId Name=\"Put\"/></PutMsg>\n";
  text += "    </For>\n  </Test>\n</Korvane>\n";
  return text;
}

// Runs KorvaneS on the script in `dir`; stops it (SIGTERM, then SIGKILL) after `limit_s` seconds.
void RunKorvanes(const std::string& program, const fs::path& dir, int limit_s, RunResult* out) {
  const std::string script = (dir / "rate.xml").string();
  const std::string console = (dir / "console.txt").string();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    out->error = std::string("fork failed: ") + std::strerror(errno);
    return;
  }
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    if (!std::freopen(console.c_str(), "w", stdout) || !std::freopen(console.c_str(), "a", stderr))
      _exit(127);
    execl(program.c_str(), "KorvaneS", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  korvane::Clock& clock = korvane::SystemClock();
  const std::int64_t deadline =
      clock.Counter() + static_cast<std::int64_t>(limit_s) * korvane::kCounterFrequency;
  int status = 0;
  int signals = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) {
      out->error = std::string("waitpid failed: ") + std::strerror(errno);
      return;
    }
    if (clock.Counter() > deadline) {
      out->stopped = true;
      kill(pid, signals++ == 0 ? SIGTERM : SIGKILL);
      clock.SleepMillis(200);
      continue;
    }
    clock.SleepMillis(50);
  }
  out->exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (out->exit_status == 127 && !out->stopped) out->error = "could not start " + program;
}

void ReadLog(const fs::path& log, RunResult* out) {
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    Second s;
    int sleeps = 0;
    std::size_t at = line.find("I129 Message rate target=");
    if (at != std::string::npos &&
        std::sscanf(line.c_str() + at, "I129 Message rate target=%d actual=%d.", &s.target, &s.actual) == 2) {
      out->seconds.push_back(s);
    }
    at = line.find("I130 Message rate executed ");
    if (at != std::string::npos &&
        std::sscanf(line.c_str() + at, "I130 Message rate executed %d", &sleeps) == 1) {
      out->wait_sleeps.push_back(sleeps);
    }
  }
}

// --- the queue ---------------------------------------------------------------------------------------

bool SetUpQueueManager(std::string* error) {
  const kqm::Status created = kqm::admin::CreateQueueManager(kQMgr, 1208, false);
  if (!created.ok()) {
    *error = "cannot create queue manager " + std::string(kQMgr);
    return false;
  }
  std::vector<kqm::admin::MqscResult> results;
  const std::string define = "DEFINE QLOCAL(" + std::string(kQueue) + ") MAXDEPTH(999999999) REPLACE";
  const kqm::Status ran = kqm::admin::RunMqsc(kQMgr, define, &results);
  if (!ran.ok() || results.size() != 1 || !kqm::mqsc::AllOk(results[0].responses)) {
    *error = "cannot define " + std::string(kQueue);
    return false;
  }
  return true;
}

// A connection to the benchmark's queue manager with RATE.Q open.
class QueueHandle {
 public:
  QueueHandle(MQLONG options, std::string* error) {
    MQCHAR48 name = {};
    std::memcpy(name, kQMgr, std::strlen(kQMgr));
    MQLONG cc = 0, rc = 0;
    MQCONN(name, &hconn_, &cc, &rc);
    if (cc == MQCC_FAILED) {
      *error = "MQCONN failed with reason " + std::to_string(rc);
      return;
    }
    MQOD od = {MQOD_DEFAULT};
    std::memcpy(od.ObjectName, kQueue, std::strlen(kQueue));
    MQOPEN(hconn_, &od, options, &hobj_, &cc, &rc);
    if (cc == MQCC_FAILED) *error = "MQOPEN failed with reason " + std::to_string(rc);
  }
  ~QueueHandle() {
    MQLONG cc = 0, rc = 0;
    if (hobj_ != MQHO_UNUSABLE_HOBJ) MQCLOSE(hconn_, &hobj_, MQCO_NONE, &cc, &rc);
    if (hconn_ != MQHC_UNUSABLE_HCONN) MQDISC(&hconn_, &cc, &rc);
  }
  QueueHandle(const QueueHandle&) = delete;
  QueueHandle& operator=(const QueueHandle&) = delete;

  bool open() const { return hobj_ != MQHO_UNUSABLE_HOBJ; }
  MQHCONN hconn() const { return hconn_; }
  MQHOBJ hobj() const { return hobj_; }

 private:
  MQHCONN hconn_ = MQHC_UNUSABLE_HCONN;
  MQHOBJ hobj_ = MQHO_UNUSABLE_HOBJ;
};

// Puts `count` messages with the PMO options PutMsg uses, keeping the counter read before each put.
bool PlainPuts(int count, std::vector<std::int64_t>* stamps, std::string* error) {
  QueueHandle q(MQOO_OUTPUT + MQOO_FAIL_IF_QUIESCING, error);
  if (!q.open()) return false;
  korvane::Clock& clock = korvane::SystemClock();
  char data[] = "A message of the rate benchmark";
  for (int i = 0; i < count; ++i) {
    MQMD md = {MQMD_DEFAULT};
    MQPMO pmo = {MQPMO_DEFAULT};
    pmo.Options = MQPMO_NO_SYNCPOINT + MQPMO_FAIL_IF_QUIESCING;
    MQLONG cc = 0, rc = 0;
    stamps->push_back(clock.Counter());
    MQPUT(q.hconn(), q.hobj(), &md, &pmo, static_cast<MQLONG>(sizeof data - 1), data, &cc, &rc);
    if (cc == MQCC_FAILED) {
      *error = "MQPUT failed with reason " + std::to_string(rc);
      return false;
    }
  }
  return true;
}

// Gets every message from the queue, keeping the counters of their stamps in order.
bool DrainQueue(std::vector<std::int64_t>* stamps, int* unstamped, std::string* error) {
  QueueHandle q(MQOO_INPUT_EXCLUSIVE, error);
  if (!q.open()) return false;
  MQLONG cc = 0, rc = 0;
  bool ok = true;
  char buffer[256];
  while (ok) {
    MQMD md = {MQMD_DEFAULT};
    MQGMO gmo = {MQGMO_DEFAULT};
    gmo.Options = MQGMO_NO_SYNCPOINT + MQGMO_ACCEPT_TRUNCATED_MSG;
    MQLONG length = 0;
    MQGET(q.hconn(), q.hobj(), &md, &gmo, sizeof buffer, buffer, &length, &cc, &rc);
    if (rc == MQRC_NO_MSG_AVAILABLE) break;
    if (cc == MQCC_FAILED) {
      *error = "MQGET failed with reason " + std::to_string(rc);
      ok = false;
      break;
    }
    const std::optional<std::int64_t> counter = korvane::ReadIntervalStamp(md.MsgId);
    if (counter && std::memcmp(md.MsgId + 4, kQMgr, 12) == 0) {
      stamps->push_back(*counter);
    } else {
      ++*unstamped;
    }
  }
  return ok;
}

// --- figures -----------------------------------------------------------------------------------------

// Statistics of gaps in microseconds.
GapStats Stats(std::vector<double> gaps) {
  GapStats g;
  g.count = gaps.size();
  if (gaps.empty()) return g;
  double sum = 0;
  for (double x : gaps) sum += x;
  g.mean = sum / static_cast<double>(gaps.size());
  double squares = 0;
  for (double x : gaps) squares += (x - g.mean) * (x - g.mean);
  g.sd = std::sqrt(squares / static_cast<double>(gaps.size()));
  std::sort(gaps.begin(), gaps.end());
  g.p99 = gaps[std::min(gaps.size() - 1, static_cast<std::size_t>(0.99 * static_cast<double>(gaps.size())))];
  g.max = gaps.back();
  return g;
}

Stalls FindStalls(const std::vector<double>& gaps, double longest, double ideal) {
  Stalls s;
  s.of = gaps.size();
  for (double x : gaps) {
    if (x >= longest + kStallMicros) {
      ++s.count;
      s.lost += x - ideal;
    }
  }
  return s;
}

// The gap after stamp i in microseconds.
double GapAfter(const std::vector<std::int64_t>& stamps, std::size_t i) {
  return static_cast<double>(stamps[i + 1] - stamps[i]) / 1e3;
}

// One line of gap statistics; with an ideal gap, the mean's deviation from it.
void PrintGaps(const char* what, const GapStats& g, double ideal = 0) {
  std::printf("  %s: mean %.1f us", what, g.mean);
  if (ideal > 0) std::printf(" (%+.2f%% of the ideal %.1f)", 100 * (g.mean - ideal) / ideal, ideal);
  std::printf(", sd %.1f, p99 %.1f, max %.1f (%zu gaps)\n", g.sd, g.p99, g.max, g.count);
}

// With an ideal gap, the stalls also in messages: how many could have gone in the time they lost.
void PrintStalls(const Stalls& s, double longest, double ideal = 0) {
  std::printf("  stalls (gaps %.0f ms or more beyond %.1f us): %zu of %zu, %.1f ms lost", kStallMicros / 1000,
              longest, s.count, s.of, s.lost / 1000);
  if (ideal > 0) std::printf(" (%.0f ideal gaps)", s.lost / ideal);
  std::printf("\n");
}

// The longest gap a mode means to make between two puts of a second: the paced gap, or the random
// gap's largest fraction of it.
double LongestGap(const Case& c, double ideal) {
  if (std::strcmp(c.mode, "RANDOM") != 0) return ideal;
  return ideal * (c.rate <= 10 ? 1.0 : c.rate <= 20 ? 1.4 : 1.8);
}

double Deviation(double value, double target) { return target > 0 ? (value - target) / target : 0; }

// Prints the figures and the verdict of one case; returns false when the target was missed.
bool Report(const Case& c, const RunResult& r) {
  if (c.mode) {
    std::printf("\n%s: %s at %d/s", c.name, c.mode, c.rate);
  } else if (c.plain) {
    std::printf("\n%s: MQPUT in a plain loop of this program", c.name);
  } else {
    std::printf("\n%s: no MessageRate, log %s", c.name, c.log ? "on" : "NONE");
  }
  std::printf(", %zu messages read back%s", r.stamps.size(),
              r.stopped ? ", KorvaneS STOPPED by the time limit" : "");
  if (r.exit_status != 0) std::printf(", KorvaneS exit status %d", r.exit_status);
  if (r.unstamped > 0) std::printf(", %d without a stamp", r.unstamped);
  std::printf("\n");
  if (c.mode == nullptr) {
    std::vector<double> gaps;
    for (std::size_t i = 0; i + 1 < r.stamps.size(); ++i) gaps.push_back(GapAfter(r.stamps, i));
    const GapStats g = Stats(gaps);
    PrintGaps("gap between puts", g);
    PrintStalls(FindStalls(gaps, 0, 0), 0);
    std::printf("  at most %.0f puts/s\n", g.mean > 0 ? 1e6 / g.mean : 0.0);
    return true;
  }
  if (r.seconds.empty()) {
    std::printf(
        "  no I129 lines in the log: the puts were not paced\n  verdict: NOT met (no completed second)\n");
    return false;
  }
  std::size_t in_seconds = 0;
  int short_seconds = 0, within = 0;
  const Second* worst = &r.seconds.front();
  for (const Second& s : r.seconds) {
    in_seconds += static_cast<std::size_t>(s.actual);
    if (s.actual < s.target) ++short_seconds;
    if (std::fabs(Deviation(s.actual, s.target)) <= c.tolerance) ++within;
    if (std::fabs(Deviation(s.actual, s.target)) > std::fabs(Deviation(worst->actual, worst->target)))
      worst = &s;
  }
  const std::size_t n = r.seconds.size();
  const double ideal = 1e6 / c.rate;
  std::optional<double> mean_rate;
  if (r.stamps.size() > in_seconds && in_seconds > 0) {
    const double span = static_cast<double>(r.stamps[in_seconds] - r.stamps[0]) / 1e9;
    mean_rate = static_cast<double>(in_seconds) / span;
    std::printf("  mean rate %.2f/s (%+.2f%%) over %zu completed seconds lasting %.4f s; I129 mean %.2f/s\n",
                *mean_rate, 100 * Deviation(*mean_rate, c.rate), n, span,
                static_cast<double>(in_seconds) / static_cast<double>(n));
  } else {
    std::printf("  mean rate unknown: %zu messages in the I129 seconds but %zu read back\n", in_seconds,
                r.stamps.size());
  }
  std::printf("  worst second %d of %d (%+.2f%%); %d of %zu seconds short of the target (%.0f%%)",
              worst->actual, worst->target, 100 * Deviation(worst->actual, worst->target), short_seconds, n,
              100.0 * short_seconds / static_cast<double>(n));
  if (!r.wait_sleeps.empty()) {
    double sleeps = 0;
    for (int s : r.wait_sleeps) sleeps += s;
    std::printf("; waited out %zu seconds, %.1f SleepMillis(1) each", r.wait_sleeps.size(),
                sleeps / static_cast<double>(r.wait_sleeps.size()));
  }
  std::printf("\n");
  // Every gap of the completed seconds; apart from them the gaps from the last put of a second to the
  // first of the next (the wait for the calendar second to change); and the pacing gaps, all but those
  // that waited out a second whose target was reached, where stalls are looked for.
  std::vector<double> all, boundary, pacing;
  std::size_t first = 0;
  for (const Second& s : r.seconds) {
    for (std::size_t i = first; i < first + static_cast<std::size_t>(s.actual) && i + 1 < r.stamps.size();
         ++i) {
      const double gap = GapAfter(r.stamps, i);
      all.push_back(gap);
      const bool last = i + 1 == first + static_cast<std::size_t>(s.actual);
      if (last) boundary.push_back(gap);
      if (!last || s.actual < s.target) pacing.push_back(gap);
    }
    first += static_cast<std::size_t>(s.actual);
  }
  PrintGaps("gap between puts", Stats(all), ideal);
  PrintGaps("gap across a second change", Stats(boundary), ideal);
  PrintStalls(FindStalls(pacing, LongestGap(c, ideal), ideal), LongestGap(c, ideal), ideal);
  bool met = false;
  if (c.goal == Goal::kEverySecond) {
    met = within == static_cast<int>(n) && !r.stopped;
    std::printf("  verdict: every second within %.0f%% of %d: %s (%d of %zu seconds within)\n",
                100 * c.tolerance, c.rate, met ? "met" : "NOT met", within, n);
  } else {
    met = mean_rate && std::fabs(Deviation(*mean_rate, c.rate)) <= c.tolerance && !r.stopped;
    std::printf("  verdict: mean rate within %.0f%% of %d: %s\n", 100 * c.tolerance, c.rate,
                met ? "met" : "NOT met");
  }
  return met;
}

// What the engine's sleeps really take on this machine: SleepMillis(1), its unit of waiting out a
// second, and SleepNanos of 100 microseconds, a paced wait shorter than a millisecond.
void PrintSleepGranularity() {
  korvane::Clock& clock = korvane::SystemClock();
  constexpr int kCalls = 200;
  constexpr std::int64_t kShortNanos = 100'000;
  double millis_sum = 0, millis_max = 0, short_sum = 0, short_max = 0;
  for (int i = 0; i < kCalls; ++i) {
    std::int64_t start = clock.Counter();
    clock.SleepMillis(1);
    double us = static_cast<double>(clock.Counter() - start) / 1e3;
    millis_sum += us;
    millis_max = std::max(millis_max, us);
    start = clock.Counter();
    clock.SleepNanos(kShortNanos);
    us = static_cast<double>(clock.Counter() - start) / 1e3;
    short_sum += us;
    short_max = std::max(short_max, us);
  }
  double load = 0;
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = 0;
    std::fclose(f);
  }
  std::printf(
      "sleeps here (%d calls each): SleepMillis(1) mean %.1f us, max %.1f; SleepNanos(%lld us) mean %.1f us, "
      "max %.1f; load average %.2f\n",
      kCalls, millis_sum / kCalls, millis_max, static_cast<long long>(kShortNanos / 1000), short_sum / kCalls,
      short_max, load);
}

// --- options -----------------------------------------------------------------------------------------

void Usage(std::FILE* to) {
  std::fprintf(
      to,
      "usage: message_rate [--seconds N] [--case NAME]... [--korvanes PATH] [--dir DIR] [--keep] [--list]\n"
      "  --seconds N     seconds per case (default 5)\n"
      "  --case NAME     run only this case (repeatable); --list shows the names\n"
      "  --korvanes PATH the KorvaneS program (default: beside this build's bench folder)\n"
      "  --dir DIR       make the temporary folder (data root, scripts, logs) in DIR (default /tmp)\n"
      "  --keep          keep the temporary folder with the scripts and logs\n");
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--seconds" && has_value) {
      char* end = nullptr;
      const long n = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || n < 1 || n > 3600) return std::nullopt;
      o.seconds = static_cast<int>(n);
    } else if (arg == "--case" && has_value) {
      const std::string name = argv[++i];
      const auto* found =
          std::find_if(std::begin(kCases), std::end(kCases), [&](const Case& c) { return name == c.name; });
      if (found == std::end(kCases)) {
        std::fprintf(stderr, "message_rate: unknown case %s\n", name.c_str());
        return std::nullopt;
      }
      o.cases.push_back(found);
    } else if (arg == "--korvanes" && has_value) {
      o.korvanes = argv[++i];
    } else if (arg == "--dir" && has_value) {
      o.parent = argv[++i];
    } else if (arg == "--keep") {
      o.keep = true;
    } else if (arg == "--list") {
      for (const Case& c : kCases) std::printf("%s\n", c.name);
      std::exit(0);
    } else if (arg == "--help") {
      Usage(stdout);
      std::exit(0);
    } else {
      return std::nullopt;
    }
  }
  if (o.cases.empty()) {
    for (const Case& c : kCases) o.cases.push_back(&c);
  }
  if (o.korvanes.empty()) o.korvanes = DefaultKorvanes();
  // KorvaneS runs in the case's folder, so a relative path is made absolute here.
  std::error_code ec;
  const fs::path absolute = fs::absolute(o.korvanes, ec);
  if (!ec) o.korvanes = absolute.string();
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) {
    Usage(stderr);
    return 2;
  }
  if (access(options->korvanes.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "message_rate: KorvaneS not found at %s (give --korvanes PATH)\n",
                 options->korvanes.c_str());
    return 1;
  }
  const fs::path root = options->parent / ("message_rate_" + std::to_string(getpid()));
  std::error_code made;
  fs::create_directories(root / "qm", made);
  if (made) {
    std::fprintf(stderr, "message_rate: cannot make %s: %s\n", root.c_str(), made.message().c_str());
    return 1;
  }
  setenv("KQM_DATA", (root / "qm").c_str(), 1);
  setenv("LC_ALL", "C", 1);
  std::string error;
  if (!SetUpQueueManager(&error)) {
    std::fprintf(stderr, "message_rate: %s\n", error.c_str());
    fs::remove_all(root);
    return 1;
  }
  std::printf("message_rate: PutMsg with MessageRate through %s, log on, %d s per case, data root in %s\n",
              options->korvanes.c_str(), options->seconds, options->parent.c_str());
  PrintSleepGranularity();
  int failed_to_run = 0, missed = 0;
  for (const Case* c : options->cases) {
    const fs::path dir = root / c->name;
    fs::create_directories(dir);
    const int messages = c->mode ? c->rate * options->seconds + 1 : kPutCostPerSecond * options->seconds;
    std::ofstream(dir / "rate.xml", std::ios::binary) << Script(*c, messages, dir);
    RunResult r;
    if (c->plain) {
      r.exit_status = 0;
      if (!PlainPuts(messages, &r.stamps, &error)) r.error = error;
      std::vector<std::int64_t> unused;
      if (!DrainQueue(&unused, &r.unstamped, &error) && r.error.empty()) r.error = error;
      r.unstamped = 0;
    } else {
      RunKorvanes(options->korvanes, dir, 2 * options->seconds + 10, &r);
      if (r.error.empty()) ReadLog(dir / "rate.log", &r);
      if (r.error.empty() && !DrainQueue(&r.stamps, &r.unstamped, &error)) r.error = error;
    }
    if (!r.error.empty() || r.stamps.empty()) {
      std::printf("\n%s: could not run: %s (see %s)\n", c->name,
                  r.error.empty() ? "no message was put" : r.error.c_str(), (dir / "console.txt").c_str());
      ++failed_to_run;
      continue;
    }
    if (!Report(*c, r)) ++missed;
  }
  std::printf("\n%zu cases, %d targets missed, %d could not run\n", options->cases.size(), missed,
              failed_to_run);
  if (options->keep || failed_to_run > 0) {
    std::printf("scripts and logs kept in %s\n", root.c_str());
  } else {
    fs::remove_all(root);
  }
  return failed_to_run > 0 ? 1 : 0;
}
