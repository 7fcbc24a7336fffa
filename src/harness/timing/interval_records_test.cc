// Pairing of start and end marks into records, stamped records, and the interval file lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "harness/log/log_test_fixture.h"
#include "harness/timing/interval_records.h"

namespace korvane {
namespace {

// One millisecond in nanoseconds and also in counter ticks, since the tests count 1'000'000'000
// ticks to the second: 2750 * kMilli shows as 2.750 s in a line.
constexpr std::int64_t kMilli = 1'000'000;
constexpr std::time_t kTenFifteen = 10 * 3600 + 15 * 60;  // 10:15:00 on the fake (UTC) clock

// Ties the fake clock's calendar time and its counter to one run start, because a line's time
// stamp is the run start time plus the record's counter distance from the run start.
class IntervalRecordsTest : public LogTest {
 protected:
  void SetUp() override {
    LogTest::SetUp();
    clock_.SetNow(kTenFifteen);
    mcb_.counter_frequency = kCounterFrequency;
    // Read from the clock rather than fixed, so marks can be given as offsets from it whatever
    // value the counter begins with.
    mcb_.run_start_counter = clock_.Counter();
    mcb_.run_start_time = kTenFifteen;
    interval_.name = "Lat";
  }

  // Setting the file is what turns writing on: while it is null, completed records are only kept
  // in the list.
  void OpenFile() {
    interval_.file.reset(std::fopen(PathOf("Lat.iir").c_str(), "w+"));
    ASSERT_NE(interval_.file, nullptr);
  }

  // Needs an open file. The text is read back through the path, not the stream, so buffered output
  // has to be flushed first.
  std::string FileText() {
    std::fflush(interval_.file.get());
    return ReadFile(PathOf("Lat.iir"));
  }

  // Advances the fake counter to `millis` after the run start.
  void At(std::int64_t millis) { clock_.AdvanceNanos(mcb_.run_start_counter + millis * kMilli - clock_.Counter()); }

