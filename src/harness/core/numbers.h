// Strict conversion of value texts to numbers.
//
// A missing text (nullopt) and an empty one are reported differently: E024 with "NULL" or
// "EmptyString". Failures set the test's result to -1 (when a test is given) and, except where
// noted, the run's failure flag.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// An optional "-" and one or more decimal digits, nothing else. Failure returns 0: E024 for a
/// missing or empty text (or "-" alone), E198 (E024 without a test) for any other character.
std::int32_t ParseInteger(MCB& mcb, TestInfoBlk* test, std::optional<std::string_view> text,
                          std::string_view what);

/// An optional "-" and digits and "." in any number. Missing or empty: E024. Another character:
/// with a test, result -1 only (no message, no failure flag); without one, E024 and the flag.
/// Success returns the leading decimal number of the text.
double ParseDouble(MCB& mcb, TestInfoBlk* test, std::optional<std::string_view> text,
                   std::string_view what);

/// The shortest fixed-point text that reads back as `value` ("50", "0.5", "12.75", "0.000001").
std::string ShortestDoubleText(double value);

/// An optional "-" and one or more digits. No messages.
bool IsInteger(std::optional<std::string_view> text);
/// An optional "-" and one or more digits or ".", with at most one ".". No messages.
bool IsDouble(std::optional<std::string_view> text);

}  // namespace korvane
