// Variables: one named text with a type and a format, and the lists that hold them.
//
// A run has three kinds of variable list, searched in this order by the resolver: the running test's
// own list (TestInfoBlk::variables: its built-ins and whatever its commands create), the Defaults list
// (DefaultsInfoBlk::variables: variables declared in the script's Defaults section and environment
// variables captured on first use) and the script list (MCB::global_variables: program parameters
// "1", "2", ... and the start-up built-ins).
//
// Values are always texts: the numeric kinds store their number printed through the variable's format
// (var_format.h). A value of none means "declared but never given a value"; List, MQMD and RFH2
// variables carry an object instead of a value. Single-threaded: only the scheduler's thread touches
// variables. A variable's address is stable while it stays in its list (commands keep pointers).
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "harness/core/mq_info_blks.h"
#include "harness/core/owned.h"
#include "harness/values/list_info.h"

namespace korvane {

/// Variable types; the numbers are the script's type codes.
enum class VarType : int32_t {
  kNum = 1,
  kDouble = 2,
  kStr = 3,
  kRandomNum = 4,
  kList = 5,
  kMqmd = 6,  ///< V_MQMD
  kRfh2 = 7,  ///< V_RFH2
};

/// The word used for a type in messages: "Num", "Double", "Str", "RandomNum", "List", "MQMD", "RFH2".
const char* VarTypeWord(VarType type);

/// The type's default format: "%d", "%lf", "%s", "%d"; none for List, MQMD and RFH2.
std::optional<std::string> DefaultFormat(VarType type);

/// True for List, MQMD and RFH2, the types that carry an object.
bool IsObjectType(VarType type);

/// The object of a List, MQMD or RFH2 variable (monostate for the other types).
using VarObject = std::variant<std::monostate, std::unique_ptr<ListInfoBlk>, std::unique_ptr<MQMDInfoBlk>,
                               std::unique_ptr<RFH2InfoBlk>>;

/// One variable.
struct VarInfoBlk {
  VarType type = VarType::kStr;
  std::string name;                   ///< exact, case-sensitive; may hold a resolved subscript
  std::optional<std::string> format;  ///< printf format of Num, Double, RandomNum and Str values
  std::optional<std::string> value;   ///< none: declared but never given a value
  VarObject object;

  bool HasObject() const { return object.index() != 0; }
  ListInfoBlk* List() const;   ///< the list object, or none
  MQMDInfoBlk* Mqmd() const;   ///< the MQMD object, or none
  RFH2InfoBlk* Rfh2() const;   ///< the RFH2 object, or none

  /// A deep copy: name, type, format, value and a copy of the object.
  VarInfoBlk Copy() const;
};

/// A deep copy of an object (monostate stays monostate).
VarObject CopyVarObject(const VarObject& object);

/// The empty object of a type (an empty list, MQMD or RFH2 block); monostate for the other types.
VarObject EmptyVarObject(VarType type);

/// The lists that hold variables (owned by the MCB, the DefaultsInfoBlk and each TestInfoBlk).
using VarList = std::list<Owned<VarInfoBlk>>;

/// The first variable in `list` whose name has the same length and bytes as `name`; none for an
/// empty name.
VarInfoBlk* FindVariable(const VarList& list, std::string_view name);

/// Appends `var` to `list` and returns it; none when memory runs out (the caller reports).
VarInfoBlk* AppendVariable(VarList& list, VarInfoBlk var);

/// New variable of `type` with the type's default format, `value` and the type's empty object,
/// appended to `list`; none when memory runs out.
VarInfoBlk* AppendNewVariable(VarList& list, VarType type, std::string_view name, std::optional<std::string> value);

/// New Str variable with the format "%s", or Num variable with "%d", with no value and no object,
/// appended to `list`; none when memory runs out.
VarInfoBlk* CreateStrVariable(VarList& list, std::string_view name);
VarInfoBlk* CreateNumVariable(VarList& list, std::string_view name);

/// Removes and releases `var` from `list`; false when it is not there.
bool RemoveVariable(VarList& list, const VarInfoBlk* var);

}  // namespace korvane
