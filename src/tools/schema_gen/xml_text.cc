// Indented XML text.
#include "tools/schema_gen/xml_text.h"

namespace korvane::schema {

// Builds XML text in one growing string. Line is the single place that appends to it, putting two
// spaces per nesting level before the text; Open and Close change that level around it, and
// Documentation and Enumeration are composed from these three. Line and Open take finished markup,
// so callers escape values themselves through EscapeXml or Quoted.
std::string EscapeXml(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
  return out;
}

std::string Quoted(std::string_view text) { return "\"" + EscapeXml(text) + "\""; }

void XmlText::Enumeration(std::string_view name, std::string_view doc,
                          std::span<const std::string_view> words) {
  Open("<xs:simpleType name=" + Quoted(name) + ">");
  Documentation(doc);
  Open("<xs:restriction base=\"xs:string\">");
  for (std::string_view w : words) Line("<xs:enumeration value=" + Quoted(w) + "/>");
  Close("xs:restriction");
  Close("xs:simpleType");
}

void XmlText::Line(std::string_view text) {
  text_.append(static_cast<std::size_t>(depth_) * 2, ' ');
  text_ += text;
  text_ += '\n';
}

void XmlText::Open(std::string_view tag) {
  Line(tag);
  ++depth_;
}

void XmlText::Close(std::string_view name) {
  // The level drops first so the end tag lines up with its start tag. Each Close needs an earlier
  // Open, because Line casts the depth to an unsigned size.
  --depth_;
  Line("</" + std::string(name) + ">");
}

void XmlText::Documentation(std::string_view doc) {
  if (doc.empty()) return;
  Open("<xs:annotation>");
  Line("<xs:documentation>" + EscapeXml(doc) + "</xs:documentation>");
  Close("xs:annotation");
}

}  // namespace korvane::schema
