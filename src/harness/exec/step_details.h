// Small pieces shared by the step functions of this folder: detail lines and the failure of a
// command with an internal reason code.
#pragma once

#include <cstdint>
#include <new>
#include <optional>
#include <type_traits>
#include <string>
#include <string_view>

#include "harness/core/alloc_failure.h"
#include "harness/core/blocks_fwd.h"
#include "harness/core/command_blk.h"
#include "harness/core/numbers.h"
#include "harness/core/test_info_blk.h"
#include "harness/run/step_protocol.h"

namespace korvane {

/// "I+++ Test Num=nnn     <text>." to the log, unless detail lines are suppressed (no log file).
void InfoDetail(MCB& mcb, const TestInfoBlk& test, std::string_view text);

/// "E+++ Test Num=nnn     <text>." through LogMsg (on the console without a log file).
void ErrorDetail(MCB& mcb, const TestInfoBlk& test, std::string_view text);

/// Writes the error detail line, then fails the command: LastCC 2, LastRC `rc`, CMD_FAILED, -1.
std::int32_t FailWithDetail(MCB& mcb, TestInfoBlk& test, CommandBlk& command, std::int32_t rc,
                            std::string_view text);

/// `"<text>"` in double quotes.
std::string Quoted(std::string_view text);

/// "%name%" of a variable, as detail lines show it.
std::string VarRef(const VarInfoBlk& var);

/// A value text converted strictly: ParseInteger for int32_t (E198 and the failure flag when it is
/// not numeric), ParseDouble for double (only the test's result). None when the conversion failed.
template <typename T>
std::optional<T> ConvertNumber(MCB& mcb, TestInfoBlk& test, std::string_view text, std::string_view what) {
  test.result = 0;
  T v{};
  if constexpr (std::is_same_v<T, double>) {
    v = ParseDouble(mcb, &test, text, what);
  } else {
    v = ParseInteger(mcb, &test, text, what);
  }
  if (test.result != 0) return std::nullopt;
  return v;
}

/// The body of a step function whose own work is in CMD_INITIALISE and CMD_RUN: a block of another
/// type, or any state after CMD_RUN but CMD_COMPLETED and CMD_FAILED, is the logic error E069 with
/// `step_name`. Memory running out is E003 and fails the command with LastRC 9990; no exception
/// leaves the step.
template <typename Blk>
std::int32_t DispatchStep(MCB& mcb, TestInfoBlk& test, CommandBlk& command, std::string_view step_name,
                          std::int32_t (*initialise)(MCB&, TestInfoBlk&, Blk&),
                          std::int32_t (*run)(MCB&, TestInfoBlk&, Blk&)) {
  auto* blk = dynamic_cast<Blk*>(&command);
  if (blk == nullptr) return StepLogicError(mcb, test, command, step_name);
  // The resolver and the conversions report through the test's result; the scheduler stores this
  // step's return value there afterwards, so a result left from an earlier step must not count.
  test.result = 0;
  try {
    switch (blk->state) {
      case CMD_INITIALISE: return initialise(mcb, test, *blk);
      case CMD_RUN: return run(mcb, test, *blk);
      default: return FinishStep(mcb, test, *blk, step_name);
    }
  } catch (const std::bad_alloc&) {
    ReportAllocFailure(mcb, 0, step_name, __LINE__, __FILE__, AllocReport::kLog);
    return FailCommand(mcb, test, *blk, kRcDependentStep);
  }
}

}  // namespace korvane
