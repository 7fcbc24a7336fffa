// Compiling and matching the regular expressions of Compare.
#include "harness/compare/regex_match.h"

namespace korvane {
namespace {

// Compiles a pattern into a PCRE2 code owned by the result and runs single matches of it under
// limits. CompilePattern asks for automatic callouts, and MatchPattern hooks CompareCallout into a
// context made for that one match, so each reported item overwrites the record inside the result
// to be returned. PCRE2's codes and offsets are handed on as they are, and PcreErrorText turns a
// code into words.
struct ContextDeleter {
  void operator()(pcre2_match_context* context) const noexcept { pcre2_match_context_free(context); }
};
struct MatchDataDeleter {
  void operator()(pcre2_match_data* data) const noexcept { pcre2_match_data_free(data); }
};

// The automatic callout: keeps the matcher's current position in the record of this match and lets
// matching go on.
int CompareCallout(pcre2_callout_block* block, void* data) {
  auto* record = static_cast<CalloutRecord*>(data);
  // Stays false when PCRE2 settles a match without trying an item, as its start optimisations can;
  // the zero positions then mean nothing.
  record->seen = true;
  record->subject_position = block->current_position;
  record->pattern_position = block->pattern_position;
  record->next_item_length = block->next_item_length;
  return 0;
}

}  // namespace

std::string PcreErrorText(int code) {
  PCRE2_UCHAR text[256];
  const int length = pcre2_get_error_message(code, text, sizeof text);
  // A negative length means that PCRE2 has no text for the code, so the number itself is shown.
  if (length < 0) return "unknown error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
}

CompileResult CompilePattern(std::string_view text) {
  CompileResult result;
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  // A null pattern pointer is refused even with length 0, so an empty text compiles from "".
  const auto* pattern = reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data());
  result.pattern.reset(pcre2_compile(pattern, text.size(), PCRE2_AUTO_CALLOUT, &error_code, &error_offset, nullptr));
  if (!result.pattern) {
    result.error_offset = static_cast<std::int64_t>(error_offset);
    result.error_text = PcreErrorText(error_code);
  }
  return result;
}

MatchResult MatchPattern(const pcre2_code& pattern, std::string_view data, const MatchLimits& limits) {
  MatchResult result;
  std::unique_ptr<pcre2_match_context, ContextDeleter> context(pcre2_match_context_create(nullptr));
  // One pair of offsets is enough, as only the code is used. A match of (a)(b) sets more groups
  // than fit and so returns 0, which still counts as a match.
  std::unique_ptr<pcre2_match_data, MatchDataDeleter> match_data(pcre2_match_data_create(1, nullptr));
  if (!context || !match_data) {
    result.code = PCRE2_ERROR_NOMEMORY;
    return result;
  }
  pcre2_set_callout(context.get(), CompareCallout, &result.callout);
  pcre2_set_match_limit(context.get(), limits.match_limit);
  pcre2_set_depth_limit(context.get(), limits.depth_limit);
  pcre2_set_heap_limit(context.get(), limits.heap_limit_kib);
  const auto* subject = reinterpret_cast<PCRE2_SPTR>(data.empty() ? "" : data.data());
  result.code = pcre2_match(&pattern, subject, data.size(), 0, 0, match_data.get(), context.get());
  return result;
}

}  // namespace korvane
