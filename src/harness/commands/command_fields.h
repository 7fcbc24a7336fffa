// Field kinds shared by the command blocks: texts that keep missing apart from empty, the
// enclosing-loop link and the three reason-code lists.
//
// Every command block derives from CommandBlk (harness/core/command_blk.h). Texts are settings
// (harness/core/setting_text.h), one word each: `std::nullopt` is a value the script did not give
// ("missing"), an empty text one it gave empty; copies of a long text share it. The parser stores a text that the command does not give as empty, except for the
// settings that the command block headers mark "missing when not given"; PrepareTests then fills
// empty and missing settings from the Defaults section and the built-in defaults.
#pragma once

#include "harness/core/reason_code_list.h"
#include "harness/core/setting_text.h"

namespace korvane {

struct ForStartBlk;

/// A setting of a command block (see harness/core/setting_text.h).
using OptText = SettingText;

/// The lists gathered from a command's SuppressRC, ContinueOnRC and BreakOnRC sub-elements.
struct ReasonCodeLists {
  ReasonCodeList suppressed;
  ReasonCodeList continue_on;
  ReasonCodeList break_on;

  void Clear() {
    suppressed.Clear();
    continue_on.Clear();
    break_on.Clear();
  }
};

/// Fields of the commands that react to reason codes and may leave or continue a loop: the
/// innermost loop open when the command was read (none outside loops) and the three lists.
struct LoopAndReasonCodes {
  ForStartBlk* loop = nullptr;  ///< owned by the test's command list
  ReasonCodeLists reason_codes;
};

}  // namespace korvane
