// The log lines kept under TestLog Detail="Errors" (see error_detail_filter.h).
#include "harness/core/error_detail_filter.h"

namespace korvane {

void ErrorDetailFilter::Take(Kind kind, std::int64_t test, int number, std::string line,
                             std::vector<Line>& out) {
  if (kind == Kind::kDetail) {
    Held& held = tests_[test];
    if (held.after_error) {
      out.emplace_back(number, std::move(line));
      return;
    }
    if (held.lines.size() == kMostHeld) held.lines.pop_front();
    held.lines.emplace_back(number, std::move(line));
    return;
  }
  if (kind == Kind::kError) {
    Held& held = tests_[test];
    for (Line& kept : held.lines) out.push_back(std::move(kept));
    held.lines.clear();
    held.after_error = true;
  } else {
    tests_.erase(test);  // a numbered information line: what is held belongs to no error
  }
  out.emplace_back(number, std::move(line));
}

}  // namespace korvane
