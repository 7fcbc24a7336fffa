// ParseInteger, ParseDouble, IsInteger and IsDouble.
#include "harness/core/numbers.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>

#include "harness/core/mcb.h"
#include "harness/log/catalogue.h"

namespace korvane {
namespace {

// A plain range check does not depend on the locale and is simply false for a negative char, for
// which std::isdigit would be undefined.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Removes one "-" at most: "--5" becomes "-5", which the digit checks of the callers then refuse.
// The result is a view into the caller's text, not a copy.
std::string_view Unsigned(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return text;
}

// Marks the failure of a conversion: the test's result and the run's flag.
void FailConversion(MCB& mcb, TestInfoBlk* test) {
  if (test != nullptr) test->result = -1;
  mcb.Fail();
}

}  // namespace

bool IsInteger(std::optional<std::string_view> text) {
  if (!text) return false;
  std::string_view digits = Unsigned(*text);
  if (digits.empty()) return false;
  for (char c : digits) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

bool IsDouble(std::optional<std::string_view> text) {
  if (!text) return false;
  std::string_view body = Unsigned(*text);
  if (body.empty()) return false;
  // Counts the points seen so far; the second one refuses the text.
  int points = 0;
  for (char c : body) {
    if (c == '.') {
      if (++points > 1) return false;
    } else if (!IsDigit(c)) {
      return false;
    }
  }
  return true;
}

std::int32_t ParseInteger(MCB& mcb, TestInfoBlk* test, std::optional<std::string_view> text,
                          std::string_view what) {
  if (!text) {
    LogMsg(mcb, 24, "NULL", what);
    FailConversion(mcb, test);
    return 0;
  }
  // Looks at what is left after the sign, so "-" alone is reported as "EmptyString" too and never
  // gets to the digit check.
  if (Unsigned(*text).empty()) {
    LogMsg(mcb, 24, "EmptyString", what);
    FailConversion(mcb, test);
    return 0;
  }
  std::int32_t value = 0;
  const char* first = text->data();
  const char* last = first + text->size();
  // Only "-" and digits pass; a value outside 32 bits is refused like a non-numeric one rather than
  // wrapped into a different number.
  bool numeric = IsInteger(text);
  if (numeric) {
    // Reads the whole text with its sign, because "-2147483648" fits 32 bits while its digits
    // alone do not. IsInteger has to pass first: from_chars would read "12a" as 12 and report no
    // error.
    auto [end, ec] = std::from_chars(first, last, value);
    numeric = ec == std::errc() && end == last;
  }
  if (!numeric) {
    if (test != nullptr) {
      LogMsg(mcb, 198, test->number, *text, what);
    } else {
      LogMsg(mcb, 24, *text, what);
    }
    FailConversion(mcb, test);
    return 0;
  }
  return value;
}

double ParseDouble(MCB& mcb, TestInfoBlk* test, std::optional<std::string_view> text,
                   std::string_view what) {
  if (!text) {
    LogMsg(mcb, 24, "NULL", what);
    FailConversion(mcb, test);
    return 0.0;
  }
  if (text->empty()) {
    LogMsg(mcb, 24, "EmptyString", what);
    FailConversion(mcb, test);
    return 0.0;
  }
  // Only the kind of character is checked here, not the number of points, so "1.5.2" passes and
  // the conversion below stops at its second point.
  for (char c : Unsigned(*text)) {
    if (!IsDigit(c) && c != '.') {
      if (test != nullptr) {
        test->result = -1;
      } else {
        LogMsg(mcb, 24, *text, what);
        mcb.Fail();
      }
      return 0.0;
    }
  }
  // The leading decimal number: "1.5.2" gives 1.5, "-" and "." give 0.
  double value = 0.0;
  const char* first = text->data();
  auto [end, ec] = std::from_chars(first, first + text->size(), value, std::chars_format::fixed);
  // from_chars leaves the value unset when the number is too large or too small for a double, so
  // strtod supplies the nearest result, such as infinity or zero. It needs a closing zero, which a
  // string_view does not promise, hence the copy.
  if (ec == std::errc::result_out_of_range) {
    std::string copy(*text);
    return std::strtod(copy.c_str(), nullptr);
  }
  return ec == std::errc() ? value : 0.0;
}

std::string ShortestDoubleText(double value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  // to_chars writes no closing zero; the end of the text is known only from result.ptr.
  return std::string(text, result.ptr);
}

}  // namespace korvane
