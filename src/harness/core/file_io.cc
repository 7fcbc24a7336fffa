// LoadFile and SaveFile: whole files in and out, with the errno of a failure kept in the MCB.
#include "harness/core/file_io.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <new>

#include "harness/core/file_handle.h"
#include "harness/core/mcb.h"
#include "harness/log/catalogue.h"

namespace korvane {
namespace {

// The error-indicator bit that the stream routines report.
constexpr int kStreamErrorBit = 32;

// Room for the data, rounded up to a multiple of 256 with 256 to 512 bytes to spare.
std::int64_t BufferLengthFor(std::int64_t file_length) { return ((file_length + 256) / 256 + 1) * 256; }

}  // namespace

int LoadFile(MCB& mcb, const std::string& path, std::vector<char>& data, std::int32_t& buffer_length,
             std::int32_t& file_length, bool report_open_failure) {
  std::vector<char>().swap(data);
  buffer_length = 0;
  file_length = 0;
  mcb.last_file_error = 0;

  FileHandle file(std::fopen(path.c_str(), "rb"));
  if (file) {
    // A directory opens for reading on this system but is not a file: refuse it like fopen would.
    struct stat info {};
    if (fstat(fileno(file.get()), &info) == 0 && S_ISDIR(info.st_mode)) {
      file.reset();
      errno = EISDIR;
    }
  }
  if (!file) {
    mcb.last_file_error = errno;
    if (report_open_failure) LogMsg(mcb, 5, "LoadFile", path, mcb.last_file_error);
    return -1;
  }
  if (std::fseek(file.get(), 0, SEEK_END) != 0) {
    mcb.last_file_error = errno;
    LogMsg(mcb, 6, path);
    return -1;
  }
  long end = std::ftell(file.get());
  if (end < 0) {
    mcb.last_file_error = errno;
    LogMsg(mcb, 7, path, mcb.last_file_error);
    return -1;
  }
  std::int64_t wanted = BufferLengthFor(end);
  if (wanted + 8 > std::numeric_limits<std::int32_t>::max()) {
    // Larger than any buffer length that the run can count.
    mcb.last_file_error = EFBIG;
    LogMsg(mcb, 8, wanted, "File");
    return -1;
  }
  try {
    data.assign(static_cast<std::size_t>(wanted) + 8, '\0');
  } catch (const std::bad_alloc&) {
    mcb.last_file_error = ENOMEM;
    LogMsg(mcb, 8, wanted, "File");
    return -1;
  }
  if (std::fseek(file.get(), 0, SEEK_SET) != 0) {
    mcb.last_file_error = errno;
    LogMsg(mcb, 9, path);
    std::vector<char>().swap(data);
    return -1;
  }
  std::size_t got = std::fread(data.data(), 1, static_cast<std::size_t>(end), file.get());
  if (std::ferror(file.get())) {
    mcb.last_file_error = errno;
    LogMsg(mcb, 11, path, kStreamErrorBit);
    std::vector<char>().swap(data);
    return -1;
  }
  buffer_length = static_cast<std::int32_t>(wanted);
  // A file that shrank while it was read gives what was there.
  file_length = static_cast<std::int32_t>(got);
  return 0;
}

int SaveFile(MCB& mcb, const std::string& path, std::string_view data, bool quiet, bool append) {
  FileHandle file(std::fopen(path.c_str(), append ? "ab" : "wb"));
  if (!file) {
    mcb.last_file_error = errno;
    if (!quiet) LogMsg(mcb, 5, "SaveFile", path, mcb.last_file_error);
    return -1;
  }
  if (!data.empty()) std::fwrite(data.data(), 1, data.size(), file.get());
  // A full disk may show only when the stream's buffer is written out, so flush before deciding.
  bool failed = std::ferror(file.get()) != 0 || std::fflush(file.get()) != 0;
  if (failed) {
    mcb.last_file_error = errno;
    LogMsg(mcb, 53, path, kStreamErrorBit);
    return -1;
  }
  if (std::fclose(file.release()) != 0) {
    mcb.last_file_error = errno;
    LogMsg(mcb, 53, path, kStreamErrorBit);
    return -1;
  }
  return 0;
}

}  // namespace korvane
