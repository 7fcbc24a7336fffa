// Markup text from any bytes (see markup_text.h). Tested by markup_text_test.cc.
#include "harness/results/markup_text.h"

#include <cstdint>
#include <cstdio>

namespace korvane {
namespace {

// The byte must be unsigned: a negative char would be widened and print as eight digits instead of
// two.
void AppendEscapedByte(std::string& out, unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02X", byte);
  out += text;
}

// The length of the valid UTF-8 sequence that starts at `i` and encodes a character XML allows, or 0.
std::size_t ValidSequence(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t length = 0;
  std::uint32_t code = 0;
  // 80 to BF are continuation bytes, and C0 and C1 could only begin overlong forms, so no sequence
  // starts below C2. The mask keeps the payload bits of the lead byte.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    code = b0 & 0x1Fu;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    code = b0 & 0x0Fu;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    code = b0 & 0x07u;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid, and this check keeps the loop below
  // inside the view.
  if (i + length > s.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0u) != 0x80u) return 0;
    // Each continuation byte adds six bits: E2 82 AC gives 2, then 82, then 20AC in hex, the euro
    // sign.
    code = (code << 6) | (b & 0x3Fu);
  }
  if (length == 3 && code < 0x800) return 0;                    // overlong
  // F4 90 80 80 would give 110000 in hex, just past the last Unicode character.
  if (length == 4 && (code < 0x10000 || code > 0x10FFFF)) return 0;
  if (code >= 0xD800 && code <= 0xDFFF) return 0;               // surrogate
  if (code == 0xFFFE || code == 0xFFFF) return 0;
  return length;
}

std::string Escape(std::string_view bytes, bool attribute) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  // The loop header does not advance `i`; each path through the body must do so itself.
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
        case '\'': out += attribute ? "&#39;" : "'"; break;
        // An XML reader turns a raw tab or line feed in an attribute into a blank, so there they
        // are written as references.
        case '\t': out += attribute ? "&#9;" : "\t"; break;
        case '\n': out += attribute ? "&#10;" : "\n"; break;
        // A carriage return is a reference in content too, because a reader would otherwise
        // normalise it to a line feed.
        case '\r': out += "&#13;"; break;
        default:
          if (c < 0x20 || c == 0x7F) {
            AppendEscapedByte(out, c);
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    const std::size_t length = ValidSequence(bytes, i);
    // Only one byte is given up and the scan resumes at the next. For C3 41 the output is \xC3
    // followed by A, so readable text after a broken byte survives.
    if (length == 0) {
      AppendEscapedByte(out, c);
      ++i;
      continue;
    }
    out.append(bytes.substr(i, length));
    i += length;
  }
  return out;
}

}  // namespace

std::string MarkupText(std::string_view bytes) { return Escape(bytes, false); }

std::string MarkupAttribute(std::string_view bytes) { return Escape(bytes, true); }

// Works byte by byte and keeps the length, so a two-byte UTF-8 character becomes two full stops
// and the dump's columns match.
std::string PrintableText(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x7F) c = '.';
  }
  return out;
}

// Empty input gives an empty string, without even an offset line.
std::string HexDump(std::string_view bytes, std::size_t first_offset) {
  std::string out;
  for (std::size_t row = 0; row < bytes.size(); row += 16) {
    char head[24];
    std::snprintf(head, sizeof head, "%06zx  ", first_offset + row);
    out += head;
    const std::string_view piece = bytes.substr(row, 16);
    for (std::size_t k = 0; k < 16; ++k) {
      if (k < piece.size()) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x ", static_cast<unsigned char>(piece[k]));
        out += hex;
      } else {
        // Three blanks stand for each missing byte in a short last row, so that its text column
        // lines up with the rows above.
        out += "   ";
      }
    }
    out += ' ';
    out += PrintableText(piece);
    out += '\n';
  }
  return out;
}

}  // namespace korvane
