// korvane-msgset.xsd and korvane-mqmd-rfh2.xsd, written from the message-set vocabulary and the
// element table.
#include <string>

#include "harness/msgset/msg_set_vocabulary.h"
#include "harness/script/element_table.h"
#include "tools/schema_gen/schemas.h"
#include "tools/schema_gen/xml_text.h"

namespace korvane::schema {
namespace {

// The XML declaration has to be the first thing in the document, so it goes out before the notice.
// The xs:schema element stays open, and each caller closes it after its last declaration.
void Start(XmlText& xml) {
  xml.Line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  xml.Line(GeneratedNotice());
  xml.Open("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">");
}

// Both types are built on xs:string with a pattern, which makes them stricter than xs:integer:
// "-12" passes, while "+12", " 12" and an empty value do not. The pattern sets no limit on the
// number of digits.
void IntegerTypes(XmlText& xml) {
  xml.Open("<xs:simpleType name=\"Integer\">");
  xml.Open("<xs:restriction base=\"xs:string\">");
  xml.Line("<xs:pattern value=\"-?[0-9]+\"/>");
  xml.Close("xs:restriction");
  xml.Close("xs:simpleType");
  xml.Open("<xs:simpleType name=\"Occurs\">");
  // A value is valid when either member takes it, so "3" passes through Integer and "unbounded"
  // through the enumeration.
  xml.Open("<xs:union memberTypes=\"Integer\">");
  xml.Open("<xs:simpleType>");
  xml.Open("<xs:restriction base=\"xs:string\">");
  xml.Line("<xs:enumeration value=\"unbounded\"/>");
  xml.Close("xs:restriction");
  xml.Close("xs:simpleType");
  xml.Close("xs:union");
  xml.Close("xs:simpleType");
}

// The names returned here must match the simple types that MsgSetSchema declares, or the schema
// refers to a type that does not exist. Kinds without a case of their own become text of at most
// 256 characters.
std::string WordsType(MsgSetWords words) {
  switch (words) {
    case MsgSetWords::kInteger: return "Integer";
    case MsgSetWords::kOccurs: return "Occurs";
    case MsgSetWords::kElementType: return "DataType";
    case MsgSetWords::kJustify: return "Justify";
    case MsgSetWords::kYesNo: return "YesNo";
    default: return "AttributeText";
  }
}

// A name that is not in the table yields its first entry, the one MsgSetSchema uses as the root.
// The table must therefore not be empty.
const MsgSetElementRule& MsgSetElement(std::string_view name) {
  for (const MsgSetElementRule& e : MsgSetElements()) {
    if (e.name == name) return e;
  }
  return MsgSetElements().front();
}

// Each branch leaves a different set of elements open for the attributes that follow, and the end
// of the function closes the same set.
void MsgSetType(XmlText& xml, const MsgSetElementRule& e) {
  std::string open = "<xs:complexType name=" + Quoted(std::string(e.name) + "Type");
  if (e.name == "Msg") {
    // Data elements of any name, to any depth; the reader binds them to the definitions later.
    xml.Open(open + " mixed=\"true\">");
    xml.Open("<xs:sequence>");
    xml.Line("<xs:any processContents=\"skip\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>");
    xml.Close("xs:sequence");
  } else if (e.has_text) {
    xml.Open(open + ">");
    xml.Open("<xs:simpleContent>");
    xml.Open("<xs:extension base=\"xs:string\">");
  } else {
    xml.Open(open + ">");
    if (!e.children.empty()) {
      // The repeated choice lets the children come in any order and number, including none.
      xml.Open("<xs:choice minOccurs=\"0\" maxOccurs=\"unbounded\">");
      for (std::string_view child : e.children) {
        const MsgSetElementRule& c = MsgSetElement(child);
        xml.Open("<xs:element name=" + Quoted(c.name) + " type=" + Quoted(std::string(c.name) + "Type") + ">");
        xml.Documentation(c.doc);
        xml.Close("xs:element");
      }
      xml.Close("xs:choice");
    }
  }
  // XSD wants attributes after the content model, or inside the extension when the content is
  // simple, so this loop runs while those elements are still open.
  for (const MsgSetAttrRule& a : e.attributes) {
    xml.Open("<xs:attribute name=" + Quoted(a.name) + " type=" + Quoted(WordsType(a.words)) + ">");
    std::string doc(a.doc);
    if (!a.default_text.empty()) doc += " Default: " + std::string(a.default_text) + ".";
    xml.Documentation(doc);
    xml.Close("xs:attribute");
  }
  // The wildcard must come after the declared attributes. With "skip", undeclared attributes on
  // the root are let through without validation.
  if (e.name == "MsgSet") xml.Line("<xs:anyAttribute processContents=\"skip\"/>");
  // Msg is left out because its own branch comes first and never opens simpleContent, whatever
  // has_text says.
  if (e.has_text && e.name != "Msg") {
    xml.Close("xs:extension");
    xml.Close("xs:simpleContent");
  }
  xml.Close("xs:complexType");
}

}  // namespace

std::string MsgSetSchema() {
  XmlText xml;
  Start(xml);
  const MsgSetElementRule& root = MsgSetElements().front();
  // This is the only global element, so no other one validates as a document's root. Its type is
  // declared further down, which XSD allows.
  xml.Open("<xs:element name=" + Quoted(root.name) + " type=" + Quoted(std::string(root.name) + "Type") + ">");
  xml.Documentation(root.doc);
  xml.Close("xs:element");
  xml.Open("<xs:simpleType name=\"AttributeText\">");
  xml.Open("<xs:restriction base=\"xs:string\">");
  xml.Line("<xs:maxLength value=\"256\"/>");
  xml.Close("xs:restriction");
  xml.Close("xs:simpleType");
  IntegerTypes(xml);
  xml.Enumeration("DataType", "", kElementTypeWords);
  xml.Enumeration("Justify", "", kJustifyWords);
  xml.Enumeration("YesNo", "", kYesNoWords);
  for (const MsgSetElementRule& e : MsgSetElements()) MsgSetType(xml, e);
  xml.Close("xs:schema");
  return xml.text();
}

std::string ControlBlockSchema() {
  XmlText xml;
  Start(xml);
  // Writes one global element with an unnamed type inside it. The children argument is a predicate
  // run over the whole element table, so the declarations follow the table's order.
  auto root = [&](const ElementRule& rule, std::string_view doc, auto children) {
    xml.Open("<xs:element name=" + Quoted(rule.name) + ">");
    xml.Documentation(doc);
    xml.Open("<xs:complexType>");
    xml.Open("<xs:choice minOccurs=\"0\" maxOccurs=\"unbounded\">");
    for (const ElementRule& child : ElementTable()) {
      if (!children(child)) continue;
      xml.Open("<xs:element name=" + Quoted(child.name) + " type=\"xs:string\">");
      xml.Documentation(child.doc);
      xml.Close("xs:element");
    }
    xml.Close("xs:choice");
    xml.Close("xs:complexType");
    xml.Close("xs:element");
  };
  root(*FindElementRule(ElementCode::kMQMD), "An MQMD file: the descriptor's fields, one element each.",
       [](const ElementRule& s) { return s.kind == ElementKind::kMqmdField; });
  const ElementRule& rfh2 = *FindElementRule(ElementCode::kMQRFH2);
  // The MQRFH2 children come from the parent-child rule in the table, whereas the MQMD fields are
  // chosen by their kind.
  root(rfh2, rfh2.doc, [](const ElementRule& s) { return TakesChild(ElementCode::kMQRFH2, s.code); });
  xml.Close("xs:schema");
  return xml.text();
}

}  // namespace korvane::schema
