// The script reference: every element with where it stands, what it holds, its attributes and its
// children with their defaults; then the message-set, MQMD and RFH2 files.
#include "tools/schema_gen/script_reference.h"

#include <map>
#include <string>
#include <vector>

#include "harness/commands/commands.h"
#include "harness/core/control_info_blk.h"
#include "harness/msgset/msg_set_vocabulary.h"
#include "harness/script/element_table.h"
#include "tools/schema_gen/built_in_defaults.h"
#include "tools/schema_gen/schemas.h"

namespace korvane::schema {
namespace {

std::string Code(std::string_view name) { return "`" + std::string(name) + "`"; }

std::string Join(const std::vector<std::string>& items, std::string_view separator = ", ") {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : std::string(separator)) + item;
  return out;
}

/// Markdown table cells may not hold a bar.
std::string Cell(std::string_view text) {
  std::string out;
  for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
  return out;
}

std::string Words(std::span<const std::string_view> words) {
  std::vector<std::string> out;
  for (auto w : words) out.push_back(Code(w));
  return Join(out, " ");
}

std::string WordsOf(AttrWords words) {
  switch (words) {
    case AttrWords::kBrowseMode: return Words(kBrowseModeWords);
    case AttrWords::kGroupMode: return Words(kGroupModeWords);
    case AttrWords::kMessageRateMode: return Words(kMessageRateModeWords);
    case AttrWords::kLogDetail: return Words(kLogDetailWords);
    default: return "text";
  }
}

std::string ContentOf(const ElementRule& rule) {
  switch (rule.content) {
    case ElementContent::kEmpty: return "nothing (an empty element)";
    case ElementContent::kText: return "a text";
    case ElementContent::kInteger: return "a whole number (read as the script is parsed, no variables)";
    case ElementContent::kChildren: return "the children below";
    case ElementContent::kMixed: return "a text and the children below";
    case ElementContent::kCommands: return "commands, variables and control flow";
  }
  return "";
}

std::vector<std::string> PlacesOf(const ElementRule& rule) {
  std::vector<std::string> places;
  if (rule.places & kAsRoot) places.push_back("the root of a script");
  if (rule.places & kInScript) places.push_back("directly under " + Code("Korvane"));
  if (rule.places & kInControl) places.push_back(Code("Control"));
  if (rule.places & kInDefaults) places.push_back(Code("Defaults"));
  if (rule.places & kInTest) places.push_back(Code("Test") + " and its loops, If chains and " + Code("Finally"));
  if (rule.places & kInIf) places.push_back("among the commands of an " + Code("If"));
  if (rule.places & kInTestOnly) places.push_back("directly under " + Code("Test") + ", last");
  for (const ElementRule& parent : ElementTable()) {
    if (TakesChild(parent.code, rule.code)) places.push_back(Code(parent.name));
  }
  if (rule.code == ElementCode::kMQRFH2) places.push_back("the root of an RFH2 file");
  return places;
}

void Element(std::string& out, const ElementRule& rule) {
  out += "### " + Code(rule.name) + "\n\n" + std::string(rule.doc);
  if (!rule.default_text.empty()) out += " When absent: " + std::string(rule.default_text) + ".";
  out += "\n\n";
  for (const AlternativeName& alt : AlternativeNames()) {
    if (alt.code == rule.code) out += "- Also written " + Code(alt.name) + ".\n";
  }
  out += "- Stands in: " + Join(PlacesOf(rule)) + ".\n";
  if (unsigned place = ChildPlace(rule.code)) {
    std::vector<std::string> names;
    for (const ElementRule& s : ElementTable()) {
      if (s.places & place) names.push_back(Code(s.name));
    }
    out += "- Holds, in any number and order: " + Join(names) + ".\n";
  } else {
    out += "- Holds: " + ContentOf(rule) + ".\n";
  }
  if (rule.one_kind_of_child) out += "- At most one kind of its children may be given.\n";
  for (Attr a : rule.forbidden) out += "- Refuses the attribute " + Code(AttributeName(a)) + ".\n";
  out += "\n";
  const std::map<std::string, std::string> defaults = BuiltInDefaults(rule);
  auto default_of = [&](std::string_view name, std::string_view own) {
    auto found = defaults.find(std::string(name));
    return found != defaults.end() ? Code(found->second) : std::string(own);
  };
  if (!rule.attributes.empty()) {
    out += "| Attribute | Required | Values | Default | Meaning |\n|---|---|---|---|---|\n";
    for (const AttrRule& a : rule.attributes) {
      std::string_view name = AttributeName(a.attr);
      out += "| " + Code(name) + " | " + (a.required ? "yes" : "no") + " | " + WordsOf(a.words) + " | " +
             Cell(default_of(name, a.default_text)) + " | " + Cell(a.doc) + " |\n";
    }
    out += "\n";
  }
  if (!rule.children.empty()) {
    out += "| Child | Holds | Default | Meaning |\n|---|---|---|---|\n";
    for (ElementCode code : rule.children) {
      const ElementRule& child = *FindElementRule(code);
      std::string holds = child.content == ElementContent::kEmpty ? "flag" :
                          child.content == ElementContent::kInteger ? "number" : "text";
      if (!child.attributes.empty()) holds += ", attributes";
      out += "| " + Code(child.name) + " | " + holds + " | " + Cell(default_of(child.name, "")) + " | " +
             Cell(child.doc) + " |\n";
    }
    out += "\n";
  }
}

std::string MsgSetWordsOf(MsgSetWords words) {
  switch (words) {
    case MsgSetWords::kInteger: return "number";
    case MsgSetWords::kOccurs: return "number or `unbounded`";
    case MsgSetWords::kElementType: return Words(kElementTypeWords);
    case MsgSetWords::kJustify: return Words(kJustifyWords);
    case MsgSetWords::kYesNo: return Words(kYesNoWords);
    default: return "text";
  }
}

void MsgSetReference(std::string& out) {
  out += "## Message-set files (`schema/korvane-msgset.xsd`)\n\n"
         "A `TestMsgSet` entry with the parser `MSGSET` names a file of this form. Every template element "
         "accepts each of the attributes " + Words(MsgSetAttributeNames()) +
         "; the tables list the ones its block uses.\n\n";
  for (const MsgSetElementRule& e : MsgSetElements()) {
    out += "### " + Code(e.name) + "\n\n" + std::string(e.doc) + "\n\n";
    if (!e.children.empty()) {
      std::vector<std::string> children;
      for (auto c : e.children) children.push_back(Code(c));
      out += "- Children: " + Join(children) + ".\n\n";
    }
    if (!e.attributes.empty()) {
      out += "| Attribute | Values | Default | Meaning |\n|---|---|---|---|\n";
      for (const MsgSetAttrRule& a : e.attributes) {
        out += "| " + Code(a.name) + " | " + MsgSetWordsOf(a.words) + " | " +
               (a.default_text.empty() ? "" : Code(a.default_text)) + " | " + Cell(a.doc) + " |\n";
      }
      out += "\n";
    }
  }
}

void ControlBlockReference(std::string& out) {
  out += "## MQMD and RFH2 files (`schema/korvane-mqmd-rfh2.xsd`)\n\n"
         "`PutFile` writes and `GetFile` reads them; elements take no attributes and stand one level "
         "below the root.\n\n";
  std::vector<std::string> fields;
  for (const ElementRule& s : ElementTable()) {
    if (s.kind == ElementKind::kMqmdField) fields.push_back(Code(s.name));
  }
  out += "- " + Code("MQMD") + ": the fields " + Join(fields) + ", each with its text.\n";
  std::vector<std::string> rfh2;
  for (ElementCode c : FindElementRule(ElementCode::kMQRFH2)->children) rfh2.push_back(Code(ElementName(c)));
  out += "- " + Code("MQRFH2") + ": " + Join(rfh2) + " (each " + Code("Folder") +
         " holds one folder's XML text, in a CDATA section).\n";
}

}  // namespace

