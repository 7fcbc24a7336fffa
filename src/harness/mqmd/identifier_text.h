// Identifiers and tokens as texts, and hexadecimal texts as bytes and numbers.
//
// A 24-byte identifier (MsgId, CorrelId, GroupId) or a 32-byte accounting token reads as its
// characters when it is printable up to a point followed only by nulls, and as "0x" and two lower-case
// hexadecimal digits per byte otherwise. With the reference rule, "%", "[" and "]" count as not
// printable, so that an identifier stored into a variable never holds what value resolution would
// take as a reference or a subscript; detail lines show identifiers without the rule. The rule also
// gives the hexadecimal form to a text that the MQMD builder would read back as other bytes: one that
// begins with "0x", or whose first constant name is MQMI_NONE, MQCI_NONE or MQGI_NONE.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace korvane {

enum class ReferenceRule { kOff, kOn };

/// The printable-or-hex text of any byte field (identifier_text.cc says how it is decided).
std::string PrintableOrHexText(std::span<const unsigned char> bytes, ReferenceRule rule);

/// The text of a 24-byte identifier.
std::string IdentifierText(std::span<const unsigned char, 24> id, ReferenceRule rule);

/// The text of a 32-byte accounting token (never with the reference rule).
std::string TokenText(std::span<const unsigned char, 32> token);

/// Fills `out` with nulls, then with bytes from pairs of hexadecimal digits of `digits` (the text
/// after "0x"): the first digit of a pair is the high nibble, an odd last digit fills the high nibble
/// alone, a character that is not a hexadecimal digit counts as 0, and digits beyond out.size() bytes
/// are ignored.
void HexDigitsToBytes(std::string_view digits, std::span<unsigned char> out);

/// The number of at most the first 8 hexadecimal digits of `digits` (the text after "0x"),
/// right-aligned ("1" is 1); a character that is not a hexadecimal digit counts as 0.
std::int32_t HexDigitsToNumber(std::string_view digits);

/// True when `text` begins with "0x" (lower-case x, as scripts write it).
bool IsHexText(std::string_view text);

}  // namespace korvane
