// Byte, mask and regular-expression checks of Compare and their detail lines.
#include "harness/compare/data_compare.h"

#include <algorithm>
#include <cstdio>

#include "harness/log/quoted_data.h"

namespace korvane {
namespace {

// Compares bytes in memory and words the result as a CompareOutcome, without logging and without
// state between calls. The byte and mask checks stop at the first failing offset and quote the
// inputs from there; the regex check hands the data to MatchPattern and turns its code and last
// callout into lines. Lengths are compared before any byte, which keeps the later indexing in
// range. An outcome carries either an info text or error lines, never both.
constexpr std::size_t kShown = 32;          // bytes a display shows
constexpr std::int64_t kMostAtOffset = 48;  // bytes DataAtOffset shows

std::string Len(std::string_view data) { return std::to_string(data.size()); }

// At most 32 bytes from `offset`, ending early at a zero byte or at the end of the bytes; a byte
// outside printable ASCII shows as "." (message data never writes control bytes into a log).
std::string Shown(std::string_view bytes, std::size_t offset) {
  // Without this, substr would throw for an offset past the end.
  if (offset >= bytes.size()) return {};
  std::string_view piece = bytes.substr(offset, kShown);
  // With no zero byte, find returns npos and the piece stays whole; "B\0CD" is cut to "B".
  piece = piece.substr(0, piece.find('\0'));
  std::string shown;
  shown.reserve(piece.size());
  for (char c : piece) shown += PrintableOrDot(static_cast<unsigned char>(c));
  return shown;
}

std::string OffsetLine(std::size_t offset, std::string_view data) {
  char head[32];
  // Six digits are a minimum: 4321 gives 004321, while 1234566 keeps its seven digits. Ten
  // characters of text, up to 20 digits and the terminator fit into the 32 bytes.
  std::snprintf(head, sizeof head, "At offset=%06zu", offset);
  return std::string(head) + " Data=\"" + Shown(data, offset) + "\"";
}

std::string ColumnLine(std::string_view label, std::string_view bytes, std::size_t offset) {
  // The 17 blanks are as wide as "At offset=000002 ", so the label stands under "Data" while the
  // offset has six digits.
  return "                 " + std::string(label) + "=\"" + Shown(bytes, offset) + "\"";
}

CompareOutcome Matched(std::string info) {
  CompareOutcome outcome;
  outcome.matched = true;
  outcome.info = std::move(info);
  return outcome;
}

CompareOutcome Mismatch(std::vector<std::string> errors, std::optional<std::size_t> offset = std::nullopt) {
  CompareOutcome outcome;
  outcome.errors = std::move(errors);
  outcome.offset = offset;
  return outcome;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

CompareOutcome CompareFileData(std::string_view data, std::string_view comparison) {
  const std::string lengths = "DataLen=" + Len(data) + " CompFileLen=" + Len(comparison);
  // This has to come first, because std::mismatch reads as many bytes from the comparison as the
  // data has.
  if (data.size() != comparison.size()) return Mismatch({"Length error. " + lengths});
  const auto differ = std::mismatch(data.begin(), data.end(), comparison.begin());
  if (differ.first == data.end()) return Matched("Data matched. " + lengths);
  const auto offset = static_cast<std::size_t>(differ.first - data.begin());
  return Mismatch({"Data mismatch. " + lengths, OffsetLine(offset, data), ColumnLine("Comp", comparison, offset)},
                  offset);
}

CompareOutcome CompareMaskedData(std::string_view data, std::string_view comparison, std::string_view mask) {
  const std::string lengths = "DataLen=" + Len(data) + " CompFileLen=" + Len(comparison) + " CompMaskLen=" + Len(mask);
  if (data.size() != comparison.size() || data.size() != mask.size()) return Mismatch({"Length error. " + lengths});
  for (std::size_t offset = 0; offset < data.size(); ++offset) {
    const char rule = mask[offset];
    // Under '9' the comparison byte plays no part: 7 passes against 0, and a fails even against a.
    const bool fails = (rule == '=' && data[offset] != comparison[offset]) || (rule == '9' && !IsDigit(data[offset]));
    if (fails) {
      return Mismatch({"Data mismatch. " + lengths, OffsetLine(offset, data), ColumnLine("Comp", comparison, offset),
                       ColumnLine("Mask", mask, offset)},
                      offset);
    }
  }
  return Matched("Data matched. " + lengths);
}

CompareOutcome RegexOutcome(const MatchResult& result, std::string_view pattern_text, std::string_view data) {
  // PCRE2 reports a match with a code of zero or more; zero only means that not all groups could
  // be stored.
  if (result.code >= 0) return Matched("Data matched the regular expression.");
  if (result.code != PCRE2_ERROR_NOMATCH) {
    return Mismatch({"Unexpected pcre_exec() error code=" + std::to_string(result.code),
                     "PCRE2 error text=" + PcreErrorText(result.code)});
  }
  std::vector<std::string> lines = {"Data mismatch. Data does not match the regular expression"};
  const CalloutRecord& at = result.callout;
  // PCRE2 can reject data before it reaches a pattern item, for example when the data is too
  // short, and then there is no callout to report.
  if (!at.seen) {
    lines.push_back("Unable to determine exact position of mismatch. Probably first or last character");
    lines.push_back("If possible anchor the start of the regular expression with a Caret(^)");
    return Mismatch(std::move(lines));
  }
  // The range check keeps substr from throwing; a position at the very end of the pattern gives an
  // empty quote.
  const std::string_view item = at.pattern_position <= pattern_text.size()
                                    ? pattern_text.substr(at.pattern_position, at.next_item_length)
                                    : std::string_view{};
  lines.push_back("Pattern element=\"" + std::string(item) + "\" at offset=" + std::to_string(at.pattern_position) +
                  " within the regular expression");
  lines.push_back("Does not match the data in the buffer at offset=" + std::to_string(at.subject_position));
  // The matcher never reports a position past the data; the display stays inside it all the same.
  const std::size_t from = std::min(at.subject_position, data.size());
  // With 61 bytes left the display shows 48, with one byte left it shows that one.
  const std::int64_t shown = std::clamp<std::int64_t>(static_cast<std::int64_t>(data.size() - from), 0, kMostAtOffset);
  lines.push_back(FormatQuotedData("DataAtOffset=\"", kQuotedOffsetArea, data.data() + from, shown));
  return Mismatch(std::move(lines));
}

CompareOutcome CompareRegex(const pcre2_code& pattern, std::string_view pattern_text, std::string_view data,
                            const MatchLimits& limits) {
  return RegexOutcome(MatchPattern(pattern, data, limits), pattern_text, data);
}

}  // namespace korvane
