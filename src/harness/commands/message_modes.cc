// Mode names of the Browse and Group sub-elements.
#include "harness/commands/message_commands.h"

namespace korvane {

BrowseMode BrowseModeFromText(std::string_view text) {
  if (text == "FIRST") return BrowseMode::kFirst;
  if (text == "NEXT") return BrowseMode::kNext;
  if (text == "AUTO") return BrowseMode::kAuto;
  return BrowseMode::kNone;
}

GroupMode GroupModeFromText(std::string_view text) {
  if (text == "NEXT") return GroupMode::kNext;
  if (text == "LAST") return GroupMode::kLast;
  if (text == "AUTO") return GroupMode::kAuto;
  return GroupMode::kNone;
}

}  // namespace korvane
