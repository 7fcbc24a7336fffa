// Runs random sequences of the buffer and data commands (InlineData, Overlay, Extract, Substring,
// Length, Position) on one test. Each input line is one command: its first byte picks the command,
// the rest splits at '|' into its texts. No sequence may crash, trip the sanitizers or hang; every
// command must end in CMD_DONE within its three steps, and every buffer must hold no more bytes than
// its area.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "harness/commands/file_commands.h"
#include "harness/core/numbers.h"
#include "harness/data/buff_info_blk.h"
#include "harness/data/data_commands.h"
#include "harness/run/step_table.h"
#include "harness/values/builtins.h"
#include "quiet_run.h"

namespace {

using namespace korvane;

std::vector<std::string> Split(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (fields.size() < 4) {
    const std::size_t bar = line.find('|', start);
    fields.emplace_back(line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  fields.resize(4);
  return fields;
}

// Positions far beyond what a test would use make Overlay allocate that much; keep them modest so
// the run measures the code, not the machine's memory.
bool Modest(const std::string& text) {
  if (!IsInteger(text)) return true;
  return std::llabs(std::strtoll(text.c_str(), nullptr, 10)) <= 1 << 20;
}

std::unique_ptr<CommandBlk> Build(char pick, std::vector<std::string> f, StepFunction& step) {
  switch (static_cast<unsigned char>(pick) % 6) {
    case 0: {
      auto c = std::make_unique<InlineDataBlk>();
      c->buffer = f[0], c->data = f[1];
      step = ExecuteInlineDataCmd;
      return c;
    }
    case 1: {
      if (!Modest(f[0]) || !Modest(f[1])) return nullptr;
      auto c = std::make_unique<OverlayBlk>();
      c->pos = f[0], c->len = f[1], c->buffer = f[2], c->data = f[3];
      step = ExecuteOverlayCmd;
      return c;
    }
    case 2: {
      auto c = std::make_unique<ExtractBlk>();
      c->name = f[0], c->pos = f[1], c->len = f[2], c->buffer = f[3];
      step = ExecuteExtractCmd;
      return c;
    }
    case 3: {
      auto c = std::make_unique<SubstringBlk>();
      c->name = f[0], c->from = f[1], c->pos = f[2], c->len = f[3];
      step = ExecuteSubstringCmd;
      return c;
    }
    case 4: {
      auto c = std::make_unique<LengthBlk>();
      c->name = f[0], c->of = f[1];
      step = ExecuteLengthCmd;
      return c;
    }
    default: {
      auto c = std::make_unique<PositionBlk>();
      c->name = f[0], c->of = f[1], c->in = f[2], c->from = f[3];
      step = ExecutePositionCmd;
      return c;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);

  QuietRun run;
  MCB& mcb = run.mcb;
  TestInfoBlk& test = run.test;
  mcb.defaults = std::make_unique<DefaultsInfoBlk>();
  CreateTestBuiltinVars(mcb, test);

  std::size_t start = 0;
  for (int commands = 0; start < input.size() && commands < 32 && mcb.failure == 0; ++commands) {
    std::size_t nl = input.find('\n', start);
    if (nl == std::string_view::npos) nl = input.size();
    const std::string_view line = input.substr(start, nl - start);
    start = nl + 1;
    if (line.empty()) continue;
    StepFunction step = nullptr;
    std::unique_ptr<CommandBlk> block = Build(line[0], Split(line.substr(1)), step);
    if (!block) continue;
    CommandBlk* command = AppendCommand(test.commands, std::move(block));
    test.current_command = command->position;
    command->state = CMD_INITIALISE;
    test.result = 0;
    for (int calls = 0; calls < 3 && command->state != CMD_DONE; ++calls) {
      const std::int32_t result = step(mcb, test, *command);
      FuzzCheck(result == 0 || result == -1);
      test.result = result;
    }
    FuzzCheck(command->state == CMD_DONE || mcb.failure != 0);
    for (const Owned<BuffInfoBlk>& buffer : test.buffers) {
      FuzzCheck(buffer->data_len >= 0 && buffer->data_len <= buffer->buff_len);
      FuzzCheck(buffer->data_len == 0 || buffer->HasData());
    }
  }
  return 0;
}
