// A log or report file written through a buffer: lines are appended whole and reach the file when
// the owner flushes, all that is pending in one write(2). A run writes many short lines per step;
// writing each on its own made the system calls cost about as much as the run's own work.
//
// Each line keeps the number of its catalogue message and the number of the message that reports its
// loss (E010, E029), so a failed write is told line by line as before: Flush returns the lines that did
// not reach the file. When the one write fails, the lines wholly written before the failure stay, the
// line it cut is lost, and every later line is tried again on its own, so a failing file loses exactly
// the lines that writing them one at a time would lose, and a file that recovers gets the rest.
//
// Every file that holds a stream is on one process-wide list: FlushOpenLogFiles writes them all out and
// returns their lost lines in the order the lines were made (across files), which is the order in
// which their losses are told; FlushInOrder does the same for the files it is given. A buffer flushed implicitly (reset, release, destruction) writes what it
// holds and tells nothing; the run flushes explicitly before it lets go of a file.
//
// Single-threaded; not copyable or movable (the list holds its address).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "harness/core/file_handle.h"

namespace korvane {

/// A line that did not reach its file.
struct LostLogLine {
  std::uint64_t sequence = 0;  ///< when it was made, counted across every buffered file
  int message = 0;             ///< its catalogue number
  int write_error = 0;         ///< the message that reports the loss (E010, E029)
};

class BufferedLogFile {
 public:
  BufferedLogFile() = default;
  ~BufferedLogFile();
  BufferedLogFile(const BufferedLogFile&) = delete;
  BufferedLogFile& operator=(const BufferedLogFile&) = delete;

  /// Writes out what is pending, closes the stream held, and takes `stream` (null: none). The stream
  /// is made unbuffered, so each flush is one write(2) of the lines as made.
  void reset(std::FILE* stream = nullptr);
  /// Writes out what is pending and gives up the stream without closing it.
  std::FILE* release();

  std::FILE* get() const { return stream_.get(); }
  explicit operator bool() const { return stream_ != nullptr; }
  friend bool operator==(const BufferedLogFile& file, std::nullptr_t) { return !file; }

  /// Appends one line as it is to be written (time stamp, text, line break). Nothing is kept
  /// without a stream.
  void Append(std::string_view line, int message, int write_error);

  /// Bytes appended and not yet written.
  std::size_t PendingBytes() const { return pending_.size(); }

  /// Writes every pending line; returns those that did not reach the file, in order.
  std::vector<LostLogLine> Flush();

 private:
  struct Line {
    std::size_t end = 0;  // offset behind the line in pending_
    LostLogLine origin;
  };

  void Attach();
  void Detach();

  FileHandle stream_;
  std::string pending_;
  std::vector<Line> lines_;
};

/// Flushes each of `files` in turn; returns their lost lines in the order made, across the files.
std::vector<LostLogLine> FlushInOrder(std::span<BufferedLogFile* const> files);

/// Flushes every buffered file that holds a stream (FlushInOrder over them, in the order they took it).
std::vector<LostLogLine> FlushOpenLogFiles();

}  // namespace korvane
