// Text for XML and HTML files made from bytes of any kind: script names, log lines, message data.
//
// Valid UTF-8 is kept, with the markup characters escaped (the quotes only in attribute values). A byte that XML 1.0 cannot carry (a
// control character other than tab, line feed and carriage return, a byte of an invalid or overlong
// UTF-8 sequence, an encoded surrogate, U+FFFE and U+FFFF) is written as the four characters \xNN, so
// that every file stays well-formed whatever a message held.
#pragma once

#include <string>
#include <string_view>

namespace korvane {

/// `bytes` as element content.
std::string MarkupText(std::string_view bytes);

/// `bytes` as an attribute value between double quotes; tab, line feed and carriage return become
/// character references so that a reader keeps them.
std::string MarkupAttribute(std::string_view bytes);

/// `bytes` with every byte outside printable ASCII shown as a full stop (the text column of a dump).
std::string PrintableText(std::string_view bytes);

/// A hexadecimal dump: per 16 bytes the offset (from `first_offset`), the bytes in hex and the
/// printable text, one line each.
std::string HexDump(std::string_view bytes, std::size_t first_offset = 0);

}  // namespace korvane
