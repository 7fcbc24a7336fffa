// The vocabulary of MSGSET files as one table: the template elements with the attributes each
// block takes, the words of the closed attributes, and one line per element and attribute. The
// reader looks names and attributes up here; the message-set schema and the script reference are
// generated from the same table (src/tools/schema_gen).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvane {

/// What an attribute's value may be.
enum class MsgSetWords : std::uint8_t {
  kAny,          ///< a text
  kInteger,      ///< an optional minus sign and decimal digits
  kOccurs,       ///< an integer, or "unbounded"
  kElementType,  ///< kElementTypeWords
  kJustify,      ///< kJustifyWords
  kYesNo,        ///< "Yes" sets the flag; any other word leaves it clear
};

struct MsgSetAttrRule {
  std::string_view name;
  MsgSetWords words = MsgSetWords::kAny;
  std::string_view doc;
  std::string_view default_text = {};
};

struct MsgSetElementRule {
  std::string_view name;
  /// The elements that may stand inside it; none for Element, and for Msg any data elements.
  std::span<const std::string_view> children;
  /// The attributes its block takes (the reader accepts every name of MsgSetAttributeNames() on
  /// every template element and ignores the ones its block does not take).
  std::span<const MsgSetAttrRule> attributes;
  /// The character data is the element's default value (Element), or data (Msg's children).
  bool has_text = false;
  std::string_view doc;
};

/// The words of an Element's Type, in the order of ElementType from 1.
inline constexpr std::string_view kElementTypeWords[] = {"Char", "Hex", "Int8", "Int16", "Int32", "Int64", "PD"};
/// The words of an Element's Justify.
inline constexpr std::string_view kJustifyWords[] = {"Left", "Right"};
/// The words of CmqValues and Truncate; only "Yes" sets the flag.
inline constexpr std::string_view kYesNoWords[] = {"Yes", "No"};

/// MsgSet, MessageTemplates, Messages, Msg, Element, SegDef, Segment, MsgDef: the reader's element
/// codes 1 to 8 are their positions from 1.
std::span<const MsgSetElementRule> MsgSetElements();
/// The 18 attribute names a template element may carry.
std::span<const std::string_view> MsgSetAttributeNames();

}  // namespace korvane
