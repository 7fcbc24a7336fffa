// Filling a command's settings from the Defaults section and from the built-in defaults.
//
// A setting is an owned text or missing (std::nullopt). Filling S from a default D: a non-empty S
// stays; a missing or empty S takes a copy of a non-empty D; a missing S with a missing or empty D
// becomes an empty text. PrepareTests fills each setting first from the Defaults block of the same
// command type, then from the built-in default, so the command's own value wins over the Defaults
// section, which wins over the built-in default. Ensuring a setting only turns missing into empty.
#pragma once

#include <string_view>

#include "harness/core/setting_text.h"

namespace korvane {

using OptText = SettingText;

/// Fills `setting` from `fallback` (missing when null or nullopt).
void FillSetting(OptText& setting, const OptText* fallback);
/// Fills `setting` from a built-in default text.
void FillSetting(OptText& setting, std::string_view builtin);
/// Turns a missing setting into an empty text.
void EnsureSetting(OptText& setting);

/// The "when the default has it" rule of settings that stay missing when not given (identifier
/// overrides, DataVar, Format): a missing `setting` takes a copy of a default that has the field, an
/// empty one included; a given setting (empty or not) stays as it is, and so does a missing one when
/// the default lacks the field.
void FillMissingSetting(OptText& setting, const OptText* fallback);

/// True for a setting that holds a non-empty text.
inline bool HasText(const OptText& setting) { return setting.has_value() && !setting->empty(); }

}  // namespace korvane
