// The element vocabulary, the attribute texts the parser decodes, folder names, and the length
// limits of names and values.
#include <gtest/gtest.h>

#include <string>

#include "harness/core/mq_info_blks.h"
#include "harness/script/attribute_text.h"
#include "harness/script/element_code.h"
#include "harness/script/rfh2_folders.h"
#include "harness/script/script_parse_fixture.h"

namespace korvane {
namespace {

// Pins down the small tables and text decoders the script parser relies on, and then a few
// behaviours of whole parses. The first tests call the lookup, decoding and folder-name functions
// directly with rows of input and result. The later ones run complete scripts through ParseScript
// and look at the return code, console, dump and usage flags. The tests share no state.
TEST(ElementVocabulary, EveryCodeHasItsNameAndAliasesShareCodes) {
  // Codes must run from 1 to kOriginalLength without a gap, because a missing name stops the loop
  // at the ASSERT. The lookup back from name to code also catches two codes that share one name.
  for (int i = 1; i <= static_cast<int>(ElementCode::kOriginalLength); ++i) {
    auto code = static_cast<ElementCode>(i);
    ASSERT_FALSE(ElementName(code).empty()) << i;
    EXPECT_EQ(LookupElement(ElementName(code)), code) << ElementName(code);
  }
  EXPECT_EQ(LookupElement("KeyStore"), ElementCode::kKeyRepository);
  EXPECT_EQ(LookupElement("EncryptAlg"), ElementCode::kSSLCipherSpec);
  EXPECT_EQ(LookupElement("CommonName"), ElementCode::kSSLPeerName);
  // Lookup is exact: a different case, a trailing space and the empty text all give kUnknown.
  for (const char* unknown : {"korvane", "TEST", "StrucId", "Script", "", "Num "}) {
    EXPECT_EQ(LookupElement(unknown), ElementCode::kUnknown) << unknown;
  }
}

TEST(ElementVocabulary, MqmdFieldsFollowTheDescriptorOrder) {
  for (std::size_t i = 0; i < kMqmdFieldCount; ++i) {
    // The position in kMqmdFieldNames is itself the expected index, so reordering either side
    // alone fails here.
    EXPECT_EQ(MqmdFieldIndex(LookupElement(kMqmdFieldNames[i])), static_cast<int>(i));
  }
  EXPECT_EQ(MqmdFieldIndex(ElementCode::kBuffer), -1);
}

TEST(ElementVocabulary, GroupsOfElements) {
  EXPECT_TRUE(IsEndBuiltCommand(ElementCode::kPosition));
  EXPECT_TRUE(IsEndBuiltCommand(ElementCode::kElse));
  EXPECT_FALSE(IsEndBuiltCommand(ElementCode::kFor));
  EXPECT_FALSE(IsEndBuiltCommand(ElementCode::kStdIn));
  EXPECT_TRUE(IsDefaultableCommand(ElementCode::kSystem));
  EXPECT_FALSE(IsDefaultableCommand(ElementCode::kMqscCommand));
  EXPECT_TRUE(ClearsAttributesAtStart(ElementCode::kForEach));
  EXPECT_TRUE(ClearsAttributesAtStart(ElementCode::kTestMsgSet));
  EXPECT_FALSE(ClearsAttributesAtStart(ElementCode::kBrowse));
  EXPECT_FALSE(ClearsAttributesAtStart(ElementCode::kMessageRate));
  EXPECT_EQ(CommandTypeOfElement(ElementCode::kWaitOnMsgDepth), 10);
  EXPECT_EQ(CommandTypeOfElement(ElementCode::kEval), 23);
  // Zero marks an element that is not a command.
  EXPECT_EQ(CommandTypeOfElement(ElementCode::kBuffer), 0);
}

TEST(AttributeText, FormatEscapes) {
  struct Row {
    const char* in;
    std::string out;
  };
  // Escapes are consumed from left to right. In the row with two backslashes and an n, the first
  // pair becomes one backslash and the n stays a plain letter. An escaped 0 ends the text, so
  // "rest" is dropped. An unknown escape and a lone backslash at the end are kept as written.
  const Row rows[] = {
      {R"(%d\n)", "%d\n"},
      {R"(\t\a\b\f\r\v)", "\t\a\b\f\r\v"},
      {R"(\"%s\")", "\"%s\""},
      {R"(a\\b)", "a\\b"},
      {R"(%s\0rest)", "%s"},
      {R"(\q\)", "\\q\\"},
      {R"(\\n)", "\\n"},
      {"", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(DecodeFormatEscapes(row.in), row.out) << row.in;
}

TEST(AttributeText, IntervalDelimiters) {
  struct Row {
    const char* in;
    std::string out;
  };
  // Only a lowercase "0x" starts hexadecimal; other texts are taken literally, and an empty one
  // means a space. A missing last digit counts as 0, so "0x4" is 0x40, the character "@". Decoding
  // stops at the first non-hexadecimal character, leaving "A" from "0x41g2", and a zero byte ends
  // the text, so "0x0041" gives nothing.
  const Row rows[] = {
      {"", " "},          {"0x09", "\t"},     {"0x2C3b", ",;"},   {"0x4", "@"},
      {"0x41g2", "A"},    {"0x", ""},         {"0x0041", ""},     {";", ";"},
      {"0X09", "0X09"},   {"x09", "x09"},
  };
  for (const Row& row : rows) EXPECT_EQ(DecodeDelimiter(row.in), row.out) << row.in;
  // 300 digits would make 150 characters; the result is cut at 128.
  EXPECT_EQ(DecodeDelimiter("0x" + std::string(300, 'A')).size(), 128u);
}

TEST(AttributeText, OnlyTheScriptAttributesAreAccepted) {
  int accepted = 0;
  for (int i = 0; i < kAttributeCount; ++i) accepted += IsScriptAttribute(static_cast<Attr>(i));
  // Accepting or dropping a script attribute means changing this count on purpose.
  EXPECT_EQ(accepted, 29);
  EXPECT_FALSE(IsScriptAttribute(Attr::kOutputFormat));
  EXPECT_TRUE(IsScriptAttribute(Attr::kRem));
  EXPECT_TRUE(IsScriptAttribute(Attr::kDetail));
}

TEST(Rfh2Folders, NamesComeFromTheFirstElement) {
  EXPECT_EQ(FolderName("<mcd><Msd>jms</Msd></mcd>"), "mcd");
  EXPECT_EQ(FolderName("<usr/>"), "usr");
  EXPECT_EQ(FolderName("<jms attr='1'>"), "jms");
  EXPECT_EQ(FolderName("text"), "");
  EXPECT_EQ(FolderName("<>"), "");
  EXPECT_EQ(FolderName(""), "");
  // A name is cut at 127 characters, and it is found even without a closing bracket.
  EXPECT_EQ(FolderName("<" + std::string(200, 'a')).size(), 127u);
}

TEST(ParserLimits, NamesAndValuesUpTo256CharactersAreAccepted) {
  const std::string value256(256, 'v');
  ParseOutcome ok = ParseScript("<Korvane><Test Name=\"" + value256 + "\"/></Korvane>");
  EXPECT_EQ(ok.rc, 0) << ok.console;
  EXPECT_EQ(ok.dump, "test " + value256 + "\n");

  const std::string value257(257, 'v');
  ParseOutcome too_long = ParseScript("<Korvane><Test Name=\"" + value257 + "\"/></Korvane>");
  EXPECT_EQ(too_long.rc, -1);
  // Ends just after "Korvane." so that each expectation below can append its own element name.
  const std::string place = "E+++   At line 1 column 10 of ScriptFile=\"case.xml\", element Korvane.";
  EXPECT_EQ(too_long.console, "E018 Name=\"" + value257 + "\" exceeds maximum length 256 for an attribute.\n" +
                                  place + "Test.\nE015 Error during parsing.\n");

  // At 256 characters the name passes the length check and is refused only as unknown; one more
  // character gives E018 instead.
  ParseOutcome name256 = ParseScript("<Korvane><" + value256 + "/></Korvane>");
  EXPECT_EQ(name256.console, "E013 Unknown element=Korvane." + value256 + ".\n" + place + value256 +
                                 ".\nE015 Error during parsing.\n");
  ParseOutcome name257 = ParseScript("<Korvane><" + value257 + "/></Korvane>");
  EXPECT_EQ(name257.console, "E018 Element=\"" + value257 + "\" exceeds maximum length 256 for an attribute.\n" +
                                 place + value257 + ".\nE015 Error during parsing.\n");
}

TEST(ParserFlags, CommandsSetTheirUsageFlagsWhereverTheyStand) {
  ParseOutcome out = ParseScript(
      "<Korvane><Defaults><Commit/></Defaults><Test Name=\"T\"><WaitOnMsgDepth/>"
      "<MqscCommand/></Test></Korvane>");
  ASSERT_EQ(out.rc, 0) << out.console;
  EXPECT_TRUE(out.mcb->mq_used);
  EXPECT_TRUE(out.mcb->mqsc_used);
  EXPECT_FALSE(out.mcb->gmo_wait_used);
  // Needs a script of its own, because Commit and MqscCommand in the first one set the MQ flag
  // anyway.
  ParseOutcome depth_only = ParseScript("<Korvane><Test Name=\"T\"><WaitOnMsgDepth/></Test></Korvane>");
  EXPECT_FALSE(depth_only.mcb->mq_used) << "WaitOnMsgDepth alone does not need the MQ flag";
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

TEST(ParserCharacterData, CommentsAreIgnoredWhereverTheyStand) {
  // The comment inside the first StdOut splits its text into "ab" and "cd", which must be joined
  // again. The second StdOut holds only blanks around a comment and must end up with no text at
  // all.
  ParseOutcome out = ParseScript(
      "<Korvane><!-- a --><Test Name=\"T\"><!-- b --><StdOut>ab<!-- c -->cd</StdOut>"
      "<StdOut> <!-- d --> </StdOut></Test><!-- e --></Korvane>");
  ASSERT_EQ(out.rc, 0) << out.console;
  EXPECT_EQ(out.dump, "test T\n  0 StdOut text=\"abcd\"\n  1 StdOut\n");
}

}  // namespace
}  // namespace korvane
