// Mode names of the Browse and Group sub-elements.
#include "harness/commands/message_commands.h"

#include "harness/core/word_index.h"

namespace korvane {

BrowseMode BrowseModeFromText(std::string_view text) {
  const auto i = WordIndex(kBrowseModeWords, text);
  return i ? static_cast<BrowseMode>(*i + 1) : BrowseMode::kNone;
}

GroupMode GroupModeFromText(std::string_view text) {
  const auto i = WordIndex(kGroupModeWords, text);
  return i ? static_cast<GroupMode>(*i + 1) : GroupMode::kNone;
}

}  // namespace korvane
