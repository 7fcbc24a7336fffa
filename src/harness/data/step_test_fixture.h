// For the tests of the data and console step functions: an MCB on a fake clock with a log in a
// temporary file and a Defaults block, one test with its built-ins, commands appended to the test,
// and a driver that runs one command through its step function until it is done.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/data/buff_info_blk.h"
#include "harness/log/console_capture.h"
#include "harness/log/message_writers.h"
#include "harness/run/step_table.h"
#include "harness/values/builtins.h"
#include "harness/values/variable.h"

namespace korvane {

class StepTest : public ::testing::Test {
 protected:
  static constexpr std::time_t kNow = 10 * 3600 + 30 * 60;  // 10:30:00 on the fake (UTC) clock

  StepTest() {
    clock.SetNow(kNow);
    mcb.clock = &clock;
    mcb.counter_frequency = kCounterFrequency;
    mcb.control = std::make_unique<ControlInfoBlk>();
    mcb.control->log_stream.reset(std::tmpfile());
    mcb.defaults = std::make_unique<DefaultsInfoBlk>();
    test.number = 1;
    test.name = "T1";
    CreateTestBuiltinVars(mcb, test);
  }

  /// Appends a command block to the test and returns it.
  template <class Blk>
  Blk& Add(std::unique_ptr<Blk> block = std::make_unique<Blk>()) {
    return static_cast<Blk&>(*AppendCommand(test.commands, std::move(block)));
  }

  /// Runs `command` from CMD_INITIALISE until CMD_DONE (at most `max_calls` calls), as the scheduler
  /// would with the command current, and returns each call's result.
  std::vector<std::int32_t> Steps(StepFunction step, CommandBlk& command, int max_calls = 10) {
    std::vector<std::int32_t> results;
    test.current_command = command.position;
    command.state = CMD_INITIALISE;
    test.result = 0;  // as the scheduler leaves it for a command that starts
    while (command.state != CMD_DONE && static_cast<int>(results.size()) < max_calls) {
      const std::int32_t result = step(mcb, test, command);
      test.result = result;
      results.push_back(result);
    }
    return results;
  }

  /// The command ran to its end and failed (E051, last result -1).
  bool Failed(const std::vector<std::int32_t>& results) const { return !results.empty() && results.back() == -1; }

  /// Every log line written so far, without its "hh:mm:ss " stamp.
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    FlushLogFiles(mcb);
    std::FILE* f = mcb.control->log_stream.get();
    const long end = std::ftell(f);
    std::rewind(f);
    std::string text(static_cast<std::size_t>(end > 0 ? end : 0), '\0');
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fseek(f, 0, SEEK_END);
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t nl = text.find('\n', start);
      if (nl == std::string::npos) nl = text.size();
      const std::string line = text.substr(start, nl - start);
      lines.push_back(line.size() >= 9 ? line.substr(9) : line);
      start = nl + 1;
    }
    return lines;
  }

  /// The log lines that begin with `prefix` ("E173", "I+++", ...).
  std::vector<std::string> LogLinesOf(std::string_view prefix) {
    std::vector<std::string> out;
    for (const std::string& line : LogLines()) {
      if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    }
    return out;
  }

  /// True when some log line contains `text`.
  bool Logged(std::string_view text) {
    for (const std::string& line : LogLines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  void ClearLog() { mcb.control->log_stream.reset(std::tmpfile()); }

  VarInfoBlk* Var(std::string_view name) { return FindTestVariable(mcb, test, name); }
  std::string Value(std::string_view name) {
    VarInfoBlk* var = Var(name);
    return var && var->value ? *var->value : "<none>";
  }
  VarInfoBlk* PutVar(std::string_view name, std::optional<std::string> value, VarType type = VarType::kStr) {
    return AppendNewVariable(test.variables, type, name, std::move(value));
  }

  BuffInfoBlk* Buffer(std::string_view name) { return FindBuffer(test.buffers, name); }
  /// The DataLen bytes of a buffer.
  std::string Bytes(std::string_view name) {
    BuffInfoBlk* buffer = Buffer(name);
    if (buffer == nullptr || !buffer->HasData()) return "<none>";
    return std::string(reinterpret_cast<const char*>(buffer->data.get()), static_cast<std::size_t>(buffer->data_len));
  }
  /// Puts `bytes` into a buffer as InlineData would.
  BuffInfoBlk* PutBuffer(std::string_view name, std::string_view bytes) {
    BuffInfoBlk* buffer = LocateOrCreateBuffer(mcb, test, std::string(name));
    buffer->buff_len = static_cast<std::int32_t>(FittedBuffLen(static_cast<std::int64_t>(bytes.size())));
    buffer->data = AllocateArea(buffer->buff_len);
    buffer->data_len = static_cast<std::int32_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), buffer->data.get());
    return buffer;
  }

  FakeClock clock;
  MCB mcb;
  TestInfoBlk test;
  ConsoleCapture console;
};

/// While in scope, every area allocation fails.
class FailingAreas {
 public:
  FailingAreas() : previous_(SetAreaAllocator([](std::size_t) -> void* { return nullptr; })) {}
  ~FailingAreas() { SetAreaAllocator(previous_); }
  FailingAreas(const FailingAreas&) = delete;
  FailingAreas& operator=(const FailingAreas&) = delete;

 private:
  AreaAllocator previous_;
};

}  // namespace korvane
