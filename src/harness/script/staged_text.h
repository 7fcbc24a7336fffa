// Texts staged while the script is read, and their move into the blocks they belong to: the script
// parser stages a Connection element's settings and a few Control entries until their end tag, and
// ResolveCIBVars turns the Control section's own connection settings into DefConn.
#pragma once

#include <string>

#include "harness/core/connection_def_blk.h"
#include "harness/core/control_info_blk.h"

namespace korvane {

/// The staged text, empty when it was left out; the stage is left missing.
std::string TakeStagedText(OptText& text);

/// Moves the eight staged settings into `connection`, a setting left out as an empty text.
void TakeConnectionTexts(ConnectionTexts& staged, ConnectionDefBlk& connection);

}  // namespace korvane