  IntervalInfoBlk interval_;
};

// Each record as its marks in arrival order: "SE" start then end, "ES" end first, "S" or "E" alone.
std::vector<std::string> Shapes(const IntervalInfoBlk& interval) {
  std::vector<std::string> shapes;
  for (const IntervalInfoRec& r : interval.records) {
    if (r.has_start && r.has_end) {
      // With both marks present, only this flag still tells which came first.
      shapes.push_back(r.end_before_start ? "ES" : "SE");
    } else {
      shapes.push_back(r.has_start ? "S" : "E");
    }
  }
  return shapes;
}

// Only the last record can take a mark. For "EES" the first end opens a record, the second finds
// an end there and opens another, and the start completes that one: "E", then "ES".
TEST_F(IntervalRecordsTest, MarksArePairedInArrivalOrder) {
  const struct {
    const char* marks;
    std::vector<std::string> records;
  } cases[] = {
      {"SESE", {"SE", "SE"}},
      {"ES", {"ES"}},
      {"SSE", {"S", "SE"}},
      {"EE", {"E", "E"}},
      {"SEE", {"SE", "E"}},
      {"ESSE", {"ES", "SE"}},
      {"EES", {"E", "ES"}},
      {"S", {"S"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marks);
    // A fresh interval for each case, without a file, so that only the pairing is tested.
    IntervalInfoBlk interval;
    for (const char* m = c.marks; *m != '\0'; ++m) {
      clock_.AdvanceNanos(kMilli);
      ASSERT_EQ(RecordIntervalMark(mcb_, interval, *m == 'S' ? MarkKind::kStart : MarkKind::kEnd), 0);
    }
    EXPECT_EQ(Shapes(interval), c.records);
  }
}

TEST_F(IntervalRecordsTest, MarksCarryTheCounterAndCompleteRecordsAreWritten) {
  OpenFile();
  At(2750);
  RecordIntervalMark(mcb_, interval_, MarkKind::kStart);
  EXPECT_EQ(FileText(), "");  // a start alone writes nothing
  At(2763);
  RecordIntervalMark(mcb_, interval_, MarkKind::kEnd);
  At(3250);
  RecordIntervalMark(mcb_, interval_, MarkKind::kStart);
  // Finer than At() can set: 12.345 ms, which has to appear as the duration 0.012345.
  clock_.AdvanceNanos(12'345'000);
  RecordIntervalMark(mcb_, interval_, MarkKind::kEnd);

  ASSERT_EQ(interval_.records.size(), 2u);
  EXPECT_EQ(interval_.records.front().start, mcb_.run_start_counter + 2750 * kMilli);
  EXPECT_EQ(interval_.records.front().end, mcb_.run_start_counter + 2763 * kMilli);
  // The first line has no previous record, so both deltas are zero. In the second, the starts are
  // 3250 - 2750 = 500 ms apart and the ends 3262.345 - 2763 = 499.345 ms.
  EXPECT_EQ(FileText(),
            "10:15:02.750 0.000000 0.000000 0.013000\n"
            "10:15:03.250 0.500000 0.499345 0.012345\n");
  EXPECT_FALSE(mcb_.Failed());
}

TEST_F(IntervalRecordsTest, LineFieldsDelimiterAndTimeStamp) {
  IntervalInfoRec previous;
  previous.has_start = previous.has_end = true;
  previous.start = 4000 * kMilli;
  previous.end = 4100 * kMilli;
  IntervalInfoRec record;
  record.has_start = record.has_end = true;
  record.start = 3500 * kMilli;  // an earlier start than the previous record's: the delta is absolute
  record.end = 4050 * kMilli;    // the end delta keeps its sign
  // With the run start at tick 0, a record's start is directly its offset from 10:15:00.
  mcb_.run_start_counter = 0;

  // The end delta is 4050 - 4100 = -50 ms and the duration 4050 - 3500 = 550 ms. The delimiter is
  // not set yet, so a space is used.
  EXPECT_EQ(IntervalRecordLine(mcb_, record, &previous), "10:15:03.500 0.500000 -0.050000 0.550000\n");
  control().interval_delimiter = "\t";
  EXPECT_EQ(IntervalRecordLine(mcb_, record, nullptr), "10:15:03.500\t0.000000\t0.000000\t0.550000\n");
  control().interval_delimiter = ", ";
  record.start = 59'999'700'000;  // 59.9997 s: the milliseconds round up into the next second
  record.end = record.start + 1000 * kMilli;
  // The fraction 0.9997 s rounds to 1000 ms, which carries 59 s to 60 s and so the minute to
  // 10:16.
  EXPECT_EQ(IntervalRecordLine(mcb_, record, nullptr), "10:16:00.000, 0.000000, 0.000000, 1.000000\n");
}

TEST_F(IntervalRecordsTest, StampedRecordsAreCompleteAndWritten) {
  OpenFile();
  ASSERT_EQ(AppendStampedRecord(mcb_, interval_, mcb_.run_start_counter + 1000 * kMilli,
                                mcb_.run_start_counter + 1250 * kMilli), 0);
  // Starts before the first record ends (1100 ms against 1250 ms). Stamped records may overlap, as
  // each gets its own record and is never paired with the last one.
  ASSERT_EQ(AppendStampedRecord(mcb_, interval_, mcb_.run_start_counter + 1100 * kMilli,
                                mcb_.run_start_counter + 1300 * kMilli), 0);
  EXPECT_EQ(Shapes(interval_), (std::vector<std::string>{"SE", "SE"}));
  EXPECT_EQ(FileText(),
            "10:15:01.000 0.000000 0.000000 0.250000\n"
            "10:15:01.100 0.100000 0.050000 0.200000\n");
}

TEST_F(IntervalRecordsTest, WithoutAFileNothingIsWritten) {
  RecordIntervalMark(mcb_, interval_, MarkKind::kStart);
  RecordIntervalMark(mcb_, interval_, MarkKind::kEnd);
  // The marks still complete a record; a null file skips the write without an error.
  EXPECT_EQ(interval_.records.size(), 1u);
  EXPECT_EQ(console_.Text(), "");
  EXPECT_FALSE(mcb_.Failed());
}

TEST_F(IntervalRecordsTest, AFailedWriteIsE124AndTheFailureFlag) {
  // The file must exist before it can be opened for reading only.
  WriteFile(PathOf("Lat.iir"), "");
  interval_.file.reset(std::fopen(PathOf("Lat.iir").c_str(), "r"));  // writes to it fail
  ASSERT_NE(interval_.file, nullptr);
  // A start alone writes nothing, so the failure can only come from the end mark.
  RecordIntervalMark(mcb_, interval_, MarkKind::kStart);
  EXPECT_EQ(RecordIntervalMark(mcb_, interval_, MarkKind::kEnd), -1);
  EXPECT_TRUE(mcb_.Failed());
  // The 32 is the constant that WriteIntervalRecord passes to E124, not the error number of the
  // failed call.
  EXPECT_EQ(console_.Text(),
            "E124 Call to fprintf() when writing the interval record for Interval=\"Lat\" failed. Error=32\n");
  EXPECT_EQ(interval_.records.size(), 1u);  // the record is kept
}

}  // namespace
}  // namespace korvane
