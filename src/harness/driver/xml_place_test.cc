// Places in the file as written of offsets in its compacted text.
#include "harness/driver/xml_place.h"

#include <gtest/gtest.h>

#include <string>

#include "harness/core/scoped_temp_dir.h"
#include "harness/driver/xml_compaction.h"

namespace korvane {
namespace {

// Resizing to the returned length drops the zero bytes that CompactXmlText leaves behind its
// result, so size() is the true end of the compacted text.
std::string Compacted(std::string text) {
  text.resize(CompactXmlText(text.data(), text.size()));
  return text;
}

struct PlaceCase {
  const char* name;
  const char* original;
  const char* marker;  // the first occurrence in the compacted text is looked up
  // The expected place in the original. In the UTF-8 row "<c" is at column 12, not 14, because
  // each of the two accented letters takes two bytes but counts as one character.
  std::uint64_t line;
  std::uint64_t column;
};

TEST(XmlPlace, OffsetsOfTheCompactedTextMapBackToTheFile) {
  const PlaceCase cases[] = {
      {"first_byte", "<Korvane/>", "<Korvane", 1, 1},
      {"indented_child", "<Korvane>\n  <Test Name=\"T\">\n    <PutMgs/>\n  </Test>\n</Korvane>\n", "<PutMgs", 3, 5},
      {"crlf_lines", "<Korvane>\r\n\t<Test>\r\n\t\t<Bad/>\r\n\t</Test>\r\n</Korvane>", "<Bad", 3, 3},
      {"lone_cr", "<a>\r<b/></a>", "<b", 2, 1},
      {"kept_text_blanks", "<a>\n <b> x  </b><c/></a>", "<c", 2, 13},
      {"tag_across_lines", "<a>\n<b\n   Q=\"1\"\n   Bad=\"2\"/></a>", "Bad", 4, 4},
      {"utf8_counts_characters", "<a>\n<b N=\"\xc3\xa9\xc3\xa9\"/><c/></a>", "<c", 2, 12},
      {"comment_kept", "<a>\n  <!-- a\n comment -->\n  <b/></a>", "<b", 4, 3},
      {"leading_blanks", "\n\n   <a/>", "<a", 3, 4},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string compacted = Compacted(c.original);
    const std::size_t offset = compacted.find(c.marker);
    // A marker that is not found would give npos, which PlaceInOriginal clamps to the end of the
    // text, so the row would test the wrong place.
    ASSERT_NE(offset, std::string::npos);
    XmlPlace place;
    ASSERT_TRUE(PlaceInOriginal(c.original, compacted, offset, place));
    EXPECT_EQ(place.line, c.line);
    EXPECT_EQ(place.column, c.column);
  }
}

TEST(XmlPlace, TheEndAndAChangedFile) {
  const std::string original = "<a>\n  <b/>\n</a>\n";
  const std::string compacted = Compacted(original);
  XmlPlace place;
  ASSERT_TRUE(PlaceInOriginal(original, compacted, compacted.size() + 10, place));
  EXPECT_EQ(place.line, 4u);
  EXPECT_EQ(place.column, 1u);
  // Byte 4 of the compacted text is the "b" of "<b/>". The other file has "c" there, which is no
  // whitespace, so the two do not align.
  EXPECT_FALSE(PlaceInOriginal("<a><c/></a>", compacted, 4, place));
  // Here the file runs out at byte 3, before the requested byte is reached.
  EXPECT_FALSE(PlaceInOriginal("<a>", compacted, 6, place));
  const XmlPlace in_text = PlaceInText("ab\ncd", 4);
  EXPECT_EQ(in_text.line, 2u);
  EXPECT_EQ(in_text.column, 2u);
}

TEST(XmlPlace, TheFileIsReadAgainOnceOrTheTextStandsForIt) {
  ScopedTempDir dir;
  const std::string original = "<Korvane>\n  <Test>\n    <Bad/>\n  </Test>\n</Korvane>\n";
  const std::string path = dir.Write("s.xml", original);
  const std::string compacted = Compacted(original);
  const std::size_t offset = compacted.find("<Bad");
  FileTextOnce written;
  XmlRefusalPlace place(path, "ScriptFile=\"s.xml\"", compacted, written);
  // The offsets are those of the compacted text, as the parser's callbacks would pass them, and
  // the tags are opened from the root inward because the path is built in that order.
  place.Open("Korvane", 0);
  place.Open("Test", compacted.find("<Test"));
  place.Open("Bad", offset);
  EXPECT_EQ(place.OfOpenElement(), "At line 3 column 5 of ScriptFile=\"s.xml\", element Korvane.Test.Bad");
  // The later places come from the same reading: a file changed since then is not read again.
  dir.Write("s.xml", "<Korvane><Test><Bad/></Test></Korvane>");
  place.Close();
  EXPECT_EQ(place.OfOpenElement(), "At line 2 column 3 of ScriptFile=\"s.xml\", element Korvane.Test");
  EXPECT_EQ(place.OfOffset(offset), "At line 3 column 5 of ScriptFile=\"s.xml\"");
  // Without the file, the place is taken in the compacted text itself.
  FileTextOnce none;
  XmlRefusalPlace unread(dir.File("missing.xml"), "ScriptFile=\"missing.xml\"", compacted, none);
  // No line break precedes this offset in the compacted text, so the line is 1 and the column is
  // the offset plus one.
  EXPECT_EQ(unread.OfOffset(offset), "At line 1 column " + std::to_string(offset + 1) + " of ScriptFile=\"missing.xml\"");
}

}  // namespace
}  // namespace korvane
