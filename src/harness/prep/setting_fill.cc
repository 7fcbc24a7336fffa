// Filling settings from defaults (see setting_fill.h).
#include "harness/prep/setting_fill.h"

namespace korvane {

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
    setting = std::string(builtin);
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
