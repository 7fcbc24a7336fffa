// For tests: points the console at a temporary file while in scope and reads back what was written.
#pragma once

#include <cstdio>
#include <string>

#include "harness/log/console.h"

namespace korvane {

class ConsoleCapture {
 public:
  ConsoleCapture() : file_(std::tmpfile()), previous_(SetConsoleStream(file_)) {}
  ~ConsoleCapture() {
    SetConsoleStream(previous_ == stdout ? nullptr : previous_);
    if (file_) std::fclose(file_);
  }
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  /// Everything written to the console since the capture began.
  std::string Text() const {
    std::string text;
    if (!file_) return text;
    std::fflush(file_);
    long end = std::ftell(file_);
    std::rewind(file_);
    text.resize(end > 0 ? static_cast<std::size_t>(end) : 0);
    if (!text.empty()) text.resize(std::fread(text.data(), 1, text.size(), file_));
    std::fseek(file_, 0, SEEK_END);
    return text;
  }

 private:
  std::FILE* file_;
  std::FILE* previous_;
};

}  // namespace korvane
