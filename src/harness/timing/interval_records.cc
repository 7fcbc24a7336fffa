#include "harness/timing/interval_records.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <new>

#include "harness/core/alloc_failure.h"
#include "harness/core/clock.h"
#include "harness/core/mcb.h"
#include "harness/log/catalogue.h"
#include "harness/timing/time_base.h"

namespace korvane {
namespace {

// The error number that E124 shows for a failed write.
constexpr std::int32_t kWriteError = 32;

std::string Real(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%lf", value);
  return text;
}

// "%H:%M:%S.mmm" of the run start's calendar time plus `seconds`. The milliseconds are rounded, and a
// fraction that rounds up to a whole second moves the clock time on rather than showing ".000" for
// the second just begun.
std::string TimeStamp(MCB& mcb, double seconds) {
  if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15) seconds = 0.0;
  double whole = std::floor(seconds);
  long long millis = std::llround((seconds - whole) * 1000.0);
  if (millis >= 1000) {
    whole += 1.0;
    millis -= 1000;
  }
  const std::time_t when = mcb.run_start_time + static_cast<std::time_t>(whole);
  char digits[24];
  std::snprintf(digits, sizeof digits, "%03lld", millis);
  return FormatLocalTime(*mcb.clock, when, "%H:%M:%S.") + digits;
}

// Writes the record when the interval file is open and the record has both marks.
std::int32_t WriteIfComplete(MCB& mcb, IntervalInfoBlk& interval, const IntervalInfoRec& record) {
  if (interval.file == nullptr || !record.has_start || !record.has_end) return 0;
  return WriteIntervalRecord(mcb, interval, record);
}

// Runs `change` on the interval's records; a record that cannot be allocated is E003 on the console
// and the failure flag, and the mark is lost.
template <typename Change>
std::int32_t ChangeRecords(MCB& mcb, Change change) {
  try {
    change();
  } catch (const std::bad_alloc&) {
    ReportAllocFailure(mcb, sizeof(IntervalInfoRec), "IntervalInfoRec", __LINE__, __FILE__, AllocReport::kConsole);
    return -1;
  }
  return 0;
}

}  // namespace

std::int32_t RecordIntervalMark(MCB& mcb, IntervalInfoBlk& interval, MarkKind kind) {
  const std::int64_t now = mcb.clock->Counter();
  std::list<IntervalInfoRec>& records = interval.records;
  const bool is_start = kind == MarkKind::kStart;
  const bool need_new = records.empty() || (is_start ? records.back().has_start : records.back().has_end);
  if (need_new && ChangeRecords(mcb, [&] { records.emplace_back(); }) != 0) return -1;
  IntervalInfoRec& record = records.back();
  if (is_start) {
    if (record.has_end) record.end_before_start = true;
    record.has_start = true;
    record.start = now;
  } else {
    record.has_end = true;
    record.end = now;
  }
  return WriteIfComplete(mcb, interval, record);
}

std::int32_t AppendStampedRecord(MCB& mcb, IntervalInfoBlk& interval, std::int64_t start, std::int64_t end) {
  IntervalInfoRec record;
  record.start = start;
  record.end = end;
  record.has_start = record.has_end = true;
  if (ChangeRecords(mcb, [&] { interval.records.push_back(record); }) != 0) return -1;
  return WriteIfComplete(mcb, interval, interval.records.back());
}

std::string IntervalRecordLine(MCB& mcb, const IntervalInfoRec& record, const IntervalInfoRec* previous) {
  const std::int64_t frequency = CounterFrequency(mcb);
  const double duration = TickSpan(record.end, record.start, frequency);
  double start_delta = 0.0;
  double end_delta = 0.0;
  if (previous != nullptr) {
    start_delta = std::fabs(TickSpan(record.start, previous->start, frequency));
    end_delta = TickSpan(record.end, previous->end, frequency);
  }
  const double since_run_start = TickSpan(record.start, mcb.run_start_counter, frequency);
  const std::string delimiter =
      mcb.control != nullptr ? mcb.control->interval_delimiter.value_or(" ") : std::string(" ");
  return TimeStamp(mcb, since_run_start) + delimiter + Real(start_delta) + delimiter + Real(end_delta) +
         delimiter + Real(duration) + "\n";
}

std::int32_t WriteIntervalRecord(MCB& mcb, IntervalInfoBlk& interval, const IntervalInfoRec& record) {
  if (interval.file == nullptr) return 0;
  const IntervalInfoRec* previous = nullptr;
  // The record is nearly always the last one, so the search starts from the back.
  for (auto it = interval.records.rbegin(); it != interval.records.rend(); ++it) {
    if (&*it != &record) continue;
    if (std::next(it) != interval.records.rend()) previous = &*std::next(it);
    break;
  }
  const std::string line = IntervalRecordLine(mcb, record, previous);
  std::FILE* stream = interval.file.get();
  std::fwrite(line.data(), 1, line.size(), stream);
  if (std::ferror(stream) != 0 || std::fflush(stream) != 0) {
    LogMsg(mcb, 124, interval.name, kWriteError);
    mcb.Fail();
    return -1;
  }
  return 0;
}

}  // namespace korvane
