// korvane.xsd, written from the element table.
//
// Only Korvane is declared globally, so no other element validates as a document's root; every
// other element is declared where it may stand, with its line of documentation for editors. Values
// that are resolved at run time are plain strings (attribute values up to 256 characters, as the
// parser takes them); the closed vocabularies are enumerations.
#include <map>
#include <string>

#include "harness/commands/commands.h"
#include "harness/core/control_info_blk.h"
#include "harness/script/element_table.h"
#include "tools/schema_gen/built_in_defaults.h"
#include "tools/schema_gen/schemas.h"
#include "tools/schema_gen/xml_text.h"

namespace korvane::schema {
namespace {

using Defaults = std::map<std::string, std::string>;

std::string WithDefault(std::string_view doc, std::string_view default_text) {
  std::string out(doc);
  if (!default_text.empty()) out += " Default: " + std::string(default_text) + ".";
  return out;
}

bool NeedsOwnType(const ElementRule& rule) {
  if (!rule.attributes.empty() || !rule.children.empty()) return true;
  return rule.content == ElementContent::kChildren || rule.content == ElementContent::kMixed ||
         rule.content == ElementContent::kCommands;
}

std::string TypeOf(const ElementRule& rule) {
  if (NeedsOwnType(rule)) return std::string(rule.name) + "Type";
  switch (rule.content) {
    case ElementContent::kEmpty: return "Empty";
    case ElementContent::kInteger: return "Integer";
    default: return "Text";
  }
}

/// One element where it stands, with its documentation (and its default there, if any).
void Declare(XmlText& xml, const ElementRule& rule, std::string_view name, std::string_view doc,
             std::string_view occurs = {}) {
  xml.Open("<xs:element name=" + Quoted(name) + " type=" + Quoted(TypeOf(rule)) + std::string(occurs) +
           ">");
  xml.Documentation(doc);
  xml.Close("xs:element");
}

/// One element where it stands, followed by its other names (KeyRepository, SSLCipherSpec and
/// SSLPeerName have one each), which the reader takes wherever it takes the element.
void Declare(XmlText& xml, const ElementRule& rule, const Defaults& defaults = {},
             std::string_view occurs = {}) {
  auto found = defaults.find(std::string(rule.name));
  std::string_view default_text = found != defaults.end() ? std::string_view(found->second) : rule.default_text;
  Declare(xml, rule, rule.name, WithDefault(rule.doc, default_text), occurs);
  for (const AlternativeName& alt : AlternativeNames()) {
    if (alt.code == rule.code) {
      Declare(xml, rule, alt.name, "Another name of " + std::string(rule.name) + ": " + std::string(rule.doc),
              occurs);
    }
  }
}

/// The group of every element that stands in `place`.
void Group(XmlText& xml, std::string_view name, unsigned place) {
  xml.Open("<xs:group name=" + Quoted(name) + ">");
  xml.Open("<xs:choice>");
  for (const ElementRule& rule : ElementTable()) {
    if ((rule.places & place) == 0) continue;
    Declare(xml, rule);
  }
  xml.Close("xs:choice");
  xml.Close("xs:group");
}

std::string WordsType(AttrWords words) {
  switch (words) {
    case AttrWords::kBrowseMode: return "BrowseMode";
    case AttrWords::kGroupMode: return "GroupMode";
    case AttrWords::kMessageRateMode: return "MessageRateMode";
    case AttrWords::kLogDetail: return "LogDetail";
    default: return "AttributeText";
  }
}

void Attributes(XmlText& xml, const ElementRule& rule, const Defaults& defaults) {
  for (const AttrRule& a : rule.attributes) {
    std::string name(AttributeName(a.attr));
    auto found = defaults.find(name);
    std::string_view default_text = found != defaults.end() ? std::string_view(found->second) : a.default_text;
    xml.Open("<xs:attribute name=" + Quoted(name) + " type=" + Quoted(WordsType(a.words)) +
             (a.required ? " use=\"required\"" : "") + ">");
    xml.Documentation(WithDefault(a.doc, default_text));
    xml.Close("xs:attribute");
  }
}

void Children(XmlText& xml, const ElementRule& rule, const Defaults& defaults) {
  if (rule.one_kind_of_child) {
    xml.Open("<xs:choice minOccurs=\"0\">");
    for (ElementCode child : rule.children) Declare(xml, *FindElementRule(child), defaults, " maxOccurs=\"unbounded\"");
  } else {
    xml.Open("<xs:choice minOccurs=\"0\" maxOccurs=\"unbounded\">");
    for (ElementCode child : rule.children) Declare(xml, *FindElementRule(child), defaults);
  }
  xml.Close("xs:choice");
}

void SectionChildren(XmlText& xml, std::string_view group) {
  xml.Open("<xs:choice minOccurs=\"0\" maxOccurs=\"unbounded\">");
  xml.Line("<xs:group ref=" + Quoted(group) + "/>");
  xml.Close("xs:choice");
}

void Commands(XmlText& xml, const ElementRule& rule) {
  if (rule.code == ElementCode::kTest) {
    xml.Open("<xs:sequence>");
    SectionChildren(xml, "InTest");
    for (const ElementRule& s : ElementTable()) {
      if ((s.places & kInTestOnly) != 0) Declare(xml, s, Defaults{}, " minOccurs=\"0\"");
    }
    xml.Close("xs:sequence");
    return;
  }
  xml.Open("<xs:choice minOccurs=\"0\" maxOccurs=\"unbounded\">");
  xml.Line("<xs:group ref=\"InTest\"/>");
  if (rule.code == ElementCode::kIf) xml.Line("<xs:group ref=\"InIf\"/>");
  xml.Close("xs:choice");
}

void ComplexType(XmlText& xml, const ElementRule& rule) {
  const Defaults defaults = BuiltInDefaults(rule);
  const std::string open = "<xs:complexType name=" + Quoted(TypeOf(rule));
  switch (rule.content) {
    case ElementContent::kText:
    case ElementContent::kInteger:
      xml.Open(open + ">");
      xml.Open("<xs:simpleContent>");
      xml.Open("<xs:extension base=" + Quoted(rule.content == ElementContent::kText ? "Text" : "Integer") + ">");
      Attributes(xml, rule, defaults);
      xml.Close("xs:extension");
      xml.Close("xs:simpleContent");
      xml.Close("xs:complexType");
      return;
    case ElementContent::kEmpty:
      xml.Open(open + ">");
      break;
    case ElementContent::kMixed:
      xml.Open(open + " mixed=\"true\">");
      Children(xml, rule, defaults);
      break;
    case ElementContent::kChildren:
      xml.Open(open + ">");
      switch (ChildPlace(rule.code)) {
        case kInScript: SectionChildren(xml, "InScript"); break;
        case kInControl: SectionChildren(xml, "InControl"); break;
        case kInDefaults: SectionChildren(xml, "InDefaults"); break;
        default: Children(xml, rule, defaults); break;
      }
      break;
    case ElementContent::kCommands:
      xml.Open(open + ">");
      Commands(xml, rule);
      break;
  }
  Attributes(xml, rule, defaults);
  // The root's attributes are ignored, so a schema location or a namespace declaration may stand there.
  if (rule.code == ElementCode::kKorvane) xml.Line("<xs:anyAttribute processContents=\"skip\"/>");
  xml.Close("xs:complexType");
}

}  // namespace

std::string ScriptSchema() {
  XmlText xml;
  xml.Line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  xml.Line(GeneratedNotice());
  xml.Open("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">");
  const ElementRule& root = *FindElementRule(ElementCode::kKorvane);
  Declare(xml, root);

  xml.Open("<xs:simpleType name=\"Text\">");
  xml.Documentation("A text; %name% references in it are resolved when the command runs.");
  xml.Line("<xs:restriction base=\"xs:string\"/>");
  xml.Close("xs:simpleType");
  xml.Open("<xs:simpleType name=\"AttributeText\">");
  xml.Documentation("An attribute value: a text of at most 256 characters.");
  xml.Open("<xs:restriction base=\"xs:string\">");
  xml.Line("<xs:maxLength value=\"256\"/>");
  xml.Close("xs:restriction");
  xml.Close("xs:simpleType");
  xml.Open("<xs:simpleType name=\"Integer\">");
  xml.Documentation("A whole number, read as the script is parsed (no variables): an optional minus sign and digits.");
  xml.Open("<xs:restriction base=\"xs:string\">");
  xml.Line("<xs:pattern value=\"-?[0-9]+\"/>");
  xml.Close("xs:restriction");
  xml.Close("xs:simpleType");
  xml.Open("<xs:complexType name=\"Empty\">");
  xml.Documentation("An empty element: its presence is what counts.");
  xml.Close("xs:complexType");
  xml.Enumeration("BrowseMode", "The browse modes of GetMsg.", kBrowseModeWords);
  xml.Enumeration("GroupMode", "The group modes of PutMsg.", kGroupModeWords);
  xml.Enumeration("MessageRateMode", "The modes of MessageRate.", kMessageRateModeWords);
  xml.Enumeration("LogDetail", "What the log file keeps.", kLogDetailWords);

  Group(xml, "InScript", kInScript);
  Group(xml, "InControl", kInControl);
  Group(xml, "InDefaults", kInDefaults);
  Group(xml, "InTest", kInTest);
  Group(xml, "InIf", kInIf);
  for (const ElementRule& rule : ElementTable()) {
    if (rule.code == ElementCode::kMQRFH2) continue;  // the root of RFH2 files, not of scripts
    if (NeedsOwnType(rule)) ComplexType(xml, rule);
  }
  xml.Close("xs:schema");
  return xml.text();
}

unsigned ChildPlace(ElementCode code) {
  switch (code) {
    case ElementCode::kKorvane: return kInScript;
    case ElementCode::kControl: return kInControl;
    case ElementCode::kDefaults: return kInDefaults;
    default: return 0;
  }
}

std::string GeneratedNotice() {
  return "<!-- Generated by korvane_schema_gen from the parsers' element tables: do not edit. -->";
}

}  // namespace korvane::schema
