// ResolveCmqValue: an MQ field value from a text of constant names, such as
// "MQGMO_WAIT+MQGMO_CONVERT", "MQFMT_STRING" or "MQPER_PERSISTENT".
//
// Used for the GMO and PMO option texts of GetMsg and PutMsg, for every MQMD field text when an MQMD
// is built (mqmd_builder.h) and for message-set elements that hold constant names (below). The text
// has had its variables resolved by the caller; the resolver works on a copy without leading and
// trailing white space, except where noted.
//
// Names are found by a scanner: from the current position, a rest shorter than the family's minimum
// length holds no name; otherwise everything up to the first "MQ" is skipped and the name runs to the
// next white space, "+" or "|". So "+" and "|" both just separate names.
//
//  - Number and flags families: a whole (untrimmed) text that is a decimal number is the value. A
//    number family takes the first name only. A flags family applies every name in turn: an "on" name
//    ORs its value in, an "off" name clears its partner's bits, a setting name replaces the value; on a
//    field holding kCmqMarker an "on" name sets the value and an "off" name sets 0.
//  - Text and bytes families: a text without a name is used literally (untrimmed), cut to the field's
//    width and padded; a known name gives its characters or bytes.
//
// A name the family does not know, or text left over where no name can be found, writes
// "W199 ... Unable to resolve value "<name>" for "<prefix>". <reason>." to the log and never fails
// the caller: the field keeps its value (number and flags), or takes the text (text and bytes).
// Single-threaded; keeps no state.
#pragma once

#include <cmqc.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "harness/core/blocks_fwd.h"
#include "harness/mqmd/cmq_families.h"

namespace korvane {

/// Fills the first width bytes of `field` (the family's width; a smaller field is filled as far as it
/// goes). A given `default_value` (width bytes) is copied in first; without one the field keeps what
/// the caller put there. `test` gives the test number of warnings (000 without one).
void ResolveCmqValue(MCB& mcb, const TestInfoBlk* test, std::span<unsigned char> field,
                     std::optional<std::span<const unsigned char>> default_value, std::string_view text,
                     CmqFamily family);

/// The same for a 32-bit field of a number or flags family (in the machine's byte order).
void ResolveCmqValue(MCB& mcb, const TestInfoBlk* test, MQLONG& field, std::optional<MQLONG> default_value,
                     std::string_view text, CmqFamily family);

/// True when ResolveCmqValue gives a text or bytes field of `family` the characters or bytes of a
/// known constant for `text` instead of the text's own characters: the first name that the scanner
/// finds in it is one the family knows ("MQCI_NONE", "x MQCI_NONE"; not "MQCI_NONEX").
bool CmqTextNamesConstant(std::string_view text, CmqFamily family);

/// Message-set elements whose values may be constant names: the element type decides which name
/// prefixes are constants and which family each prefix stands for.
enum class CmqElementKind { kChar, kHex, kInteger };

/// The family named by the beginning of the (trimmed) value text of an element of `kind`, or none
/// when the text is not a constant and is ordinary data.
std::optional<CmqFamily> CmqElementFamily(CmqElementKind kind, std::string_view text);

/// Size of the work area of an element value (its first four bytes start as kCmqMarker).
inline constexpr std::size_t kCmqElementAreaSize = 132;

struct CmqElementValue {
  bool constant = false;  ///< the text begins with a prefix of the element type's table
  bool resolved = false;  ///< the work area no longer starts with the marker: take its first bytes
  std::array<unsigned char, kCmqElementAreaSize> area{};
};

/// Resolves the value text of a message-set element of `kind`: the text is trimmed, its prefix picks
/// the family, and the result is resolved into a work area that starts with the marker.
CmqElementValue ResolveCmqElementValue(MCB& mcb, const TestInfoBlk* test, CmqElementKind kind,
                                       std::string_view text);

}  // namespace korvane
