// Evaluates random text as an If condition and as an Eval expression in both modes. None may crash,
// trip the sanitizers or hang, and every outcome must be one of the defined ones.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "harness/core/mcb.h"
#include "harness/exec/condition.h"
#include "harness/log/console.h"

namespace {

using namespace korvane;

std::FILE* NullStream() {
  static std::FILE* null = std::fopen("/dev/null", "w");
  return null;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);

  SetConsoleStream(NullStream());
  MCB mcb;
  mcb.control = std::make_unique<ControlInfoBlk>();
  mcb.control->log_stream.reset(NullStream());
  TestInfoBlk test;
  test.number = 1;

  const int cond = EvaluateCondition(mcb, test, input, true);
  Check(cond == -1 || cond == 0 || cond == 1);
  Check(EvaluateCondition(mcb, test, input, false) == cond);

  for (EvalMode mode : {EvalMode::kInteger, EvalMode::kDouble}) {
    EvalResult result;
    EvalOutcome outcome = EvaluateBuffer(mcb, test, input, mode, result);
    Check(outcome == EvalOutcome::kComputed || outcome == EvalOutcome::kNoOperator ||
          outcome == EvalOutcome::kFailed);
    Check((outcome == EvalOutcome::kFailed) == !result.error.empty());
  }
  Check(!mcb.Failed());

  mcb.control->log_stream.release();  // the shared null stream stays open
  return 0;
}
