/*
 * Exercises LoadFile and SaveFile on real files in a temporary directory. Each test checks three
 * things where they apply: the return code, the errno kept in the MCB, and the exact console text.
 * The fixture's buffer and lengths are passed to each load, so a test can see what a call resets
 * as well as what it fills. Failures are provoked with a missing file, a directory, a missing
 * parent folder and a full device.
 */
#include "harness/core/file_io.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "harness/core/mcb.h"
#include "harness/core/scoped_temp_dir.h"
#include "harness/log/console_capture.h"

namespace korvane {
namespace {

class FileIoTest : public ::testing::Test {
 protected:
  ScopedTempDir dir;
  MCB mcb;
  ConsoleCapture console;  // no log file: E messages reach the console
  std::vector<char> data;
  // Neither length can be -5 after a call, so a test that expects 0 proves that LoadFile wrote it.
  std::int32_t buffer_length = -5;
  std::int32_t file_length = -5;
};

TEST_F(FileIoTest, LoadFileSizesTheBufferWithZerosBehindTheData) {
  struct Row {
    std::size_t size;
    std::int32_t buffer_length;
  };
  // ((size + 256) / 256 + 1) * 256: 256 to 512 bytes to spare.
  const Row rows[] = {{0, 512}, {1, 512}, {255, 512}, {256, 768}, {1000, 1280}, {1024, 1536}};
  // The sizes sit around the multiples of 256 where integer division steps: 255 gives (511 / 256 +
  // 1) * 256 = 512, while 256 gives (512 / 256 + 1) * 256 = 768. The vector itself is 8 bytes
  // longer than the reported buffer length, and those bytes must be zero as well.
  for (const Row& row : rows) {
    std::string content(row.size, 'k');
    std::string path = dir.Write("f" + std::to_string(row.size), content);
    ASSERT_EQ(LoadFile(mcb, path, data, buffer_length, file_length, true), 0) << row.size;
    EXPECT_EQ(file_length, static_cast<std::int32_t>(row.size));
    EXPECT_EQ(buffer_length, row.buffer_length) << row.size;
    ASSERT_EQ(data.size(), static_cast<std::size_t>(row.buffer_length) + 8);
    EXPECT_EQ(std::string(data.data(), row.size), content);
    for (std::size_t i = row.size; i < data.size(); ++i) ASSERT_EQ(data[i], '\0') << i;
  }
  EXPECT_EQ(mcb.last_file_error, 0);
  EXPECT_EQ(console.Text(), "");
}

TEST_F(FileIoTest, LoadFileKeepsBinaryBytes) {
  // The explicit length 6 is needed because the literal holds a zero byte; without it the string
  // would end after "a".
  std::string content("a\0b\r\n\xff", 6);
  std::string path = dir.Write("bin", content);
  ASSERT_EQ(LoadFile(mcb, path, data, buffer_length, file_length, true), 0);
  EXPECT_EQ(std::string(data.data(), file_length), content);
}

TEST_F(FileIoTest, LoadFileOfAMissingFileReportsE005AndKeepsErrno) {
  data.assign(10, 'x');  // what the caller held is released
  std::string path = dir.File("absent.xml");
  EXPECT_EQ(LoadFile(mcb, path, data, buffer_length, file_length, true), -1);
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(buffer_length, 0);
  EXPECT_EQ(file_length, 0);
  EXPECT_EQ(mcb.last_file_error, ENOENT);
  EXPECT_EQ(console.Text(),
            "E005 Call to fopen() for LoadFile=\"" + path + "\" failed errno=" + std::to_string(ENOENT) + ".\n");
}

TEST_F(FileIoTest, LoadFileQuietOnOpenFailureWhenAsked) {
  EXPECT_EQ(LoadFile(mcb, dir.File("absent"), data, buffer_length, file_length, false), -1);
  // The flag silences only the message; the errno is kept either way, so the caller can still tell
  // why the load failed.
  EXPECT_EQ(mcb.last_file_error, ENOENT);
  EXPECT_EQ(console.Text(), "");
}

TEST_F(FileIoTest, LoadFileRefusesADirectory) {
  // Opening a directory for reading can succeed, so LoadFile detects it with fstat, closes it and
  // sets EISDIR itself. It then takes the ordinary open-failure path, which is why E005 is
  // expected.
  EXPECT_EQ(LoadFile(mcb, dir.path().string(), data, buffer_length, file_length, true), -1);
  EXPECT_EQ(mcb.last_file_error, EISDIR);
  EXPECT_NE(console.Text().find("E005 Call to fopen() for LoadFile="), std::string::npos);
}

TEST_F(FileIoTest, LoadFileResetsTheLastErrorWhenItStarts) {
  // Stands for an error left by an earlier operation; a successful load must not leave it in
  // place.
  mcb.last_file_error = 13;
  std::string path = dir.Write("ok", "x");
  ASSERT_EQ(LoadFile(mcb, path, data, buffer_length, file_length, true), 0);
  EXPECT_EQ(mcb.last_file_error, 0);
}

TEST_F(FileIoTest, SaveFileTruncatesOrAppends) {
  std::string path = dir.File("out.dat");
  ASSERT_EQ(SaveFile(mcb, path, "first", false, false), 0);
  // The appended text has a zero byte in its middle, so the file must grow by 3 bytes, from 5 to
  // 8.
  ASSERT_EQ(SaveFile(mcb, path, std::string_view("+\0+", 3), false, true), 0);
  EXPECT_EQ(dir.Read("out.dat"), std::string("first+\0+", 8));
  ASSERT_EQ(SaveFile(mcb, path, "new", false, false), 0);
  EXPECT_EQ(dir.Read("out.dat"), "new");
  // With empty data nothing is written, but opening with "wb" has already truncated the file, so
  // "new" must be gone.
  ASSERT_EQ(SaveFile(mcb, path, "", false, false), 0);
  EXPECT_EQ(dir.Read("out.dat"), "");
  EXPECT_EQ(console.Text(), "");
}

TEST_F(FileIoTest, SaveFileOpenFailureReportsE005UnlessQuiet) {
  // Opening for writing creates a file but not its parent folders, hence ENOENT.
  std::string path = dir.File("no/such/folder/out.dat");
  EXPECT_EQ(SaveFile(mcb, path, "x", true, false), -1);
  EXPECT_EQ(mcb.last_file_error, ENOENT);
  EXPECT_EQ(console.Text(), "");
  EXPECT_EQ(SaveFile(mcb, path, "x", false, false), -1);
  EXPECT_EQ(console.Text(),
            "E005 Call to fopen() for SaveFile=\"" + path + "\" failed errno=" + std::to_string(ENOENT) + ".\n");
}

TEST_F(FileIoTest, SaveFileWriteFailureIsNotReportedAsSuccess) {
  // /dev/full accepts the open and fails every write with ENOSPC.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Text this short fits in the stream's buffer, so fwrite alone can appear to succeed; the error
  // comes out at the fflush inside SaveFile.
  EXPECT_EQ(SaveFile(mcb, "/dev/full", "data that cannot be written", false, false), -1);
  EXPECT_EQ(mcb.last_file_error, ENOSPC);
  EXPECT_EQ(console.Text(), "E053 Call to fwrite() for File=\"/dev/full\" failed. Error=32\n");
}

}  // namespace
}  // namespace korvane
