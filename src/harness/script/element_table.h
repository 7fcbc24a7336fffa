// The script vocabulary as one table: for every element its name, where it may stand, what it
// holds (text, a flag, children, commands), the attributes it takes (which are required, and the
// message that refuses a start tag without them), the sub-elements it takes, the block it builds,
// and one line that says what it is for.
//
// The parser looks names up here and takes from here which elements stand in which section, which
// attributes a start tag requires or forbids, which children a List, MQMD or RFH2 variable takes and
// the command type of each block. The schema and the script reference are generated from the same
// table (src/tools/schema_gen), so an element added here appears in both.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "harness/core/work_areas.h"
#include "harness/script/element_code.h"

namespace korvane {

/// Where an element may stand; an element may have several places. Sub-elements have none of
/// their own: they stand where their parents list them as children.
enum ElementPlace : unsigned {
  kAsRoot = 1u << 0,       ///< the document's root
  kInScript = 1u << 1,     ///< a section, directly under the root
  kInControl = 1u << 2,    ///< an entry directly under Control
  kInDefaults = 1u << 3,   ///< directly under Defaults
  kInTest = 1u << 4,       ///< in a Test, and inside its loops, If chains and Finally
  kInIf = 1u << 5,         ///< among the commands of an If
  kInTestOnly = 1u << 6,   ///< a direct child of Test
};

/// What an element is, for the parser's groups.
enum class ElementKind : std::uint8_t {
  kStructure,          ///< the root and the sections
  kControlEntry,       ///< an entry of Control (not a connection setting)
  kConnectionSetting,  ///< QMgr to MaxMsgLength, in Control and in a Connection
  kVariable,           ///< Num, Double, Str, RandomNum, List, MQMD, RFH2
  kCommand,            ///< an element that builds a command block
  kControlFlow,        ///< loops, If chains and Finally
  kSubElement,         ///< a child of a command, a Control entry or a variable
  kMqmdField,          ///< one of the 28 MQMD fields
};

/// What an element holds between its tags.
enum class ElementContent : std::uint8_t {
  kEmpty,     ///< nothing: its presence is what counts (flags, Else, Continue ...)
  kText,      ///< character data, resolved at run time where a command takes it
  kInteger,   ///< character data converted when the end tag is read (no variables)
  kChildren,  ///< the children it lists, in any order and number
  kMixed,     ///< character data and the children it lists
  kCommands,  ///< commands, variables and control flow (Test, loops, If, Finally)
};

/// The words an attribute value may take; kAny for a text (resolved at run time or used as is).
enum class AttrWords : std::uint8_t { kAny, kBrowseMode, kGroupMode, kMessageRateMode, kLogDetail };

struct AttrRule {
  Attr attr;
  bool required = false;
  AttrWords words = AttrWords::kAny;
  /// What the value means; the default when it is not given, if any.
  std::string_view doc;
  std::string_view default_text = {};
};

struct ElementRule {
  std::string_view name;
  ElementCode code = ElementCode::kUnknown;
  ElementKind kind = ElementKind::kSubElement;
  unsigned places = 0;
  ElementContent content = ElementContent::kText;
  std::span<const AttrRule> attributes = {};
  /// The message of a start tag that lacks a required attribute (its text ends in "Element=" and
  /// is followed by the element path); 0 where the element's own work checks it.
  int missing_message = 0;
  /// Attributes that must not be given, and the message that refuses them.
  std::span<const Attr> forbidden = {};
  int forbidden_message = 0;
  std::span<const ElementCode> children = {};
  /// At most one kind of the children may be given (WaitOnTime).
  bool one_kind_of_child = false;
  /// The command type of the block the element builds (0 for none).
  std::int32_t command_type = 0;
  /// The block is built at the end tag from the attribute buffers and the CSE.
  bool built_at_end = false;
  /// The start tag releases the staged file prefix and parser name and clears the CSE.
  bool clears_cse = false;
  /// The start tag clears the attribute buffers (besides every element that builds a block).
  bool clears_attributes = false;
  /// One line on what the element is for; the value when it is not given, if any.
  std::string_view doc;
  std::string_view default_text = {};
};

/// Every element of the vocabulary, in the order of their codes.
std::span<const ElementRule> ElementTable();
/// The other names of KeyRepository, SSLCipherSpec and SSLPeerName (KeyStore, EncryptAlg,
/// CommonName), with the code each shares.
struct AlternativeName {
  std::string_view name;
  ElementCode code;
};
std::span<const AlternativeName> AlternativeNames();

/// The entry of a code; null for kUnknown.
const ElementRule* FindElementRule(ElementCode code);
/// True when `child` is one of the children that `parent` lists.
bool TakesChild(ElementCode parent, ElementCode child);

}  // namespace korvane
