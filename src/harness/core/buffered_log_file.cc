// Buffered log and report files. Covered by buffered_log_file_test.cc, message_writers_test.cc and
// the e2e case log_on_full_device.
#include "harness/core/buffered_log_file.h"

#include <algorithm>
#include <utility>

namespace korvane {
namespace {

std::uint64_t next_sequence = 0;

// The files that hold a stream, in the order they took it.
std::vector<BufferedLogFile*>& OpenFiles() {
  static std::vector<BufferedLogFile*> files;
  return files;
}

// The bytes of `data` that reached the file: all of them, or fewer when the write failed. The stream
// is unbuffered, so what fwrite reports written has been handed to the system.
std::size_t WriteOut(std::FILE* stream, std::string_view data) {
  std::size_t done = std::fwrite(data.data(), 1, data.size(), stream);
  if (std::fflush(stream) != 0 || std::ferror(stream)) {
    std::clearerr(stream);
    done = std::min(done, data.size() - 1);
  }
  return done;
}

}  // namespace

BufferedLogFile::~BufferedLogFile() { reset(); }

void BufferedLogFile::reset(std::FILE* stream) {
  Flush();
  Detach();
  stream_.reset(stream);
  if (stream != nullptr) {
    std::setvbuf(stream, nullptr, _IONBF, 0);
    Attach();
  }
}

std::FILE* BufferedLogFile::release() {
  Flush();
  Detach();
  return stream_.release();
}

void BufferedLogFile::Append(std::string_view line, int message, int write_error) {
  if (!stream_ || line.empty()) return;
  pending_.append(line);
  lines_.push_back({pending_.size(), {next_sequence++, message, write_error}});
}

std::vector<LostLogLine> BufferedLogFile::Flush() {
  std::vector<LostLogLine> lost;
  if (pending_.empty()) return lost;
  const std::string_view data = pending_;
  const std::size_t written = stream_ ? WriteOut(stream_.get(), data) : 0;
  if (written < data.size()) {
    std::size_t begin = 0;
    for (const Line& line : lines_) {
      if (line.end > written) {
        // The line the failure cut is partly in the file; each later one is tried on its own.
        const bool cut = begin < written;
        if (cut || !stream_ || WriteOut(stream_.get(), data.substr(begin, line.end - begin)) < line.end - begin) {
          lost.push_back(line.origin);
        }
      }
      begin = line.end;
    }
  }
  // Emptied before the caller reports the losses, which may flush again on the way to the console.
  pending_.clear();
  lines_.clear();
  return lost;
}

void BufferedLogFile::Attach() { OpenFiles().push_back(this); }

void BufferedLogFile::Detach() { std::erase(OpenFiles(), this); }

std::vector<LostLogLine> FlushInOrder(std::span<BufferedLogFile* const> files) {
  std::vector<LostLogLine> lost;
  for (BufferedLogFile* file : files) {
    if (file->PendingBytes() == 0) continue;
    std::vector<LostLogLine> more = file->Flush();
    lost.insert(lost.end(), more.begin(), more.end());
  }
  std::sort(lost.begin(), lost.end(),
            [](const LostLogLine& a, const LostLogLine& b) { return a.sequence < b.sequence; });
  return lost;
}

std::vector<LostLogLine> FlushOpenLogFiles() { return FlushInOrder(OpenFiles()); }

}  // namespace korvane
