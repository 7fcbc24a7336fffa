// Feeds random bytes to Compare's checks: a comparison file, a comparison file under a mask, and a
// regular expression compiled from the input and matched under small limits. The first byte picks
// the check; two length bytes each cut the rest into the parts. Nothing may crash, leak or hang, and
// each outcome must agree with what the check promises.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "harness/compare/data_compare.h"
#include "harness/compare/regex_match.h"
#include "quiet_run.h"

using namespace korvane;

namespace {

/// Takes a part of the input whose length the next two bytes give (modulo what is left).
std::string_view TakePart(std::string_view& rest) {
  if (rest.size() < 2) {
    std::string_view all = rest;
    rest = {};
    return all;
  }
  const std::size_t wanted = static_cast<unsigned char>(rest[0]) | (static_cast<unsigned char>(rest[1]) << 8);
  rest.remove_prefix(2);
  const std::size_t length = wanted % (rest.size() + 1);
  std::string_view part = rest.substr(0, length);
  rest.remove_prefix(length);
  return part;
}

void CheckOutcome(const CompareOutcome& outcome) {
  FuzzCheck(outcome.matched ? outcome.errors.empty() : !outcome.errors.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 16384) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {
      std::string_view actual = TakePart(rest);
      CompareOutcome outcome = CompareFileData(actual, rest);
      CheckOutcome(outcome);
      FuzzCheck(outcome.matched == (actual == rest));
      break;
    }
    case 1: {
      std::string_view actual = TakePart(rest);
      std::string_view comparison = TakePart(rest);
      CompareOutcome outcome = CompareMaskedData(actual, comparison, rest);
      CheckOutcome(outcome);
      if (outcome.matched) {
        FuzzCheck(actual.size() == comparison.size() && actual.size() == rest.size());
        for (std::size_t i = 0; i < rest.size(); ++i) {
          if (rest[i] == '=') FuzzCheck(actual[i] == comparison[i]);
          if (rest[i] == '9') FuzzCheck(actual[i] >= '0' && actual[i] <= '9');
        }
      }
      break;
    }
    default: {
      std::string_view pattern_text = TakePart(rest);
      CompileResult compiled = CompilePattern(pattern_text);
      if (!compiled.pattern) {
        FuzzCheck(!compiled.error_text.empty());
        FuzzCheck(compiled.error_offset >= 0 &&
                  static_cast<std::size_t>(compiled.error_offset) <= pattern_text.size());
        break;
      }
      const MatchLimits limits{100'000, 1'000, 1'024};
      CheckOutcome(CompareRegex(*compiled.pattern, pattern_text, rest, limits));
      break;
    }
  }
  return 0;
}
