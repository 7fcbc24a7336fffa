#include "harness/mqmd/identifier_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace korvane {
namespace {

std::array<unsigned char, 24> Id(const std::string& bytes) {
  std::array<unsigned char, 24> id{};
  for (std::size_t i = 0; i < bytes.size() && i < id.size(); ++i) id[i] = static_cast<unsigned char>(bytes[i]);
  return id;
}

std::string Nulls(std::size_t n) { return std::string(n, '\0'); }

TEST(IdentifierText, PrintableUpToNullsOrHex) {
  struct Row {
    std::string bytes;  // padded with nulls to 24
    std::string without_rule;
    std::string with_rule;
  };
  const std::vector<Row> rows = {
      {"", "", ""},
      {"ABC", "ABC", "ABC"},
      {"A B.c-9", "A B.c-9", "A B.c-9"},
      {std::string(24, 'Z'), std::string(24, 'Z'), std::string(24, 'Z')},
      // "%", "[" and "]" stop the walk only with the reference rule.
      {"A%B", "A%B", "0x412542" + std::string(42, '0')},
      {"x[1]", "x[1]", "0x785b315d" + std::string(40, '0')},
      {std::string(23, 'a') + "%", std::string(23, 'a') + "%", "0x" + [] {
         std::string h;
         for (int i = 0; i < 23; ++i) h += "61";
         return h + "25";
       }()},
      // Texts that the builder would read back as other bytes take the hex form with the rule.
      {"0x41", "0x41", "0x30783431" + std::string(40, '0')},
      {"AMQCI_NONE", "AMQCI_NONE", "0x414d5143495f4e4f4e45" + std::string(28, '0')},
      {"x0x", "x0x", "x0x"},
      {"MQCI_NONE", "MQCI_NONE", "0x4d5143495f4e4f4e45" + std::string(30, '0')},
      {"id MQGI_NONE", "id MQGI_NONE", "0x6964204d5147495f4e4f4e45" + std::string(24, '0')},
      // A text that only contains such a name, or names it after another name, reads back as itself.
      {"MQCI_NONEX", "MQCI_NONEX", "MQCI_NONEX"},
      {"MQMI_NONE_1", "MQMI_NONE_1", "MQMI_NONE_1"},
      {"MQXX MQCI_NONE", "MQXX MQCI_NONE", "MQXX MQCI_NONE"},
      // A null followed by anything but nulls, or an unprintable byte, gives hex.
      {std::string("AB\0C", 4), "0x41420043" + std::string(40, '0'), "0x41420043" + std::string(40, '0')},
      {"\x01", "0x01" + std::string(46, '0'), "0x01" + std::string(46, '0')},
      {"\xff\x10", "0xff10" + std::string(44, '0'), "0xff10" + std::string(44, '0')},
      {"ABC\n", "0x4142430a" + std::string(40, '0'), "0x4142430a" + std::string(40, '0')},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.without_rule);
    std::array<unsigned char, 24> id = Id(row.bytes);
    EXPECT_EQ(IdentifierText(id, ReferenceRule::kOff), row.without_rule);
    EXPECT_EQ(IdentifierText(id, ReferenceRule::kOn), row.with_rule);
  }
}

TEST(IdentifierText, TokensWalkThirtyTwoBytesWithoutTheReferenceRule) {
  std::array<unsigned char, 32> token{};
  EXPECT_EQ(TokenText(token), "");
  token[0] = '%';
  token[1] = 'T';
  EXPECT_EQ(TokenText(token), "%T");
  token.fill('t');
  EXPECT_EQ(TokenText(token), std::string(32, 't'));
  token[31] = 0x80;
  std::string hex = TokenText(token);
  EXPECT_EQ(hex.size(), 2u + 64u);
  EXPECT_EQ(hex.substr(0, 4), "0x74");
  EXPECT_EQ(hex.substr(64), "80");
}

TEST(IdentifierText, HexDigitsToBytes) {
  struct Row {
    std::string digits;
    std::string bytes;  // the first bytes; the rest of the 24 are nulls
  };
  const std::vector<Row> rows = {
      {"414243", "ABC"},
      {"", ""},
      {"4", "\x40"},            // an odd last digit fills the high nibble alone
      {"41424", "AB\x40"},
      {"4G43", std::string("\x40\x43", 2)},  // a character that is not a hex digit counts as 0
      {"aBcD", "\xab\xcd"},
      {std::string(60, 'f'), std::string(24, '\xff')},  // digits beyond 24 bytes are ignored
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.digits);
    std::array<unsigned char, 24> out;
    out.fill(0x55);
    HexDigitsToBytes(row.digits, out);
    std::string expected = row.bytes + Nulls(24 - row.bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()), out.size()), expected);
  }
}

TEST(IdentifierText, HexDigitsToNumber) {
  EXPECT_EQ(HexDigitsToNumber("1"), 1);
  EXPECT_EQ(HexDigitsToNumber("222"), 546);
  EXPECT_EQ(HexDigitsToNumber("00000100"), 256);
  EXPECT_EQ(HexDigitsToNumber("ffffffff"), -1);
  EXPECT_EQ(HexDigitsToNumber("123456789"), 0x12345678);  // at most 8 digits
  EXPECT_EQ(HexDigitsToNumber("1z"), 0x10);
  EXPECT_EQ(HexDigitsToNumber(""), 0);
  EXPECT_TRUE(IsHexText("0x"));
  EXPECT_TRUE(IsHexText("0x41"));
  EXPECT_FALSE(IsHexText("0X41"));
  EXPECT_FALSE(IsHexText(" 0x41"));
}

}  // namespace
}  // namespace korvane
