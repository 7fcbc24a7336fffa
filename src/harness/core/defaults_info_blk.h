// The script's Defaults section: default variables and one default block per command type 1-15.
#pragma once

#include <array>
#include <list>
#include <memory>

#include "harness/core/blocks_fwd.h"
#include "harness/core/command_blk.h"
#include "harness/core/command_type.h"
#include "harness/core/owned.h"

namespace korvane {

struct DefaultsInfoBlk {
  std::list<Owned<VarInfoBlk>> variables;
  /// Index 0 is command type 1 (GetFile) ... index 14 is type 15 (System); null when the Defaults
  /// section has no element of that command.
  std::array<std::unique_ptr<CommandBlk>, kDefaultableCommandTypes> commands;

  /// The default block of a command type, or null (also for types above 15).
  CommandBlk* DefaultFor(CommandType type) const {
    auto code = static_cast<int>(type);
    return code >= 1 && code <= kDefaultableCommandTypes ? commands[code - 1].get() : nullptr;
  }
};

}  // namespace korvane
