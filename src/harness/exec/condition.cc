// EvaluateCondition and EvaluateBuffer. Covered by condition_test.cc.
#include "harness/exec/condition.h"

#include <array>
#include <cctype>
#include <new>

#include "harness/core/alloc_failure.h"
#include "harness/core/mcb.h"
#include "harness/core/numbers.h"
#include "harness/core/test_info_blk.h"
#include "harness/exec/arithmetic.h"
#include "harness/log/catalogue.h"

namespace korvane {
namespace {

// This number is what LogMsg gets for a missing predicate, a finished condition and a missing Eval
// operator alike, so all three come out as I255 lines.
constexpr int kConditionMessage = 255;
constexpr std::string_view kUnknown = "Unknown";

enum class Predicate { kEq, kNe, kGt, kLt, kGe, kLe };

struct PredicateWord {
  std::string_view text;
  Predicate predicate;
};

// The order here is the search order. EvaluateCopy takes the first entry that occurs anywhere, so
// moving an entry changes results: "1.LE.2.GT.3" splits at .GT. into "1.LE.2" and "3", because
// .GT. stands before .LE. here.
constexpr std::array<PredicateWord, 6> kPredicates = {{
    {".EQ.", Predicate::kEq},
    {".NE.", Predicate::kNe},
    {".GT.", Predicate::kGt},
    {".LT.", Predicate::kLt},
    {".GE.", Predicate::kGe},
    {".LE.", Predicate::kLe},
}};

struct OperatorWord {
  std::string_view text;
  ArithOp op;
};

// Searched in this order as well: "1.ADD.2.SUB.1" splits at .ADD., and the right operand "2.SUB.1"
// then counts by its leading value 2, which gives 3.
constexpr std::array<OperatorWord, 5> kOperators = {{
    {".ADD.", ArithOp::kAdd},
    {".SUB.", ArithOp::kSubtract},
    {".MUL.", ArithOp::kMultiply},
    {".DIV.", ArithOp::kDivide},
    {".REM.", ArithOp::kRemainder},
}};

// The cast is needed because std::isspace is undefined for negative values other than EOF, and a
// plain char may be negative.
bool IsWhiteSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Turns the sign of a three-way comparison of left with right into the truth of the predicate, so
// the string, double and integer comparisons share one table of outcomes.
bool Holds(Predicate p, int r) {
  switch (p) {
    case Predicate::kEq: return r == 0;
    case Predicate::kNe: return r != 0;
    case Predicate::kGt: return r > 0;
    case Predicate::kLt: return r < 0;
    case Predicate::kGe: return r >= 0;
    case Predicate::kLe: return r <= 0;
  }
  return false;
}

template <typename T>
int Order(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// The byte-wise comparison of two texts: equal only when the lengths are equal too.
int CompareBytes(std::string_view a, std::string_view b) {
  int r = a.compare(b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Expects a copy without quotes and outer white space. It finds the predicate, picks the
// comparison type, reduces the comparison to a sign and lets Holds decide. The quotes are gone by
// now, so a predicate that stood inside them takes part in the search too.
int EvaluateCopy(MCB& mcb, const TestInfoBlk& test, const std::string& copy, bool forced_string, bool log) {
  const PredicateWord* found = nullptr;
  size_t at = std::string::npos;
  for (const auto& p : kPredicates) {
    at = copy.find(p.text);
    if (at != std::string::npos) {
      found = &p;
      break;
    }
  }
  if (found == nullptr) {
    if (log) LogMsg(mcb, kConditionMessage, test.number, kUnknown, copy, kUnknown);
    return -1;
  }
  const std::string_view text(copy);
  const std::string_view left = text.substr(0, at);
  const std::string_view right = text.substr(at + found->text.size());

  // An empty operand is settled here, before the numeric checks: ".EQ." has two empty sides, which
  // compare equal as strings and give 1.
  bool as_string = forced_string || left.empty() || right.empty();
  if (!as_string) as_string = !IsDouble(left) || !IsDouble(right);  // IsInteger implies IsDouble
  std::string_view type_word;
  int r = 0;
  if (as_string) {
    type_word = "String";
    r = CompareBytes(left, right);
  } else if (!IsInteger(left) || !IsInteger(right)) {
    type_word = "Double";
    r = Order(LeadingDouble(left), LeadingDouble(right));
  } else {
    // Exact for any number of digits, so values beyond 32 bits still compare correctly.
    type_word = "Integer";
    r = CompareDecimalIntegers(left, right);
  }
  const bool result = Holds(found->predicate, r);
  if (log) LogMsg(mcb, kConditionMessage, test.number, type_word, copy, result ? "TRUE" : "FALSE");
  return result ? 1 : 0;
}

// The caller passes its own tag and line, since __LINE__ used here would name this helper instead
// of the place that caught the failure.
void ReportCopyFailure(MCB& mcb, TestInfoBlk& test, size_t bytes, std::string_view tag, int line) {
  ReportAllocFailure(mcb, bytes, tag, line, __FILE__, AllocReport::kLog);
  test.result = -1;
}

}  // namespace

// Builds the stripped copy in one pass and hands it to EvaluateCopy. The call sits inside the try
// block, so a bad_alloc from the evaluation ends in the same report and -1.
int EvaluateCondition(MCB& mcb, TestInfoBlk& test, std::string_view condition, bool log) {
  try {
    std::string copy;
    // The copy can't grow longer than the condition, so after this the appends need no further
    // allocation.
    copy.reserve(condition.size());
    bool quoted = false;
    bool forced_string = false;
    for (char c : condition) {
      if (c == '\'') {
        // Only a closing quote forces a string comparison. In "1 .EQ. '01" the quote stays open,
        // so 1 and 01 still compare as integers.
        if (quoted) forced_string = true;  // a quoted part that was closed
        quoted = !quoted;
      } else if (quoted || !IsWhiteSpace(c)) {
        copy += c;
      }
    }
    return EvaluateCopy(mcb, test, copy, forced_string, log);
  } catch (const std::bad_alloc&) {
    ReportCopyFailure(mcb, test, condition.size() + 1, "EvaluateCondition", __LINE__);
    return -1;
  }
}

// Quotes have no meaning here, unlike in EvaluateCondition: they stay in the copy and the blanks
// between them are dropped. The result gets a value only with kComputed and an error only with
// kFailed.
EvalOutcome EvaluateBuffer(MCB& mcb, TestInfoBlk& test, std::string_view expression, EvalMode mode,
                           EvalResult& result) {
  std::string copy;
  try {
    copy.reserve(expression.size());
    for (char c : expression) {
      if (!IsWhiteSpace(c)) copy += c;
    }
  } catch (const std::bad_alloc&) {
    ReportCopyFailure(mcb, test, expression.size() + 1, "EvaluateBuffer", __LINE__);
    result.error = "the expression could not be copied";
    return EvalOutcome::kFailed;
  }
  const OperatorWord* found = nullptr;
  size_t at = std::string::npos;
  for (const auto& o : kOperators) {
    at = copy.find(o.text);
    if (at != std::string::npos) {
      found = &o;
      break;
    }
  }
  if (found == nullptr) {
    LogMsg(mcb, kConditionMessage, test.number, kUnknown, copy, kUnknown);
    return EvalOutcome::kNoOperator;
  }
  const std::string_view text(copy);
  const std::string_view left = text.substr(0, at);
  const std::string_view right = text.substr(at + found->text.size());

  if (mode == EvalMode::kDouble) {
    Computed<double> c = ComputeDouble(found->op, LeadingDouble(left), LeadingDouble(right));
    if (!c.value) {
      result.error = c.error;
      return EvalOutcome::kFailed;
    }
    result.real = *c.value;
    return EvalOutcome::kComputed;
  }
  // Only the leading value counts, so "7.9.ADD.1" computes 7 + 1 = 8. An empty optional means that
  // the value does not fit 32 bits, and it must be ruled out before a and b are dereferenced.
  std::optional<std::int32_t> a = LeadingInteger(left);
  std::optional<std::int32_t> b = LeadingInteger(right);
  if (!a || !b) {
    result.error = "an operand does not fit a 32-bit integer";
    return EvalOutcome::kFailed;
  }
  Computed<std::int32_t> c = ComputeInteger(found->op, *a, *b);
  if (!c.value) {
    result.error = c.error;
    return EvalOutcome::kFailed;
  }
  result.integer = *c.value;
  return EvalOutcome::kComputed;
}

}  // namespace korvane
