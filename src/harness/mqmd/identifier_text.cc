// Identifier and token texts, hexadecimal digits. Covered by identifier_text_test.cc.
#include "harness/mqmd/identifier_text.h"

#include <algorithm>

#include "harness/mqmd/cmq_value.h"

namespace korvane {
namespace {

// A letter, digit, punctuation character or blank (the C locale's printable characters).
bool IsPrintable(unsigned char c, ReferenceRule rule) {
  if (c < 0x20 || c > 0x7e) return false;
  return rule == ReferenceRule::kOff || (c != '%' && c != '[' && c != ']');
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

/// With the reference rule, a text that the MQMD builder would not read back as the same bytes: one
/// that begins with "0x" (read as hexadecimal) or whose first constant name is one of the "no
/// identifier" names (read as 24 nulls). A text that merely contains such a name ("MQCI_NONEX") reads
/// back as itself.
bool ReadsBackDifferently(std::string_view text) {
  return text.starts_with("0x") || CmqTextNamesConstant(text, CmqFamily::kMqmi) ||
         CmqTextNamesConstant(text, CmqFamily::kMqci) || CmqTextNamesConstant(text, CmqFamily::kMqgi);
}

}  // namespace

std::string PrintableOrHexText(std::span<const unsigned char> bytes, ReferenceRule rule) {
  std::size_t stop = 0;
  while (stop < bytes.size() && IsPrintable(bytes[stop], rule)) ++stop;
  bool text = stop == bytes.size() ||
              std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(stop), bytes.end(),
                          [](unsigned char c) { return c == 0; });
  if (text) {
    std::string chars(reinterpret_cast<const char*>(bytes.data()), stop);
    if (rule == ReferenceRule::kOff || !ReadsBackDifferently(chars)) return chars;
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex = "0x";
  hex.reserve(2 + 2 * bytes.size());
  for (unsigned char c : bytes) {
    hex.push_back(kDigits[c >> 4]);
    hex.push_back(kDigits[c & 0x0f]);
  }
  return hex;
}

std::string IdentifierText(std::span<const unsigned char, 24> id, ReferenceRule rule) {
  return PrintableOrHexText(id, rule);
}

std::string TokenText(std::span<const unsigned char, 32> token) {
  return PrintableOrHexText(token, ReferenceRule::kOff);
}

void HexDigitsToBytes(std::string_view digits, std::span<unsigned char> out) {
  std::fill(out.begin(), out.end(), 0);
  digits = digits.substr(0, std::min(digits.size(), out.size() * 2));
  for (std::size_t i = 0; i < digits.size(); ++i) {
    int nibble = HexValue(digits[i]);
    out[i / 2] |= static_cast<unsigned char>(i % 2 == 0 ? nibble << 4 : nibble);
  }
}

std::int32_t HexDigitsToNumber(std::string_view digits) {
  std::uint32_t value = 0;
  for (char c : digits.substr(0, std::min<std::size_t>(digits.size(), 8))) {
    value = (value << 4) | static_cast<std::uint32_t>(HexValue(c));
  }
  return static_cast<std::int32_t>(value);
}

bool IsHexText(std::string_view text) { return text.starts_with("0x"); }

}  // namespace korvane
