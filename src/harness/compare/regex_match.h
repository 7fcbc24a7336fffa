// Regular expressions of Compare, on PCRE2.
//
// A pattern is compiled with automatic callouts, so that the matcher reports each item of the pattern
// before it tries it. The callout is set per match through a match context (nothing process-wide), and
// records the last subject position and pattern item tried, which is where a failed match gave up.
// Every match runs under fixed limits, so a pattern that backtracks without end stops with an error
// code instead of holding the run.
#pragma once

#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace korvane {

struct PatternDeleter {
  void operator()(pcre2_code* code) const noexcept { pcre2_code_free(code); }
};
using CompiledPattern = std::unique_ptr<pcre2_code, PatternDeleter>;

/// A compiled pattern, or why the text does not compile.
struct CompileResult {
  CompiledPattern pattern;       ///< none when compilation failed
  std::int64_t error_offset = 0; ///< where in the text compilation stopped
  std::string error_text;        ///< PCRE2's message for the failure
};

/// Compiles the whole of `text` (line breaks included) with PCRE2_AUTO_CALLOUT and no other options.
CompileResult CompilePattern(std::string_view text);

/// The last position the matcher reported through the automatic callout.
struct CalloutRecord {
  bool seen = false;
  std::size_t subject_position = 0;  ///< offset in the data
  std::size_t pattern_position = 0;  ///< offset of the next pattern item in the pattern text
  std::size_t next_item_length = 0;  ///< length of that item in the pattern text
};

/// Limits of one match: steps of the matcher, nesting of backtracking points, and the heap the
/// matcher may take for them (KiB).
struct MatchLimits {
  std::uint32_t match_limit = 10'000'000;
  std::uint32_t depth_limit = 10'000'000;
  std::uint32_t heap_limit_kib = 256 * 1024;
};

struct MatchResult {
  int code = 0;  ///< pcre2_match's result: 0 or more a match, PCRE2_ERROR_NOMATCH, or another error
  CalloutRecord callout;
};

/// Matches `data` (start offset 0, no options) against `pattern` under `limits`.
MatchResult MatchPattern(const pcre2_code& pattern, std::string_view data, const MatchLimits& limits = {});

/// PCRE2's text for an error code ("match limit exceeded", ...).
std::string PcreErrorText(int code);

}  // namespace korvane