std::string ScriptReference() {
  std::string out =
      "<!-- Generated by korvane_schema_gen from the parsers' element tables: do not edit. -->\n"
      "# Script reference\n\n"
      "Every element of a KorvaneS script: where it may stand, what it holds, its attributes and its "
      "children with their defaults. `schema/korvane.xsd` says the same to an editor (docs/editors.md). "
      "Names are case-sensitive. A default is the value a command receives when neither the script nor "
      "the `Defaults` section gives one. Texts may hold `%name%` references, resolved when the command "
      "runs.\n\n";
  struct Part {
    const char* title;
    bool (*holds)(const ElementRule&);
  };
  const Part parts[] = {
      {"The root and the sections", [](const ElementRule& s) {
         return s.kind == ElementKind::kStructure && s.code != ElementCode::kMQRFH2;
       }},
      {"Control entries", [](const ElementRule& s) {
         return s.kind == ElementKind::kControlEntry || s.kind == ElementKind::kConnectionSetting;
       }},
      {"Variables", [](const ElementRule& s) { return s.kind == ElementKind::kVariable; }},
      {"Commands", [](const ElementRule& s) { return s.kind == ElementKind::kCommand; }},
      {"Control flow", [](const ElementRule& s) { return s.kind == ElementKind::kControlFlow; }},
      {"Sub-elements", [](const ElementRule& s) { return s.kind == ElementKind::kSubElement; }},
      {"MQMD fields", [](const ElementRule& s) { return s.kind == ElementKind::kMqmdField; }},
  };
  out += "## Contents\n\n";
  for (const Part& part : parts) {
    std::vector<std::string> names;
    for (const ElementRule& s : ElementTable()) {
      if (part.holds(s)) names.push_back(Code(s.name));
    }
    out += "- " + std::string(part.title) + ": " + Join(names) + "\n";
  }
  out += "\n";
  for (const Part& part : parts) {
    out += "## " + std::string(part.title) + "\n\n";
    for (const ElementRule& s : ElementTable()) {
      if (part.holds(s)) Element(out, s);
    }
  }
  MsgSetReference(out);
  ControlBlockReference(out);
  return out;
}

}  // namespace korvane::schema
