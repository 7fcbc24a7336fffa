#include "harness/core/buffered_log_file.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace korvane {
namespace {

// A device that takes `room` bytes and then refuses every write, unless told to recover after its
// first refusal (space freed on a full disk). It records the size of each write it is handed. A write
// it takes only part of, or none of, is a refusal; as a cookie's write function it returns the bytes
// taken, 0 for none.
struct Device {
  std::size_t room = SIZE_MAX;
  bool recovers = false;
  bool refused = false;
  std::string bytes;
  std::vector<std::size_t> writes;
};

ssize_t DeviceWrite(void* cookie, const char* data, std::size_t size) {
  Device& device = *static_cast<Device*>(cookie);
  device.writes.push_back(size);
  if (device.refused && device.recovers) device.room = SIZE_MAX;
  const std::size_t taken = std::min(size, device.room - std::min(device.room, device.bytes.size()));
  if (taken < size) device.refused = true;
  device.bytes.append(data, taken);
  return static_cast<ssize_t>(taken);
}

std::FILE* OpenDevice(Device& device) {
  cookie_io_functions_t io{};
  io.write = DeviceWrite;
  return fopencookie(&device, "w", io);
}

std::vector<int> Messages(const std::vector<LostLogLine>& lost) {
  std::vector<int> numbers;
  for (const LostLogLine& line : lost) numbers.push_back(line.message);
  return numbers;
}

constexpr int kE010 = 10;

TEST(BufferedLogFileTest, LinesReachTheFileInOneWriteAtTheFlush) {
  Device device;
  BufferedLogFile file;
  file.reset(OpenDevice(device));
  file.Append("09:41:07 I044 first\n", 44, kE010);
  file.Append("09:41:07 I045 second\n", 45, kE010);
  file.Append("09:41:08 I038 third\n", 38, kE010);
  EXPECT_EQ(device.bytes, "");
  EXPECT_EQ(file.PendingBytes(), 61u);
  EXPECT_TRUE(file.Flush().empty());
  EXPECT_EQ(device.bytes, "09:41:07 I044 first\n09:41:07 I045 second\n09:41:08 I038 third\n");
  EXPECT_EQ(device.writes, std::vector<std::size_t>{61});
  EXPECT_EQ(file.PendingBytes(), 0u);
  EXPECT_TRUE(file.Flush().empty());  // nothing pending: no write at all
  EXPECT_EQ(device.writes.size(), 1u);
}

// A write that fails part-way loses what writing each line on its own would lose: the lines before
// the failure are in the file, the line it cut is lost, and each later line is tried again.
TEST(BufferedLogFileTest, AFailedWriteLosesTheLinesALineByLineWriterWouldLose) {
  struct Case {
    const char* what;
    std::size_t room;
    bool recovers;
    std::vector<int> lost;
    const char* bytes;
  };
  const Case cases[] = {
      {"full from the start", 0, false, {1, 2, 3}, ""},
      {"full at a line's end", 4, false, {2, 3}, "aaa\n"},
      {"full within the second line", 6, false, {2, 3}, "aaa\nbb"},
      {"space freed after the failure", 6, true, {2}, "aaa\nbbccc\n"},
      {"room for all", 12, false, {}, "aaa\nbbb\nccc\n"},
  };
  for (const Case& c : cases) {
    Device device;
    device.room = c.room;
    device.recovers = c.recovers;
    BufferedLogFile file;
    file.reset(OpenDevice(device));
    file.Append("aaa\n", 1, kE010);
    file.Append("bbb\n", 2, kE010);
    file.Append("ccc\n", 3, kE010);
    const std::vector<LostLogLine> lost = file.Flush();
    EXPECT_EQ(Messages(lost), c.lost) << c.what;
    EXPECT_EQ(device.bytes, c.bytes) << c.what;
    for (const LostLogLine& line : lost) EXPECT_EQ(line.write_error, kE010) << c.what;
    // The next flush starts afresh: a new line is tried and, with room again, written.
    device.room = SIZE_MAX;
    file.Append("ddd\n", 4, kE010);
    EXPECT_TRUE(file.Flush().empty()) << c.what;
    EXPECT_EQ(device.bytes, std::string(c.bytes) + "ddd\n") << c.what;
  }
}

TEST(BufferedLogFileTest, OpenFilesFlushTogetherAndTellLossesInTheOrderTheLinesWereMade) {
  Device log_device;
  Device report_device;
  log_device.room = 0;
  report_device.room = 0;
  BufferedLogFile log;
  BufferedLogFile report;
  log.reset(OpenDevice(log_device));
  report.reset(OpenDevice(report_device));
  log.Append("log 1\n", 28, 10);
  report.Append("report 1\n", 30, 29);
  log.Append("log 2\n", 999, 10);
  report.Append("report 2\n", 2, 29);
  const std::vector<LostLogLine> lost = FlushOpenLogFiles();
  ASSERT_EQ(lost.size(), 4u);
  EXPECT_EQ(Messages(lost), (std::vector<int>{28, 30, 999, 2}));
  EXPECT_EQ(lost[0].write_error, 10);
  EXPECT_EQ(lost[1].write_error, 29);
  EXPECT_LT(lost[0].sequence, lost[1].sequence);
  EXPECT_EQ(log.PendingBytes() + report.PendingBytes(), 0u);
  EXPECT_TRUE(FlushOpenLogFiles().empty());
}

TEST(BufferedLogFileTest, FlushInOrderWritesOnlyTheFilesGiven) {
  Device log_device;
  Device report_device;
  Device other_device;
  report_device.room = 0;
  BufferedLogFile log;
  BufferedLogFile report;
  BufferedLogFile other;
  other.reset(OpenDevice(other_device));  // on the list before the two
  log.reset(OpenDevice(log_device));
  report.reset(OpenDevice(report_device));
  report.Append("report 1\n", 30, 29);
  other.Append("other\n", 1, kE010);
  log.Append("log 1\n", 28, kE010);
  report.Append("report 2\n", 2, 29);
  BufferedLogFile* const files[] = {&log, &report};
  EXPECT_EQ(Messages(FlushInOrder(files)), (std::vector<int>{30, 2}));
  EXPECT_EQ(log_device.bytes, "log 1\n");
  EXPECT_EQ(other_device.bytes, "");
  EXPECT_EQ(other.PendingBytes(), 6u);
  EXPECT_TRUE(FlushOpenLogFiles().empty());
  EXPECT_EQ(other_device.bytes, "other\n");
}

TEST(BufferedLogFileTest, LettingGoOfAFileWritesWhatItHolds) {
  Device first;
  Device second;
  Device third;
  {
    BufferedLogFile file;
    file.reset(OpenDevice(first));
    file.Append("one\n", 1, kE010);
    file.reset(OpenDevice(second));  // the first gets its line before it closes
    EXPECT_EQ(first.bytes, "one\n");
    file.Append("two\n", 2, kE010);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> kept(file.release(), std::fclose);
    EXPECT_EQ(second.bytes, "two\n");
    EXPECT_FALSE(file);
    file.Append("dropped\n", 3, kE010);  // no stream: nothing kept
    EXPECT_EQ(file.PendingBytes(), 0u);
    file.reset(OpenDevice(third));
    file.Append("three\n", 3, kE010);
  }
  EXPECT_EQ(third.bytes, "three\n");
  EXPECT_TRUE(FlushOpenLogFiles().empty());  // a destroyed file has left the list
}

}  // namespace
}  // namespace korvane
