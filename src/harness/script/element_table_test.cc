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

/// A script in which `inner` stands where `rule` may stand.
std::string ScriptAround(const ElementRule& rule, const std::string& inner) {
  // A section is placed directly under the root, with no Test around it. This check comes first
  // because the later cases all wrap their element in a Test.
  if (rule.places & kInScript) return "<Korvane>" + inner + "</Korvane>";
  // This case has to precede the places == 0 one, which would wrap the element in a GetMsg instead
  // of a PutMsg.
  if (rule.code == ElementCode::kMessageRate) {
    return "<Korvane><Test Name=\"t\"><PutMsg>" + inner + "</PutMsg></Test></Korvane>";
  }
  if (rule.places == 0) return "<Korvane><Test Name=\"t\"><GetMsg>" + inner + "</GetMsg></Test></Korvane>";
  return "<Korvane><Test Name=\"t\">" + inner + "</Test></Korvane>";
}

// Entries whose missing_message is 0 are skipped, because the table leaves that check to the
// element's own work.
TEST(ElementTable, EachMissingRequiredAttributeIsRefusedWithTheTablesMessage) {
  int checked = 0;
  for (const ElementRule& rule : ElementTable()) {
    if (rule.missing_message == 0) continue;
    std::string given;
    for (const AttrRule& a : rule.attributes) {
      if (a.required) given += " " + std::string(AttributeName(a.attr)) + "=\"BURST\"";
    }
    for (const AttrRule& a : rule.attributes) {
      if (!a.required) continue;
      // The same start tag without this one attribute.
      std::string without;
      for (const AttrRule& b : rule.attributes) {
        // With required attributes A and B this gives two start tags, one with B alone and one
        // with A alone. An element with a single required attribute is parsed with none.
        if (b.required && b.attr != a.attr) without += " " + std::string(AttributeName(b.attr)) + "=\"BURST\"";
      }
      ParseOutcome out = ParseScript(ScriptAround(rule, "<" + std::string(rule.name) + without + "/>"));
      char number[8];
      // Numbers are padded to three digits, so 20 is searched for as E020.
      std::snprintf(number, sizeof number, "E%03d", rule.missing_message);
      EXPECT_NE(out.rc, 0) << rule.name << " without " << AttributeName(a.attr);
      EXPECT_NE(out.console.find(number), std::string::npos) << rule.name << ": " << out.console;
      ++checked;
    }
    ParseOutcome whole = ParseScript(ScriptAround(rule, "<" + std::string(rule.name) + given + "/>"));
    // Only the missing-attribute text is ruled out. The return code is not tested, since BURST is
    // given to every attribute whatever words it takes, and the script may be refused for another
    // reason.
    EXPECT_EQ(whole.console.find("Element="), std::string::npos) << rule.name << ": " << whole.console;
  }
  // Without this the test would also pass on a table in which no entry has a message.
  EXPECT_GT(checked, 0);
}

TEST(ElementTable, CommandChildrenAreSubElementsTheParserStores) {
  CSE cse;
  for (const ElementRule& rule : ElementTable()) {
    if (rule.kind != ElementKind::kCommand) continue;
    for (ElementCode child : rule.children) {
      // The codes named here are the cases of the switch in ScriptParser::EndSubElement, which
      // have no CSE slot. A case added there for a command's child has to be added here too.
      const bool stored = CseTextSlot(cse, child) != nullptr || CseFlagSlot(cse, child) != nullptr ||
                          child == ElementCode::kRFH2Comp || child == ElementCode::kBrowse ||
                          child == ElementCode::kGroup || child == ElementCode::kMessageRate ||
                          child == ElementCode::kContinueOnRC || child == ElementCode::kBreakOnRC ||
                          child == ElementCode::kSuppressRC;
      EXPECT_TRUE(stored) << rule.name << " lists " << ElementName(child);
    }
  }
}

TEST(ElementTable, TheScriptAttributesAreThoseTheElementsTake) {
  for (const ElementRule& rule : ElementTable()) {
    // The check runs one way: what the table lists must be a script attribute, but a script
    // attribute that no element lists goes unnoticed.
    for (const AttrRule& a : rule.attributes) EXPECT_TRUE(IsScriptAttribute(a.attr)) << rule.name;
  }
  EXPECT_TRUE(IsScriptAttribute(Attr::kDelimiter));
  EXPECT_FALSE(IsScriptAttribute(Attr::kJustify));  // a message-set attribute
}

}  // namespace
}  // namespace korvane
