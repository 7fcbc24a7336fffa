// Texts of the data and console commands: attribute resolution, storing a text into a Num, Double or
// Str variable by its type, and looking a name up as a variable or a buffer. Detail lines and strict
// conversions are harness/exec/step_details.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "harness/core/blocks_fwd.h"
#include "harness/core/setting_text.h"
#include "harness/exec/store_value.h"

namespace korvane {

struct VarInfoBlk;

/// The target of Extract, Substring and StdIn: the variable of the test's list, else a new Str variable
/// with the format "%s" (find_or_create.h). None when it cannot be made.
VarInfoBlk* FindOrCreateStrTarget(MCB& mcb, TestInfoBlk& test, const SettingText& written,
                                  const std::string& resolved);

/// How a text went into a variable.
enum class Assigned {
  kStored,      ///< stored; `detail` is the assignment detail line
  kNotNumeric,  ///< a Num or Double target and a text that is not a number; nothing stored
  kRefused,     ///< the variable's format cannot print it (too long, say); `detail` says why
  kOtherType,   ///< RandomNum, List, MQMD or RFH2: nothing stored
};

struct Assignment {
  Assigned outcome = Assigned::kStored;
  std::string detail;
};

/// Stores `text` into `var` by the variable's type, printed through its format:
///   Num    ParseInteger (E198 and the failure flag when not numeric), detail
///          %name% number was assigned the value "<stored>" Format="<format>"
///   Double ParseDouble (not numeric: the test's result -1 only), the same detail
///   Str    the text, detail %name% string was assigned the value "<stored>"
///   others (RandomNum, List, MQMD, RFH2) nothing
/// `room` is the longest stored text (the assignment room, or Extract's and Substring's work area).
Assignment AssignText(MCB& mcb, TestInfoBlk& test, VarInfoBlk& var, std::string_view text,
                      std::size_t room = kAssignmentRoom);

/// What a name stands for in Length and Position: the bytes it holds and the type word of I266 and I268.
/// The bytes view the variable's value or the buffer's area: valid until either changes.
struct NamedBytes {
  std::string_view bytes;  ///< the value text or the buffer's data
  std::string_view type;   ///< "Variable", "Buffer" or "Unknown"
  bool found = false;
};

/// Looks `name` up as a variable (the test list, the Defaults list, the script list, in this order:
/// its value text) and then as a buffer of the test (its DataLen bytes).
NamedBytes LookUpNamedBytes(MCB& mcb, TestInfoBlk& test, std::string_view name);

/// Resolves an attribute text with ResolveValue (logging on); a missing text resolves as empty.
/// False when resolution failed (`out` then holds the failure marker, or is empty).
bool ResolveText(MCB& mcb, TestInfoBlk& test, const SettingText& input, std::string& out);

/// The same with ResolveSubscript: only the subscripts of a name are resolved.
bool ResolveName(MCB& mcb, TestInfoBlk& test, const SettingText& input, std::string& out);

}  // namespace korvane
