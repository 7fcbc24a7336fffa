// Value resolution: replacing %name% references by variable values.
//
// A reference is a variable name between two percent signs; %name.Field% reads a field of an MQMD
// variable; square brackets in a name hold a subscript that is resolved first (%Item[%i%]% with i = 3
// names the variable Item[3]). The run-time resolver looks names up in the test list, the Defaults
// list and the script list, then in the process environment (a name found there is captured as a Str
// variable in the Defaults list). It repeats on its result until no reference is left. The start-up
// resolver sees only the script list (program parameters and global built-ins) and makes one pass.
//
// Results are texts of at most 4095 characters. A failure leaves the output "BADBADBAD" (or none,
// where noted in the message table of docs/design/values.md) so a failed value is visible in the log.
// Self-referring values are cut off: see kMaxResolvePasses and kMaxResolveDepth.
//
// Outcome: the run-time functions set the test's result to -1 on failure (it is left alone on
// success) and return 0 or -1 as well; the start-up resolver sets the run's failure flag. The input
// is copied first, so `input` may view `output`. When the run's failure flag is already set, the
// run-time functions resolve nothing, leave `output` as it was and return -1. Re-entrant;
// single-threaded.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// Longest resolved text (the work area holds this and a terminating zero).
inline constexpr size_t kMaxResolvedLength = 4095;
/// The failure marker placed in the output.
inline constexpr std::string_view kBadValue = "BADBADBAD";
/// Bound on the passes and subscript resolutions that one top-level call may run in total.
inline constexpr int kMaxResolvePasses = 4096;
/// Bound on how deeply passes and subscript resolutions may nest inside one top-level call.
inline constexpr int kMaxResolveDepth = 32;

/// Resolves subscripts, then references, repeating until no reference is left. With `log`, every
/// changed text is logged (I087, I061).
int ResolveValue(MCB& mcb, TestInfoBlk& test, std::optional<std::string>& output, std::string_view input,
                 bool log);

/// Resolves only the contents of square brackets.
int ResolveSubscript(MCB& mcb, TestInfoBlk& test, std::optional<std::string>& output,
                     std::string_view input, bool log);

/// Start-up resolution against the script list only: no subscripts, dotted names, environment or
/// second pass. Failures write E058, E059 or E060 to the console and set the failure flag.
void ResolveStartupValue(MCB& mcb, std::optional<std::string>& output, std::string_view input);

}  // namespace korvane
