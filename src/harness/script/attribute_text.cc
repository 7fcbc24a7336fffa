// The script's attributes, Format escapes and interval delimiters.
#include "harness/script/attribute_text.h"

#include <cstddef>

#include "harness/script/element_table.h"

namespace korvane {

// Answers which attributes the script knows and decodes two kinds of attribute text. The three
// functions are independent of each other and keep no state. An attribute counts as known when
// some rule of the element table lists it, even as forbidden, so that a forbidden one is still
// recognised as part of the script.
bool IsScriptAttribute(Attr attr) {
  for (const ElementRule& rule : ElementTable()) {
    for (const AttrRule& a : rule.attributes) {
      if (a.attr == attr) return true;
    }
    for (Attr a : rule.forbidden) {
      if (a == attr) return true;
    }
  }
  return false;
}

std::string DecodeFormatEscapes(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    // A backslash in last position has nothing to escape and is copied as it is.
    if (c != '\\' || i + 1 >= value.size()) {
      out += c;
      continue;
    }
    char next = value[i + 1];
    char decoded = 0;
    switch (next) {
      case '"': decoded = '"'; break;
      case '\\': decoded = '\\'; break;
      case 'a': decoded = '\a'; break;
      case 'b': decoded = '\b'; break;
      case 'f': decoded = '\f'; break;
      case 'n': decoded = '\n'; break;
      case 'r': decoded = '\r'; break;
      case 't': decoded = '\t'; break;
      case 'v': decoded = '\v'; break;
      case '0': return out;
      default: break;
    }
    // 0 can only mean an unknown escape here, since \0 has already returned. For \q the backslash
    // is copied now and the q on the next turn.
    if (decoded == 0) {
      out += c;  // the backslash stays; the next character is copied on its own turn
      continue;
    }
    out += decoded;
    ++i;
  }
  return out;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string DecodeDelimiter(std::string_view value) {
  if (value.empty()) return " ";
  // The prefix is matched in lower case only, so a value starting with 0X is taken literally.
  if (value.substr(0, 2) != "0x") return std::string(value);
  constexpr std::size_t kMaxDelimiterBytes = 128;
  std::string out;
  std::string_view digits = value.substr(2);
  for (std::size_t i = 0; i < digits.size() && out.size() < kMaxDelimiterBytes; i += 2) {
    int high = HexDigit(digits[i]);
    if (high < 0) break;
    // A missing or invalid low digit counts as 0: "0xA" gives the single byte A0.
    int low = i + 1 < digits.size() ? HexDigit(digits[i + 1]) : 0;
    if (low < 0) low = 0;
    char byte = static_cast<char>(high * 16 + low);
    if (byte == 0) break;
    out += byte;
    // Stops after a pair whose second character is no digit: "0x4G41" gives the byte 40 and
    // ignores the rest. Without this check the loop would step over the G and decode 41 as well.
    if (i + 1 < digits.size() && HexDigit(digits[i + 1]) < 0) break;
  }
  return out;
}

}  // namespace korvane
