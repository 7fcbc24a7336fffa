// The error lines written to the log file while a start-up phase runs, kept so that the console can
// show them after "E153 Fatal error during initialisation": the log may say why a phase failed
// while the console, without them, would only say that it did.
//
// While a LoggedErrors is alive, every E message and E+++ detail line that reaches the log file is
// also kept in it, as the text without the time (lines that went to the console in place of a log
// file are not kept: they are on the console already). Collections nest; the innermost one keeps.
// At most kMaxKeptErrorLines lines are kept; Text() ends with a line that counts the rest.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane {

inline constexpr std::size_t kMaxKeptErrorLines = 100;

class LoggedErrors {
 public:
  LoggedErrors();
  ~LoggedErrors();
  LoggedErrors(const LoggedErrors&) = delete;
  LoggedErrors& operator=(const LoggedErrors&) = delete;

  /// The kept lines, each ended by a line break, then "E+++   N further error lines are in the log."
  /// when some were not kept; "" when none were logged.
  std::string Text() const;

  /// Keeps one formatted error text written to the log file (a message may span several lines).
  void Keep(std::string_view text);

  /// The innermost live collection, or none.
  static LoggedErrors* Current();

 private:
  std::string text_;
  std::size_t lines_ = 0;
  std::size_t left_out_ = 0;
  LoggedErrors* outer_;
};

}  // namespace korvane
