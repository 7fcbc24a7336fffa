// Evaluates random text as an If condition and as an Eval expression in both modes. None may crash,
// trip the sanitizers or hang, and every outcome must be one of the defined ones.
#include <cstdint>
#include <string_view>

#include "harness/exec/condition.h"
#include "quiet_run.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);

  QuietRun run;
  MCB& mcb = run.mcb;
  TestInfoBlk& test = run.test;

  const int cond = EvaluateCondition(mcb, test, input, true);
  FuzzCheck(cond == -1 || cond == 0 || cond == 1);
  FuzzCheck(EvaluateCondition(mcb, test, input, false) == cond);

  for (EvalMode mode : {EvalMode::kInteger, EvalMode::kDouble}) {
    EvalResult result;
    EvalOutcome outcome = EvaluateBuffer(mcb, test, input, mode, result);
    FuzzCheck(outcome == EvalOutcome::kComputed || outcome == EvalOutcome::kNoOperator ||
              outcome == EvalOutcome::kFailed);
    FuzzCheck((outcome == EvalOutcome::kFailed) == !result.error.empty());
  }
  FuzzCheck(!mcb.Failed());
  return 0;
}
