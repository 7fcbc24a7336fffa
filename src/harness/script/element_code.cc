// The element vocabulary and its groups, read from the element table.
#include "harness/script/element_code.h"

#include "harness/script/element_table.h"

namespace korvane {

// Answers questions about element codes from the element table, so a changed entry changes the
// groups with no edit here. Lookups by code go through FindElementRule, and a code without an
// entry, such as kUnknown, yields false, 0 or an empty name. MqmdFieldIndex relies on the order of
// the enum instead.
ElementCode LookupElement(std::string_view name) {
  for (const auto& e : ElementTable()) {
    if (e.name == name) return e.code;
  }
  for (const auto& e : AlternativeNames()) {
    if (e.name == name) return e.code;
  }
  return ElementCode::kUnknown;
}

std::string_view ElementName(ElementCode code) {
  const ElementRule* rule = FindElementRule(code);
  // KeyStore resolves to kKeyRepository, so the name given back is KeyRepository.
  return rule != nullptr ? rule->name : std::string_view();
}

namespace {

template <typename Test>
bool Holds(ElementCode code, Test test) {
  const ElementRule* rule = FindElementRule(code);
  return rule != nullptr && test(*rule);
}

}  // namespace

bool IsConnectionSetting(ElementCode code) {
  return Holds(code, [](const ElementRule& s) { return s.kind == ElementKind::kConnectionSetting; });
}

bool IsVariableElement(ElementCode code) {
  return Holds(code, [](const ElementRule& s) { return s.kind == ElementKind::kVariable; });
}

bool IsDefaultableCommand(ElementCode code) {
  return Holds(code, [](const ElementRule& s) {
    // Variables may stand in Defaults too, so the place alone does not decide.
    return s.kind == ElementKind::kCommand && (s.places & kInDefaults) != 0;
  });
}

bool IsEndBuiltCommand(ElementCode code) {
  return Holds(code, [](const ElementRule& s) { return s.built_at_end; });
}

bool ClearsAttributesAtStart(ElementCode code) {
  return Holds(code, [](const ElementRule& s) { return s.clears_attributes || s.command_type != 0; });
}

bool ClearsCseAtStart(ElementCode code) {
  return Holds(code, [](const ElementRule& s) { return s.clears_cse; });
}

std::int32_t CommandTypeOfElement(ElementCode code) {
  const ElementRule* rule = FindElementRule(code);
  return rule != nullptr ? rule->command_type : 0;
}

int MqmdFieldIndex(ElementCode code) {
  if (code < ElementCode::kVersion || code > ElementCode::kOriginalLength) return -1;
  // Format, for example, lies seven codes after Version and gives 7.
  return static_cast<int>(code) - static_cast<int>(ElementCode::kVersion);
}

}  // namespace korvane
