// The variable listing that opens the log of a run: "I049 Script invocation variable values." with
// the program parameters and global built-ins, then "I049 <Default> variable values." with the
// variables of the Defaults section, one I+++ detail line each ("None defined" for an empty list).
#pragma once

#include <optional>
#include <string>

namespace korvane {

struct MCB;
struct VarInfoBlk;

/// The detail text of a default variable ("%Count% number was assigned the value "5" Format="%d"",
/// "List=Items created", ...); none for a type that has no listing.
std::optional<std::string> DefaultVariableDetail(MCB& mcb, const VarInfoBlk& var);

/// Writes both listings to the log. An unexpected variable type writes "E+++   Unexpected var=...
/// type=..." , sets the failure flag and returns -1; else 0.
int LogVariableListings(MCB& mcb);

}  // namespace korvane
