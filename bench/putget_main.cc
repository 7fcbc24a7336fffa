// putget: PutMsg + GetMsg pairs per second against the plain MQI.
//
// A script with one test puts a message with PutMsg and gets it back with GetMsg 20,000 times (in a For
// loop when the loop commands are built, else as a flat list of commands), on KORVANE.IN of a fresh
// default queue manager in a temporary data root. It is prepared by the real start-up phases and run by
// RunTests, once with the log suppressed and once with a log file. In the same run a plain C++ loop
// makes the same MQI calls on the same queue: MQPUT with the PMO options PutMsg uses (no syncpoint,
// fail if quiescing) and MQGET by the MsgId just put with the GMO options GetMsg uses. Prints pairs per
// second of each and the ratio of the harness to the plain loop, and the ratio of the rate with the log
// to the rate without it. The targets: at least 60% of the plain rate without a log, and with the log
// at least 80% of the rate without it. Exits 0 unless the script or the plain loop cannot run.
//
// Usage: putget [pairs] [repetitions]
#include <cmqc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/driver/driver.h"
#include "harness/driver/phases.h"
#include "harness/log/console.h"
#include "harness/run/step_table.h"

namespace {

using korvane::CommandType;
using korvane::MCB;
using SteadyClock = std::chrono::steady_clock;

constexpr const char* kMessage = "A request of the put and get benchmark";

bool Built(CommandType type) {
  return korvane::FindStepEntry(korvane::DefaultStepTable(), static_cast<int>(type))->function != nullptr;
}

bool LoopBuilt() { return Built(CommandType::kForStart) && Built(CommandType::kForEnd); }

std::string Script(int pairs, const std::string& log_file) {
  const std::string body =
      "<PutMsg DataVar=\"Msg\"/>"
      "<GetMsg><Q>KORVANE.IN</Q><GmoWait>0</GmoWait></GetMsg>";
  std::string text =
      "<?xml version=\"1.0\"?>\n<Korvane><Control>"
      "<TestLog><File>" + log_file + "</File></TestLog>"
      "<TestReport><File>NONE</File></TestReport>"
      "</Control><Test Name=\"PutGet\"><Str Name=\"Msg\">" + std::string(kMessage) + "</Str>";
  if (LoopBuilt()) {
    text += "<For Name=\"i\" From=\"1\" To=\"" + std::to_string(pairs) + "\" Incr=\"1\">" + body + "</For>";
  } else {
    for (int i = 0; i < pairs; ++i) text += body;
  }
  text += "</Test></Korvane>\n";
  return text;
}

// Seconds of RunTests after the start of the execution phase; negative when the script failed.
double TimeHarness(const std::string& path) {
  MCB mcb;
  const char* argv[] = {"KorvaneS", path.c_str()};
  if (korvane::RunStartupPhases(mcb, korvane::StartupPhases(), 2, argv) != 0 || mcb.active_tests.size() != 1) {
    korvane::EndRun(mcb);
    return -1;
  }
  korvane::RunTests(mcb);
  const double seconds = static_cast<double>(mcb.clock->Counter() - mcb.run_start_counter) / 1e9;
  const bool ok = mcb.tests_successful == 1;
  korvane::EndRun(mcb);
  return ok ? seconds : -1;
}

// The same pairs through the MQI directly; negative when a call failed.
double TimePlain(int pairs) {
  MQCHAR48 name = {};
  MQHCONN hconn = MQHC_UNUSABLE_HCONN;
  MQLONG cc = 0, rc = 0;
  MQCONN(name, &hconn, &cc, &rc);
  if (cc == MQCC_FAILED) return -1;
  MQOD od = {MQOD_DEFAULT};
  od.Version = MQOD_VERSION_3;
  std::memcpy(od.ObjectName, "KORVANE.IN", 10);
  MQHOBJ hobj = MQHO_UNUSABLE_HOBJ;
  MQOPEN(hconn, &od, MQOO_INPUT_SHARED + MQOO_BROWSE + MQOO_OUTPUT + MQOO_INQUIRE + MQOO_FAIL_IF_QUIESCING, &hobj,
         &cc, &rc);
  bool ok = cc != MQCC_FAILED;
  const MQLONG length = static_cast<MQLONG>(std::strlen(kMessage));
  std::vector<char> buffer(32740);
  const auto start = SteadyClock::now();
  for (int i = 0; ok && i < pairs; ++i) {
    MQMD md = {MQMD_DEFAULT};
    md.Version = MQMD_VERSION_2;
    md.CodedCharSetId = 0;
    MQPMO pmo = {MQPMO_DEFAULT};
    pmo.Options = MQPMO_NO_SYNCPOINT + MQPMO_FAIL_IF_QUIESCING;
    MQPUT(hconn, hobj, &md, &pmo, length, const_cast<char*>(kMessage), &cc, &rc);
    MQMD get_md = {MQMD_DEFAULT};
    get_md.Version = MQMD_VERSION_2;
    get_md.CodedCharSetId = 0;
    std::memcpy(get_md.MsgId, md.MsgId, sizeof get_md.MsgId);
    MQGMO gmo = {MQGMO_DEFAULT};
    gmo.Options = MQGMO_NO_SYNCPOINT + MQGMO_FAIL_IF_QUIESCING;
    MQLONG data_length = 0;
    MQGET(hconn, hobj, &get_md, &gmo, static_cast<MQLONG>(buffer.size() - 8), buffer.data(), &data_length, &cc, &rc);
    ok = rc == MQRC_NONE;
  }
  const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
  MQCLOSE(hconn, &hobj, MQCO_NONE, &cc, &rc);
  MQDISC(&hconn, &cc, &rc);
  return ok ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
  const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("putget_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "qm");
  ::setenv("KQM_DATA", (dir / "qm").c_str(), 1);
  std::FILE* sink = std::fopen("/dev/null", "w");
  std::FILE* previous = korvane::SetConsoleStream(sink);

  double plain = 1e300;
  double quiet = 1e300;
  double logged = 1e300;
  bool ok = true;
  for (int rep = 0; rep < repetitions && ok; ++rep) {
    for (bool with_log : {false, true}) {
      const std::string script = (dir / "bench.xml").string();
      std::ofstream(script, std::ios::binary) << Script(pairs, with_log ? (dir / "bench.log").string() : "NONE");
      const double s = TimeHarness(script);
      ok = ok && s > 0;
      (with_log ? logged : quiet) = std::min(with_log ? logged : quiet, s);
      std::filesystem::remove(dir / "bench.log");
    }
    const double p = TimePlain(pairs);
    ok = ok && p > 0;
    plain = std::min(plain, p);
  }
  korvane::SetConsoleStream(previous == stdout ? nullptr : previous);
  std::fclose(sink);
  std::filesystem::remove_all(dir);
  if (!ok) {
    std::fprintf(stderr, "putget: the benchmark script or the plain loop did not run cleanly\n");
    return 1;
  }
  const double plain_rate = pairs / plain;
  std::printf("putget: %d PutMsg + GetMsg pairs on KORVANE.IN (%s), best of %d\n", pairs,
              LoopBuilt() ? "in a For loop" : "as a flat list", repetitions);
  std::printf("%-15s %10.0f pairs/s\n", "plain MQI", plain_rate);
  for (const auto& [what, seconds] : {std::pair{"log suppressed", quiet}, std::pair{"with log", logged}}) {
    const double rate = pairs / seconds;
    std::printf("%-15s %10.0f pairs/s  ratio to the plain MQI %.2f\n", what, rate, rate / plain_rate);
  }
  const double ratio = (pairs / quiet) / plain_rate;
  std::printf("target without a log (at least 60%% of the plain MQI rate): %s\n", ratio >= 0.6 ? "met" : "NOT met");
  const double log_ratio = quiet / logged;  // the rate with the log over the rate without it
  std::printf("with the log / without it: %.2f; target (at least 0.80): %s\n", log_ratio,
              log_ratio >= 0.8 ? "met" : "NOT met");
  return 0;
}
