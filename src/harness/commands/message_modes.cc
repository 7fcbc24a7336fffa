// Mode names of the Browse and Group sub-elements.
#include "harness/commands/message_commands.h"

#include <cstddef>
#include <iterator>

namespace korvane {

BrowseMode BrowseModeFromText(std::string_view text) {
  for (std::size_t i = 0; i < std::size(kBrowseModeWords); ++i) {
    if (text == kBrowseModeWords[i]) return static_cast<BrowseMode>(i + 1);
  }
  return BrowseMode::kNone;
}

GroupMode GroupModeFromText(std::string_view text) {
  for (std::size_t i = 0; i < std::size(kGroupModeWords); ++i) {
    if (text == kGroupModeWords[i]) return static_cast<GroupMode>(i + 1);
  }
  return GroupMode::kNone;
}

}  // namespace korvane
