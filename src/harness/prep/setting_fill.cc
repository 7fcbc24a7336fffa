// Filling settings from defaults (see setting_fill.h).
#include "harness/prep/setting_fill.h"

#include <map>
#include <string>

namespace korvane {
namespace {

// A built-in default goes into every command that lacks the setting: one kept text for the run,
// shared by all of them.
const OptText& SharedBuiltin(std::string_view builtin) {
  static std::map<std::string, OptText, std::less<>> kept;
  auto found = kept.find(builtin);
  if (found == kept.end()) found = kept.emplace(std::string(builtin), OptText(builtin)).first;
  return found->second;
}

}  // namespace

void FillSetting(OptText& setting, const OptText* fallback) {
  if (HasText(setting)) return;
  if (fallback != nullptr && HasText(*fallback)) {
    setting = *fallback;
  } else if (!setting.has_value()) {
    setting.emplace();
  }
}

void FillSetting(OptText& setting, std::string_view builtin) {
  if (HasText(setting)) return;
  if (!builtin.empty()) {
    setting = SharedBuiltin(builtin);
  } else if (!setting.has_value()) {
    setting.emplace();
  }
}

void EnsureSetting(OptText& setting) {
  if (!setting.has_value()) setting.emplace();
}

void FillMissingSetting(OptText& setting, const OptText* fallback) {
  if (!setting.has_value() && fallback != nullptr && fallback->has_value()) setting = *fallback;
}

}  // namespace korvane
