// Error lines of the log kept for the console.
#include "harness/log/logged_errors.h"

#include <algorithm>

#include "harness/log/catalogue.h"
#include "harness/log/message_format.h"

namespace korvane {
namespace {
LoggedErrors* g_current = nullptr;
}  // namespace

// Collections form a stack through outer_, so they must be destroyed in the reverse order of their
// creation.
LoggedErrors::LoggedErrors() : outer_(g_current) { g_current = this; }

LoggedErrors::~LoggedErrors() { g_current = outer_; }

LoggedErrors* LoggedErrors::Current() { return g_current; }

void LoggedErrors::Keep(std::string_view text) {
  // Text without a line break still counts as one line.
  const auto lines = static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, std::count(text.begin(), text.end(), '\n')));
  // A message is kept whole or left out whole. With 99 lines kept, one of two lines is left out,
  // yet a later single line still fits.
  if (lines_ + lines > kMaxKeptErrorLines) {
    left_out_ += lines;
    return;
  }
  lines_ += lines;
  text_ += text;
  if (!text.ends_with('\n')) text_ += '\n';
}

std::string LoggedErrors::Text() const {
  if (left_out_ == 0) return text_;
  const std::string more = std::to_string(left_out_) + " further error lines are in the log";
  return text_ + FormatMsg(kErrorDetail, more);
}

}  // namespace korvane
