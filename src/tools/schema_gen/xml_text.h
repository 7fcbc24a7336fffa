// A small writer of indented XML text for the generated schemas.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace korvane::schema {

/// `text` with &, <, > and " written as entities.
std::string EscapeXml(std::string_view text);

/// `text` escaped between double quotes, for an attribute value.
std::string Quoted(std::string_view text);

class XmlText {
 public:
  /// A line at the current depth.
  void Line(std::string_view text);
  /// An element's start tag on its own line; the lines that follow stand one level deeper.
  void Open(std::string_view tag);
  void Close(std::string_view name);
  /// xs:annotation with one xs:documentation line.
  void Documentation(std::string_view doc);
  /// xs:simpleType `name`: one of `words` (with a line of documentation when `doc` is not empty).
  void Enumeration(std::string_view name, std::string_view doc, std::span<const std::string_view> words);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  int depth_ = 0;
};

}  // namespace korvane::schema
