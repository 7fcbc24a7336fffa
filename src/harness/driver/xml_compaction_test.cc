/*
 * Checks CompactXmlText on texts short enough to compare whole. Both tests go through one helper,
 * which compacts its own copy of the input, checks the bytes behind the returned length and hands
 * back only the compacted part. The table pins one rule per row, and the second test feeds a
 * result back in and expects it unchanged.
 */
#include "harness/driver/xml_compaction.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane {
namespace {

std::string Compact(std::string text) {
  std::size_t n = CompactXmlText(text.data(), text.size());
  // text.size() is still the old length here, so the loop covers exactly the tail that must be
  // zeroed; shortening the string first would leave nothing to check.
  for (std::size_t i = n; i < text.size(); ++i) EXPECT_EQ(text[i], '\0') << "byte " << i << " not cleared";
  return text.substr(0, n);
}

TEST(XmlCompactionTest, Table) {
  struct Row {
    const char* name;
    // A std::string rather than a const char*, because the last row holds a NUL byte, at which a C
    // string would end.
    std::string in;
    std::string out;
  };
  const Row rows[] = {
      {"empty", "", ""},
      {"indentation between tags", "<a>\n  <b/>\n\t<c/>\r\n</a>", "<a><b/><c/></a>"},
      {"every blank kind", "<a> \t\n\v\f\r<b/></a>", "<a><b/></a>"},
      {"leading whitespace before the first tag", "  \n<a/>", "<a/>"},
      {"trailing whitespace after the last tag stays", "<a/>\n", "<a/>\n"},
      {"text keeps its blanks", "<Data>  ab  </Data>", "<Data>  ab  </Data>"},
      {"whitespace-only content becomes empty", "<Data>   </Data>", "<Data></Data>"},
      {"text then blanks before a child", "<a>x  <b/></a>", "<a>x  <b/></a>"},
      {"declaration counts as markup", "<?xml version=\"1.0\"?>\n<a/>", "<?xml version=\"1.0\"?><a/>"},
      {"gt in character data ends markup", "<a>x>  </a>", "<a>x></a>"},
      {"comment kept unchanged", "<a>\n  <!-- keep  >  <this> -->\n  <b/></a>", "<a><!-- keep  >  <this> --><b/></a>"},
      {"whitespace between comments", "<!-- one -->\n<!-- two -->\n<a/>", "<!-- one --><!-- two --><a/>"},
      {"cdata keeps everything", "<a>\n <![CDATA[  x>  <y  ]]>\n</a>", "<a><![CDATA[  x>  <y  ]]></a>"},
      {"cdata of blanks", "<a><![CDATA[   ]]></a>", "<a><![CDATA[   ]]></a>"},
      {"brackets inside cdata are not its end", "<a><![CDATA[]] > ]]]></a>", "<a><![CDATA[]] > ]]]></a>"},
      {"comment opening is not its own close", "<!-->  <a/> -->  <b/>", "<!-->  <a/> --><b/>"},
      {"unclosed comment runs to the end", "<a/>  <!-- open  <b/>", "<a/><!-- open  <b/>"},
      {"attribute values untouched", "<a x=\"  1  \"  y='2'>\n</a>", "<a x=\"  1  \"  y='2'></a>"},
      {"no markup at all", "  plain  ", "  plain  "},
      {"nul bytes are data", std::string("<a>\0 <b/></a>", 12), std::string("<a>\0 <b/></a>", 12)},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Compact(row.in), row.out) << row.name;
  }
}

TEST(XmlCompactionTest, CompactingTwiceChangesNothingMore) {
  std::string once = Compact("<K>\n  <T Name=\"t\">\n    <D>  v  </D>\n  </T>\n</K>\n");
  // The final line feed stays because no "<" follows it, and the blanks around "v" stay because
  // they share their run with other text.
  EXPECT_EQ(once, "<K><T Name=\"t\"><D>  v  </D></T></K>\n");
  EXPECT_EQ(Compact(once), once);
}

}  // namespace
}  // namespace korvane
