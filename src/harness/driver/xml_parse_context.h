// The expat glue that the script and message-set parsers share: the three callbacks call the
// parser's OnStart, OnEnd and OnCharacters, and the first callback that refuses the document is
// followed by the place line of the element being read (xml_place.h).
//
// `Parser` has OnStart(name, attributes), OnEnd(name), OnCharacters(text, length) and Refused();
// `report` writes the place line where the parser's refusals go (the console or the log).
#pragma once

#include <expat.h>

#include <cstddef>
#include <string>
#include <utility>

#include "harness/driver/xml_place.h"

namespace korvane {

template <class Parser>
class XmlParseContext {
 public:
  using Report = void (*)(Parser& parser, const std::string& place_text);

  /// Installs the callbacks on `xml`; the context must outlive the parse.
  XmlParseContext(Parser& parser, XML_Parser xml, XmlRefusalPlace place, Report report)
      : parser_(parser), xml_(xml), place_(std::move(place)), report_(report) {
    XML_SetUserData(xml_, this);
    XML_SetElementHandler(xml_, &XmlParseContext::Start, &XmlParseContext::End);
    XML_SetCharacterDataHandler(xml_, &XmlParseContext::Characters);
  }
  XmlParseContext(const XmlParseContext&) = delete;
  XmlParseContext& operator=(const XmlParseContext&) = delete;

  /// The byte offset expat is at (after an error, where it stopped).
  std::size_t Offset() const {
    const XML_Index at = XML_GetCurrentByteIndex(xml_);
    return at < 0 ? 0 : static_cast<std::size_t>(at);
  }
  /// The place line of where expat stopped, after XML_Parse failed.
  std::string PlaceOfError() const { return place_.OfOffset(Offset()); }

 private:
  template <class Callback>
  void Run(Callback callback) {
    const bool refused_before = parser_.Refused();
    callback();
    if (!refused_before && parser_.Refused()) report_(parser_, place_.OfOpenElement());
  }
  static void XMLCALL Start(void* user, const XML_Char* name, const XML_Char** attributes) {
    auto& context = *static_cast<XmlParseContext*>(user);
    context.place_.Open(name, context.Offset());
    context.Run([&] { context.parser_.OnStart(name, attributes); });
  }
  static void XMLCALL End(void* user, const XML_Char* name) {
    auto& context = *static_cast<XmlParseContext*>(user);
    context.Run([&] { context.parser_.OnEnd(name); });
    context.place_.Close();
  }
  static void XMLCALL Characters(void* user, const XML_Char* text, int length) {
    auto& context = *static_cast<XmlParseContext*>(user);
    context.Run([&] { context.parser_.OnCharacters(text, length); });
  }

  Parser& parser_;
  XML_Parser xml_;
  XmlRefusalPlace place_;
  Report report_;
};

}  // namespace korvane
