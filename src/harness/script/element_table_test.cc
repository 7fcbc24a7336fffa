// The element table against the parser that reads it: every required attribute is refused when
// missing, with the table's message, and every child a command lists is one the parser stores.
#include <gtest/gtest.h>

#include <string>

#include "harness/script/attribute_text.h"
#include "harness/script/cse.h"
#include "harness/script/element_table.h"
#include "harness/script/script_parse_fixture.h"

namespace korvane {
namespace {

/// A script in which `inner` stands where `spec` may stand.
std::string ScriptAround(const ElementSpec& spec, const std::string& inner) {
  if (spec.places & kInScript) return "<Korvane>" + inner + "</Korvane>";
  if (spec.code == ElementCode::kMessageRate) {
    return "<Korvane><Test Name=\"t\"><PutMsg>" + inner + "</PutMsg></Test></Korvane>";
  }
  if (spec.places == 0) return "<Korvane><Test Name=\"t\"><GetMsg>" + inner + "</GetMsg></Test></Korvane>";
  return "<Korvane><Test Name=\"t\">" + inner + "</Test></Korvane>";
}

TEST(ElementTable, EachMissingRequiredAttributeIsRefusedWithTheTablesMessage) {
  int checked = 0;
  for (const ElementSpec& spec : ElementTable()) {
    if (spec.missing_message == 0) continue;
    std::string given;
    for (const AttrSpec& a : spec.attributes) {
      if (a.required) given += " " + std::string(AttributeName(a.attr)) + "=\"BURST\"";
    }
    for (const AttrSpec& a : spec.attributes) {
      if (!a.required) continue;
      // The same start tag without this one attribute.
      std::string without;
      for (const AttrSpec& b : spec.attributes) {
        if (b.required && b.attr != a.attr) without += " " + std::string(AttributeName(b.attr)) + "=\"BURST\"";
      }
      ParseOutcome out = ParseScript(ScriptAround(spec, "<" + std::string(spec.name) + without + "/>"));
      char number[8];
      std::snprintf(number, sizeof number, "E%03d", spec.missing_message);
      EXPECT_NE(out.rc, 0) << spec.name << " without " << AttributeName(a.attr);
      EXPECT_NE(out.console.find(number), std::string::npos) << spec.name << ": " << out.console;
      ++checked;
    }
    ParseOutcome whole = ParseScript(ScriptAround(spec, "<" + std::string(spec.name) + given + "/>"));
    EXPECT_EQ(whole.console.find("Element="), std::string::npos) << spec.name << ": " << whole.console;
  }
  EXPECT_GT(checked, 0);
}

TEST(ElementTable, CommandChildrenAreSubElementsTheParserStores) {
  CSE cse;
  for (const ElementSpec& spec : ElementTable()) {
    if (spec.kind != ElementKind::kCommand) continue;
    for (ElementCode child : spec.children) {
      const bool stored = CseTextSlot(cse, child) != nullptr || CseFlagSlot(cse, child) != nullptr ||
                          child == ElementCode::kRFH2Comp || child == ElementCode::kBrowse ||
                          child == ElementCode::kGroup || child == ElementCode::kMessageRate ||
                          child == ElementCode::kContinueOnRC || child == ElementCode::kBreakOnRC ||
                          child == ElementCode::kSuppressRC;
      EXPECT_TRUE(stored) << spec.name << " lists " << ElementName(child);
    }
  }
}

TEST(ElementTable, TheScriptAttributesAreThoseTheElementsTake) {
  for (const ElementSpec& spec : ElementTable()) {
    for (const AttrSpec& a : spec.attributes) EXPECT_TRUE(IsScriptAttribute(a.attr)) << spec.name;
  }
  EXPECT_TRUE(IsScriptAttribute(Attr::kDelimiter));
  EXPECT_FALSE(IsScriptAttribute(Attr::kJustify));  // a message-set attribute
}

}  // namespace
}  // namespace korvane
