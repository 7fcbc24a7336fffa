// Covered by variable_test.cc.
#include "harness/values/variable.h"

#include <new>
#include <utility>

namespace korvane {

const char* VarTypeWord(VarType type) {
  switch (type) {
    case VarType::kNum: return "Num";
    case VarType::kDouble: return "Double";
    case VarType::kStr: return "Str";
    case VarType::kRandomNum: return "RandomNum";
    case VarType::kList: return "List";
    case VarType::kMqmd: return "MQMD";
    case VarType::kRfh2: return "RFH2";
  }
  return "Unknown";
}

std::optional<std::string> DefaultFormat(VarType type) {
  switch (type) {
    case VarType::kNum:
    case VarType::kRandomNum: return "%d";
    case VarType::kDouble: return "%lf";
    case VarType::kStr: return "%s";
    default: return std::nullopt;
  }
}

bool IsObjectType(VarType type) {
  return type == VarType::kList || type == VarType::kMqmd || type == VarType::kRfh2;
}

// Gives null both when the variant holds another alternative and when it holds a list pointer that
// is itself null. The object stays owned by the variable.
ListInfoBlk* VarInfoBlk::List() const {
  auto* p = std::get_if<std::unique_ptr<ListInfoBlk>>(&object);
  return p ? p->get() : nullptr;
}

MQMDInfoBlk* VarInfoBlk::Mqmd() const {
  auto* p = std::get_if<std::unique_ptr<MQMDInfoBlk>>(&object);
  return p ? p->get() : nullptr;
}

RFH2InfoBlk* VarInfoBlk::Rfh2() const {
  auto* p = std::get_if<std::unique_ptr<RFH2InfoBlk>>(&object);
  return p ? p->get() : nullptr;
}

// A null pointer is copied as a null pointer of the same alternative, so the copy's HasObject
// agrees with the original's. Filled blocks are duplicated, and the two variables never share one.
VarObject CopyVarObject(const VarObject& object) {
  if (auto* list = std::get_if<std::unique_ptr<ListInfoBlk>>(&object)) {
    return *list ? CopyList(list->get()) : nullptr;
  }
  if (auto* mqmd = std::get_if<std::unique_ptr<MQMDInfoBlk>>(&object)) {
    return *mqmd ? std::make_unique<MQMDInfoBlk>(**mqmd) : nullptr;
  }
  if (auto* rfh2 = std::get_if<std::unique_ptr<RFH2InfoBlk>>(&object)) {
    return *rfh2 ? std::make_unique<RFH2InfoBlk>(**rfh2) : nullptr;
  }
  return std::monostate{};
}

VarObject EmptyVarObject(VarType type) {
  switch (type) {
    case VarType::kList: return CopyList(nullptr);
    case VarType::kMqmd: return std::make_unique<MQMDInfoBlk>();
    case VarType::kRfh2: return std::make_unique<RFH2InfoBlk>();
    default: return std::monostate{};
  }
}

// The unique_ptr alternatives of the object make the struct move-only, so the copy is written out
// field by field. A field added to VarInfoBlk must be added here too, or copies will carry its
// default.
VarInfoBlk VarInfoBlk::Copy() const {
  VarInfoBlk copy;
  copy.type = type;
  copy.name = name;
  copy.format = format;
  copy.value = value;
  copy.object = CopyVarObject(object);
  return copy;
}

VarInfoBlk* FindVariable(const VarList& list, std::string_view name) {
  // An empty name finds nothing, even if a variable with an empty name is in the list.
  if (name.empty()) return nullptr;
  for (const auto& var : list) {
    if (var && var->name == name) return var.get();
  }
  return nullptr;
}

// Does not look for an existing variable of the same name. A duplicate goes to the end, where
// FindVariable keeps returning the earlier one.
VarInfoBlk* AppendVariable(VarList& list, VarInfoBlk var) {
  try {
    list.push_back(MakeOwned<VarInfoBlk>(std::move(var)));
    // The pointer stays valid as the list grows, because std::list does not move its elements.
    return list.back().get();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

VarInfoBlk* AppendNewVariable(VarList& list, VarType type, std::string_view name, std::optional<std::string> value) {
  // Building the name, format and object can also run out of memory, before AppendVariable and its
  // own handler are reached.
  try {
    VarInfoBlk var;
    var.type = type;
    var.name = std::string(name);
    var.format = DefaultFormat(type);
    var.value = std::move(value);
    var.object = EmptyVarObject(type);
    return AppendVariable(list, std::move(var));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

VarInfoBlk* CreateStrVariable(VarList& list, std::string_view name) {
  return AppendNewVariable(list, VarType::kStr, name, std::nullopt);
}

VarInfoBlk* CreateNumVariable(VarList& list, std::string_view name) {
  return AppendNewVariable(list, VarType::kNum, name, std::nullopt);
}

bool RemoveVariable(VarList& list, const VarInfoBlk* var) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    // Variables are matched by address and not by name, so of two with equal names only the given
    // one goes. The erase invalidates the iterator, hence the immediate return.
    if (it->get() == var) {
      list.erase(it);
      return true;
    }
  }
  return false;
}

}  // namespace korvane
