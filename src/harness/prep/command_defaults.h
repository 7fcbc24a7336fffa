// The defaults that PrepareTests puts into every command block before the run.
//
// For each command type, the settings that the command leaves empty are filled from the Defaults
// section's block of that type (when the section has one), then from the built-in defaults:
// "TestBuff", "TestMQMD", "TestRFH2", "DefConn", "KORVANE.IN", "KORVANE.OUT", "%Dir%", "-1" and so on
// (setting_fill.h says how one setting is filled). Commands without settings are left alone.
#pragma once

namespace korvane {

struct CommandBlk;
struct DefaultsInfoBlk;

/// Applies the Defaults section (may be null) and the built-in defaults to one command block.
void ApplyCommandDefaults(const DefaultsInfoBlk* defaults, CommandBlk& command);

}  // namespace korvane
