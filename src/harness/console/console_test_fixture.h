// For the console command tests: standard input fed from a pipe.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "harness/console/console_commands.h"

namespace korvane {

/// While in scope, StdIn reads `text` from a pipe (then the end of input).
class PipedInput {
 public:
  explicit PipedInput(std::string_view text) {
    int fds[2] = {-1, -1};
    if (pipe(fds) == 0) {
      std::size_t written = 0;
      while (written < text.size()) {
        const ssize_t n = write(fds[1], text.data() + written, text.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
      }
      close(fds[1]);
      stream_ = fdopen(fds[0], "r");
    }
    previous_ = SetStdInStream(stream_);
  }
  ~PipedInput() {
    SetStdInStream(previous_ == stdin ? nullptr : previous_);
    if (stream_ != nullptr) std::fclose(stream_);
  }
  PipedInput(const PipedInput&) = delete;
  PipedInput& operator=(const PipedInput&) = delete;

  std::FILE* stream() const { return stream_; }

 private:
  std::FILE* stream_ = nullptr;
  std::FILE* previous_ = nullptr;
};

}  // namespace korvane
