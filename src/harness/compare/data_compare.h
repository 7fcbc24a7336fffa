// The checks of Compare on bytes already in memory, and the detail lines that say where the data and
// the expectation part: a comparison file byte for byte, a comparison file under a mask, a regular
// expression.
//
//   data "ABC", comparison "ABD"  ->  Data mismatch. DataLen=3 CompFileLen=3
//                                     At offset=000002 Data="C"
//                                                      Comp="D"
//
// A display shows at most 32 bytes from the offset and stops at a zero byte or the end of the data;
// a byte outside printable ASCII shows as ".".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/compare/regex_match.h"

namespace korvane {

/// The outcome of one check: the error detail lines of a mismatch, or the information line of a match.
struct CompareOutcome {
  bool matched = false;
  std::vector<std::string> errors;  ///< texts of the E+++ lines, in order
  std::string info;                 ///< text of the I+++ line when matched
  std::optional<std::size_t> offset;  ///< the first differing byte of a byte comparison
};

/// The data must equal the comparison bytes: same length, then the same bytes.
CompareOutcome CompareFileData(std::string_view data, std::string_view comparison);

/// The data, the comparison bytes and the mask must have one length; at each offset the mask byte
/// decides: '=' the bytes must be equal, '9' the data byte must be a decimal digit, any other byte
/// leaves the offset unexamined.
CompareOutcome CompareMaskedData(std::string_view data, std::string_view comparison, std::string_view mask);

/// Matches the data against a compiled pattern; `pattern_text` is the text it was compiled from,
/// quoted in the position lines of a failed match. A match that stops on an error (a limit reached,
/// say) is a mismatch that names the error.
CompareOutcome CompareRegex(const pcre2_code& pattern, std::string_view pattern_text, std::string_view data,
                            const MatchLimits& limits = {});

/// The lines of a match result (CompareRegex without the matching).
CompareOutcome RegexOutcome(const MatchResult& result, std::string_view pattern_text, std::string_view data);

}  // namespace korvane
