// EndRun: the end of every run, completed or stopped by a failed start-up phase. It writes the result
// files (JUnit XML, HTML) when they are asked for, backs out and disconnects the connections, writes
// the totals and the finish banner, closes the log, report and user-log files and releases what the MCB
// still holds. It copes with a partly built MCB (any block
// may be missing). Tests still pending or active are left as they are: their queues get no close
// lines, and disconnecting releases their handles.
#include "harness/core/mcb.h"
#include "harness/driver/phases.h"
#include "harness/log/catalogue.h"
#include "harness/prep/connection_end.h"
#include "harness/prep/run_totals.h"
#include "harness/results/result_files.h"

namespace korvane {
namespace {

constexpr int kFinishBanner = 2;

void ReleaseConnections(MCB& mcb) {
  for (const std::unique_ptr<ConnectionDefBlk>& connection : mcb.connections) {
    if (connection->hconn != 0) BackOutAndDisconnect(mcb, *connection);
  }
  mcb.connections.clear();
}

// Step 6: the files get their totals and the finish banner, then close; the Control block goes.
void CloseFiles(MCB& mcb) {
  ControlInfoBlk& control = *mcb.control;
  if (control.log_stream) {
    if (mcb.tests_ran) WriteRunTotals(mcb, TotalsTarget::kLog);
    LogMsg(mcb, kFinishBanner, mcb.time_text);
    FlushLogFiles(mcb);
    control.log_stream.reset();
  }
  if (control.report_stream) {
    if (mcb.Failed()) ReportMsg(mcb, 32);
    if (mcb.tests_ran) WriteRunTotals(mcb, TotalsTarget::kReport);
    ReportMsg(mcb, kFinishBanner, mcb.time_text);
    FlushLogFiles(mcb);
    control.report_stream.reset();
  }
  if (control.user_log_stream) {
    UserLogMsg(mcb, kFinishBanner, mcb.time_text);
    std::fflush(control.user_log_stream.get());
    control.user_log_stream.reset();
  }
  mcb.control.reset();
}

void ReleaseWorkAreas(MCB& mcb) {
  mcb.secondary_parse.reset();
  mcb.msg_set_parse.reset();
  mcb.cse.reset();
  mcb.char_data.clear();
  mcb.char_data.shrink_to_fit();
  mcb.scratch_list.reset();
  mcb.list_prototype.reset();
  mcb.scratch_mqmd.reset();
  mcb.mqmd_prototype.reset();
  mcb.scratch_rfh2.reset();
  mcb.rfh2_prototype.reset();
  mcb.script_text.clear();
  mcb.script_text.shrink_to_fit();
  mcb.script_as_written.Clear();
  mcb.mqsc_reply.clear();
  mcb.mqsc_reply.shrink_to_fit();
  mcb.mqsc_reply_size = 0;
}

}  // namespace

int EndRun(MCB& mcb) {
  mcb.time_text = FormatLocalTime(*mcb.clock, mcb.clock->Now());
  WriteResultFiles(mcb);  // while the tests, totals and the log are still there
  mcb.global_variables.clear();
  ReleaseConnections(mcb);
  mcb.msg_sets.clear();
  mcb.intervals.clear();  // closes the interval files
  mcb.open_loops.clear();
  mcb.open_ifs.clear();
  mcb.defaults.reset();
  if (mcb.control != nullptr) CloseFiles(mcb);
  ReleaseWorkAreas(mcb);
  if (mcb.tests_ran) {
    ConsoleMsg(62, mcb.tests_total, mcb.tests_successful, mcb.tests_failed, mcb.tests_incomplete);
  }
  ConsoleMsg(kFinishBanner, mcb.time_text);
  return 0;
}

}  // namespace korvane
