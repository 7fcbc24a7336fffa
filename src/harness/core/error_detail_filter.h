// ErrorDetailFilter: what the log file keeps under TestLog Detail="Errors".
//
// Every numbered line and every E+++ line is written. An I+++ line (the detail of what a command did)
// is written only when it belongs to an error or a warning of its test: when it follows one, up to
// the test's next numbered information line, or when one follows it before that line (a command
// writes what it did, such as the descriptor of a get, before the lines that say it failed). The
// I+++ lines of a test are therefore held from its latest numbered line on, and either written ahead
// of its next error or warning or left out at its next numbered information line: each test's lines
// keep their order (with the times they were made at). Lines of different tests (which interleave
// when tests run side by side) are held apart, by the test number the line starts with; lines
// without one form a group of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

class ErrorDetailFilter {
 public:
  /// The most I+++ lines held per test: older ones give way, so a step that writes a great deal
  /// before it fails keeps its latest lines.
  static constexpr std::size_t kMostHeld = 64;

  enum class Kind {
    kError,     ///< an E or W line, numbered or E+++
    kDetail,    ///< an I+++ line
    kNumbered,  ///< a numbered information line
  };

  /// One line to write: the message number and the line (with its time).
  using Line = std::pair<int, std::string>;

  /// Takes message `number`, a line of kind `kind` of test `test` (0: a line of no test), as
  /// `line`, and appends to `out` what is to be written now, in order: nothing (held or left out),
  /// the line, or the held lines of its test and then the line.
  void Take(Kind kind, std::int64_t test, int number, std::string line, std::vector<Line>& out);

 private:
  struct Held {
    std::deque<Line> lines;
    bool after_error = false;  // the test's latest line other than I+++ was an error or a warning
  };
  std::map<std::int64_t, Held> tests_;
};

}  // namespace korvane
