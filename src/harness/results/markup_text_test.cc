// Markup text from any bytes: escapes, invalid UTF-8, every byte value, and the hex dump.
#include "harness/results/markup_text.h"

#include <gtest/gtest.h>

#include <string>

#include "harness/results/results_test_support.h"

namespace korvane {
namespace {

// Checks how arbitrary bytes become XML text, attribute values and readable dumps. A table first
// pins the exact output for chosen inputs, running each through MarkupText and MarkupAttribute
// because the two differ on quotes, tabs and line feeds. A second test then puts every byte value
// into one document and lets expat judge it through XmlProblem. The last test covers the printable
// text and the hex dump.
TEST(MarkupText, EscapesAndKeepsWhatXmlCarries) {
  struct Case {
    std::string in;
    std::string text;
    std::string attribute;
  };
  // A bare carriage return is escaped even in text, since an XML parser would turn it into a line
  // feed; attributes also need tab and line feed escaped, or they would be read back as blanks.
  // The NUL case gives its length of 8, as a plain literal would end at the NUL.
  const Case cases[] = {
      {"a<b>&c", "a&lt;b&gt;&amp;c", "a&lt;b&gt;&amp;c"},
      {"say \"hi\" 'x'", "say \"hi\" 'x'", "say &quot;hi&quot; &#39;x&#39;"},
      {"tab\there\nnext\r", "tab\there\nnext&#13;", "tab&#9;here&#10;next&#13;"},
      {std::string("nul\0bel\x07", 8), "nul\\x00bel\\x07", "nul\\x00bel\\x07"},
      {"\x7f", "\\x7F", "\\x7F"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
       "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"\xff\xfe", "\\xFF\\xFE", "\\xFF\\xFE"},               // not UTF-8 at all
      {"\xc3", "\\xC3", "\\xC3"},                               // cut short
      {"\xc0\xaf", "\\xC0\\xAF", "\\xC0\\xAF"},                 // overlong
      {"\xed\xa0\x80", "\\xED\\xA0\\x80", "\\xED\\xA0\\x80"},   // a surrogate
      {"\xef\xbf\xbe", "\\xEF\\xBF\\xBE", "\\xEF\\xBF\\xBE"},   // U+FFFE
      {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", "\\xF4\\x90\\x80\\x80"},  // above U+10FFFF
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MarkupText(c.in), c.text) << c.in;
    EXPECT_EQ(MarkupAttribute(c.in), c.attribute) << c.in;
  }
}

TEST(MarkupText, AnyBytesMakeAWellFormedDocument) {
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  // The right side is built first, so this gives 256 + 256 + 4 = 516 bytes.
  every += every + "\xe2\x82" + "\xf0\x9f";  // and sequences cut short at the end
  const std::string document =
      "<a x=\"" + MarkupAttribute(every) + "\">" + MarkupText(every) + "<![CDATA[" + "]]></a>";
  EXPECT_EQ(XmlProblem(document), "");
}

TEST(MarkupText, HexDumpAndPrintableText) {
  EXPECT_EQ(PrintableText(std::string("A\x01\xff z", 5)), "A.. z");
  // The second argument is the offset shown for the first row: 16 prints as 000010.
  EXPECT_EQ(HexDump("ABC", 16),
            "000010  41 42 43                                         ABC\n");
  // Seventeen bytes are one more than a row holds, so the last one starts a second row at offset
  // 0x10.
  const std::string dump = HexDump(std::string(17, 'x'));
  EXPECT_EQ(dump.substr(0, 8), "000000  ");
  EXPECT_NE(dump.find("\n000010  78 "), std::string::npos);
  EXPECT_EQ(HexDump(""), "");
}

}  // namespace
}  // namespace korvane
