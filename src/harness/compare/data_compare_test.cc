// The byte, mask and regular-expression checks of Compare and their detail lines.
#include "harness/compare/data_compare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane {
namespace {

using Lines = std::vector<std::string>;
using namespace std::string_literals;

// Checks the byte, mask and regex comparisons with tables of inputs and the exact texts they must
// give, then the compile errors, match limits and callout records beneath them. A loop names its
// row with SCOPED_TRACE, so a failure tells which case broke. The texts have no message prefix and
// no closing full stop, since those belong to the command that logs them. A regex row is first
// compiled by Compile, and its pattern text is passed along again because the position lines quote
// it.
struct FileCase {
  const char* name;
  std::string data;
  std::string comparison;
  bool matched;
  Lines errors;
  std::string info;
};

TEST(CompareFileData, ReportsTheFirstDifferenceOrTheLengths) {
  // These 42 characters are longer than the 32 a display shows. The row that uses them differs in
  // the first byte, so the expected quotes are the first 32 bytes of the data, and X with the 31
  // bytes after it.
  const std::string long_data = "0123456789abcdefghijklmnopqrstuvwxyzABCDEF";
  // Texts with a zero byte need the s suffix: a plain literal converted to std::string would end
  // at the first zero byte, and the bytes behind it would not be tested. In the length row the
  // contents differ as well, yet only the length line is expected. In the row with control bytes
  // the first six bytes agree, so the display starts at offset 6, and 7F and FF behind "ok" show
  // as full stops.
  const std::vector<FileCase> cases = {
      {"equal", "ABC", "ABC", true, {}, "Data matched. DataLen=3 CompFileLen=3"},
      {"both empty", "", "", true, {}, "Data matched. DataLen=0 CompFileLen=0"},
      {"last byte differs",
       "ABC",
       "ABD",
       false,
       {"Data mismatch. DataLen=3 CompFileLen=3", "At offset=000002 Data=\"C\"", "                 Comp=\"D\""},
       ""},
      {"first byte differs",
       "xBC",
       "ABC",
       false,
       {"Data mismatch. DataLen=3 CompFileLen=3", "At offset=000000 Data=\"xBC\"", "                 Comp=\"ABC\""},
       ""},
      {"lengths differ: no byte comparison", std::string(10, 'a'), std::string(11, 'b'), false,
       {"Length error. DataLen=10 CompFileLen=11"}, ""},
      {"display stops at 32 bytes",
       long_data,
       "X" + long_data.substr(1),
       false,
       {"Data mismatch. DataLen=42 CompFileLen=42", "At offset=000000 Data=\"" + long_data.substr(0, 32) + "\"",
        "                 Comp=\"X" + long_data.substr(1, 31) + "\""},
       ""},
      {"display stops at a zero byte",
       "AB\0CD"s,
       "AX\0CD"s,
       false,
       {"Data mismatch. DataLen=5 CompFileLen=5", "At offset=000001 Data=\"B\"", "                 Comp=\"X\""},
       ""},
      {"difference behind a zero byte is found", "A\0B"s, "A\0C"s, false,
       {"Data mismatch. DataLen=3 CompFileLen=3", "At offset=000002 Data=\"B\"", "                 Comp=\"C\""}, ""},
      {"control and high bytes show as full stops", "\x02\x01\x1b[2Jok\x7f\xff"s, "\x02\x01\x1b[2Jno\x7f\xff"s, false,
       {"Data mismatch. DataLen=10 CompFileLen=10", "At offset=000006 Data=\"ok..\"", "                 Comp=\"no..\""},
       ""},
      {"the window shows them too", "\x02\x01x"s, "\x02\x01y"s, false,
       {"Data mismatch. DataLen=3 CompFileLen=3", "At offset=000002 Data=\"x\"", "                 Comp=\"y\""}, ""},
      {"from the first byte", "\x02\x01"s, "\x02\x02"s, false,
       {"Data mismatch. DataLen=2 CompFileLen=2", "At offset=000001 Data=\".\"", "                 Comp=\".\""}, ""},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CompareOutcome outcome = CompareFileData(c.data, c.comparison);
    EXPECT_EQ(outcome.matched, c.matched);
    EXPECT_EQ(outcome.errors, c.errors);
    // Comparing info in mismatch rows too makes sure that it stays empty there.
    EXPECT_EQ(outcome.info, c.info);
  }
}

TEST(CompareFileData, OffsetsAreSixDigitsWide) {
  std::string data(1234567, 'a');
  std::string comparison = data;
  // The last index is one less than the length. Seven digits go beyond the minimum width and must
  // not be cut, and the single byte left is the whole display.
  comparison[1234566] = 'b';
  EXPECT_EQ(CompareFileData(data, comparison).errors.at(1), "At offset=1234566 Data=\"a\"");
  // Starting again from a copy leaves exactly one difference, now at 4321, which is filled up to
  // 004321. Far more than 32 bytes follow it, so the display is full.
  comparison = data;
  comparison[4321] = 'b';
  EXPECT_EQ(CompareFileData(data, comparison).errors.at(1), "At offset=004321 Data=\"" + std::string(32, 'a') + "\"");
}

struct MaskCase {
  const char* name;
  std::string data;
  std::string comparison;
  std::string mask;
  Lines errors;  // empty: a match
};

TEST(CompareMaskedData, TheMaskByteDecidesEachOffset) {
  // In the row with "999" the data "12a" passes at offsets 0 and 1, although 1 and 2 differ from
  // the comparison, and fails at offset 2, where both bytes are a: the digit rule looks at the
  // data alone. The length rows make each of the three inputs too short in turn or leave the
  // comparison empty, and the mask bytes are then not consulted. A blank in the mask has no rule,
  // so "abc" passes against "xyz".
  const std::vector<MaskCase> cases = {
      {"equal, any digit, unexamined", "A7z", "A0q", "=9X", {}},
      {"all unexamined", "abc", "xyz", "   ", {}},
      {"all empty", "", "", "", {}},
      {"'=' differs",
       "A7z",
       "B0q",
       "=9X",
       {"Data mismatch. DataLen=3 CompFileLen=3 CompMaskLen=3", "At offset=000000 Data=\"A7z\"",
        "                 Comp=\"B0q\"", "                 Mask=\"=9X\""}},
      {"'9' over a letter",
       "A7z",
       "A0q",
       "==9",
       {"Data mismatch. DataLen=3 CompFileLen=3 CompMaskLen=3", "At offset=000001 Data=\"7z\"",
        "                 Comp=\"0q\"", "                 Mask=\"=9\""}},
      {"'9' wants a digit whatever the comparison byte",
       "12a",
       "aaa",
       "999",
       {"Data mismatch. DataLen=3 CompFileLen=3 CompMaskLen=3", "At offset=000002 Data=\"a\"",
        "                 Comp=\"a\"", "                 Mask=\"9\""}},
      {"mask shorter", "abc", "abc", "==", {"Length error. DataLen=3 CompFileLen=3 CompMaskLen=2"}},
      {"comparison shorter", "abc", "ab", "===", {"Length error. DataLen=3 CompFileLen=2 CompMaskLen=3"}},
      {"mask without comparison file", "abc", "", "===", {"Length error. DataLen=3 CompFileLen=0 CompMaskLen=3"}},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CompareOutcome outcome = CompareMaskedData(c.data, c.comparison, c.mask);
    // The row has no separate flag: an empty error list stands for an expected match.
    EXPECT_EQ(outcome.matched, c.errors.empty());
    EXPECT_EQ(outcome.errors, c.errors);
    const std::string lengths = "DataLen=" + std::to_string(c.data.size()) + " CompFileLen=" +
                                std::to_string(c.comparison.size()) + " CompMaskLen=" + std::to_string(c.mask.size());
    EXPECT_EQ(outcome.info, c.errors.empty() ? "Data matched. " + lengths : "");
  }
}

// A compiled pattern for the tests; fails the test when the text does not compile.
CompiledPattern Compile(const std::string& text) {
  CompileResult result = CompilePattern(text);
  // This records a failure but does not stop the test, so the result can be empty and a caller has
  // to check it before dereferencing.
  EXPECT_TRUE(result.pattern) << text << ": " << result.error_text;
  // The move has to be spelled out, because a member of a local object is not moved implicitly on
  // return.
  return std::move(result.pattern);
}

struct RegexCase {
  const char* name;
  std::string pattern;
  std::string data;
  Lines errors;  // empty: a match
};

TEST(CompareRegex, MatchesOrSaysWhereTheMatcherGaveUp) {
  // In the row with "ABCx" the caret and ABC take pattern offsets 0 to 3, so the class is at 4,
  // and the data fails at 3 on the x. The rows without a position are turned down before an item
  // is tried: "AB" is shorter than the three characters its pattern needs, and "abc" holds no X to
  // start from. In the last row 61 bytes follow the A, and the display ends after 48 of them.
  const std::vector<RegexCase> cases = {
      {"whole data", "^ABC[0-9]+$", "ABC123", {}},
      {"unanchored inside", "B.D", "xxBcDxx", {}},
      {"empty pattern matches anything", "", "data", {}},
      {"empty data", "^$", "", {}},
      {"anchored, fails on a later item",
       "^ABC[0-9]+$",
       "ABCx",
       {"Data mismatch. Data does not match the regular expression",
        "Pattern element=\"[0-9]+\" at offset=4 within the regular expression",
        "Does not match the data in the buffer at offset=3", "DataAtOffset=\"x\""}},
      {"a line break in the pattern must be in the data",
       "^AB\n",
       "ABC",
       {"Data mismatch. Data does not match the regular expression",
        "Pattern element=\"\n\" at offset=3 within the regular expression",
        "Does not match the data in the buffer at offset=2", "DataAtOffset=\"C\""}},
      {"data shorter than the pattern needs: no position",
       "^AB\n",
       "AB",
       {"Data mismatch. Data does not match the regular expression",
        "Unable to determine exact position of mismatch. Probably first or last character",
        "If possible anchor the start of the regular expression with a Caret(^)"}},
      {"failed before any item: no position",
       "XYZ",
       "abc",
       {"Data mismatch. Data does not match the regular expression",
        "Unable to determine exact position of mismatch. Probably first or last character",
        "If possible anchor the start of the regular expression with a Caret(^)"}},
      {"unprintable data shows as full stops",
       "^A\\d",
       "A\tz\n",
       {"Data mismatch. Data does not match the regular expression",
        "Pattern element=\"\\d\" at offset=2 within the regular expression",
        "Does not match the data in the buffer at offset=1", "DataAtOffset=\".z.\""}},
      {"data at the offset: at most 48 bytes",
       "^A\\d",
       "A" + std::string(60, 'z') + "\n",
       {"Data mismatch. Data does not match the regular expression",
        "Pattern element=\"\\d\" at offset=2 within the regular expression",
        "Does not match the data in the buffer at offset=1",
        "DataAtOffset=\"" + std::string(48, 'z') + "\""}},
  };
  for (const RegexCase& c : cases) {
    SCOPED_TRACE(c.name);
    CompiledPattern pattern = Compile(c.pattern);
    // A null pattern is dereferenced in the next statement, so the test has to end here if the
    // compile failed.
    ASSERT_TRUE(pattern);
    // The original text goes in beside the compiled pattern; a wrong text here would leave the
    // match result alone but spoil the quoted element.
    const CompareOutcome outcome = CompareRegex(*pattern, c.pattern, c.data);
    EXPECT_EQ(outcome.matched, c.errors.empty());
    EXPECT_EQ(outcome.errors, c.errors);
    EXPECT_EQ(outcome.info, c.errors.empty() ? "Data matched the regular expression." : "");
  }
}

TEST(CompareRegex, ARunawayPatternStopsAtTheLimitAsAMismatch) {
  // (a+)+$ against many a's and a b tries every split of the a's before it fails.
  const std::string pattern_text = "(a+)+$";
  CompiledPattern pattern = Compile(pattern_text);
  ASSERT_TRUE(pattern);
  // The b at the end means that no split of the 40 a's can reach the dollar sign, so without a
  // limit the work would roughly double with each further a.
  const std::string data = std::string(40, 'a') + "b";
  const Lines limited = {"Unexpected pcre_exec() error code=-47", "PCRE2 error text=match limit exceeded"};

  MatchLimits small;
  // A limit well below the work this pattern needs, passed explicitly to show that the caller's
  // value reaches the matcher.
  small.match_limit = 100'000;
  EXPECT_EQ(CompareRegex(*pattern, pattern_text, data, small).errors, limited);
  // The default limits stop it too.
  const CompareOutcome outcome = CompareRegex(*pattern, pattern_text, data);
  EXPECT_FALSE(outcome.matched);
  EXPECT_EQ(outcome.errors, limited);

  MatchLimits shallow;
  // Only the depth is lowered and the match limit keeps its default, so the depth limit is hit
  // first and the code is -53 instead of -47.
  shallow.depth_limit = 5;
  EXPECT_EQ(CompareRegex(*pattern, pattern_text, data, shallow).errors,
            (Lines{"Unexpected pcre_exec() error code=-53", "PCRE2 error text=matching depth limit exceeded"}));
}

TEST(CompilePattern, GivesTheOffsetAndTextOfAnError) {
  struct Case {
    std::string text;
    std::int64_t offset;
    std::string error;
  };
  // Offsets count from zero into the pattern. The two unclosed patterns are both four characters
  // long and report 4, the end of the text; in "a{2,1}" position 5 is the closing brace, and "*a"
  // fails at its first character. The wording is that of PCRE2 and is compared exactly.
  const std::vector<Case> cases = {
      {"(abc", 4, "missing closing parenthesis"},
      {"ab[c", 4, "missing terminating ] for character class"},
      {"a{2,1}", 5, "numbers out of order in {} quantifier"},
      {"*a", 0, "quantifier does not follow a repeatable item"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CompileResult result = CompilePattern(c.text);
    EXPECT_FALSE(result.pattern);
    EXPECT_EQ(result.error_offset, c.offset);
    EXPECT_EQ(result.error_text, c.error);
  }
}

TEST(MatchPattern, RecordsTheLastCalloutOfEachMatchOnItsOwn) {
  CompiledPattern first = Compile("^ab");
  CompiledPattern second = Compile("^xyz");
  const MatchResult a = MatchPattern(*first, "ax");
  // Both matches are made before either result is read, so the record of the first has to outlast
  // the second match.
  const MatchResult b = MatchPattern(*second, "xqq");
  EXPECT_EQ(a.code, PCRE2_ERROR_NOMATCH);
  EXPECT_TRUE(a.callout.seen);
  // The a matches at offset 0, so the last item tried is the b: pattern position 2, after the
  // caret and the a, one character long, against data offset 1. The second pattern gives the same
  // numbers, with x matched and y tried against q.
  EXPECT_EQ(a.callout.subject_position, 1u);
  EXPECT_EQ(a.callout.pattern_position, 2u);
  EXPECT_EQ(a.callout.next_item_length, 1u);
  EXPECT_TRUE(b.callout.seen);
  EXPECT_EQ(b.callout.subject_position, 1u);
  EXPECT_EQ(b.callout.pattern_position, 2u);
  // The pattern can be used again after a failed match. The c is left over, which is no obstacle
  // because the pattern is not anchored at the end.
  EXPECT_GE(MatchPattern(*first, "abc").code, 0);
}

}  // namespace
}  // namespace korvane
