// The header that every command block begins with, and the list that owns a test's commands.
//
// The parser (harness/commands) derives one struct per command type from CommandBlk; the
// virtual destructor releases whatever the derived block owns. A test owns its commands in script
// order in a CommandList; a command's `position` is its index there, which is what the scheduler
// uses as "the next command" and as a jump target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "harness/core/command_type.h"

namespace korvane {

/// Command states (32-bit). 0 is the state of a block as the parser built it.
enum CommandState : std::int32_t {
  CMD_BUILT = 0,
  CMD_INITIALISE = 1,
  CMD_RUN = 2,
  CMD_COMPLETED = 3,
  CMD_DONE = 4,
  CMD_FAILED = 5,
  CMD_BREAK = 6,
  CMD_CONTINUE = 7,
};

struct CommandBlk {
  explicit CommandBlk(CommandType command_type) : type(command_type) {}
  virtual ~CommandBlk() = default;
  CommandBlk(const CommandBlk&) = delete;
  CommandBlk& operator=(const CommandBlk&) = delete;

  /// Name of the command in messages. Blocks whose name depends on the element (loops, variable
  /// and math commands) override this.
  virtual std::string_view Name() const { return CommandTypeName(type); }

  CommandType type;
  std::int32_t state = CMD_BUILT;
  /// Index in the owning test's command list (set by AppendCommand); 0 for a Defaults block.
  std::size_t position = 0;
};

using CommandList = std::vector<std::unique_ptr<CommandBlk>>;

/// Appends a block at the end of a command list and records its position. Returns the block.
inline CommandBlk* AppendCommand(CommandList& list, std::unique_ptr<CommandBlk> block) {
  block->position = list.size();
  list.push_back(std::move(block));
  return list.back().get();
}

}  // namespace korvane
