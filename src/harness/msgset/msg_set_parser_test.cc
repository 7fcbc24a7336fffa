/*
 * Feeds small XML texts to ParseMsgSetText and checks the templates and data tree it leaves in the
 * set, or the message it logs on refusal. Accepted texts go through the fixture's Parse, and the
 * results are read back from its set. Refused texts mostly run in a table, each with its own MCB,
 * since a failed MCB would refuse the next text too. The last tests cover the depth limit and the
 * line and column reported after a refusal.
 */
#include "harness/msgset/msg_set_parser.h"

#include <string>

#include "harness/driver/xml_compaction.h"
#include "harness/msgset/msgset_test_fixture.h"

namespace korvane {
namespace {

using MsgSetParserTest = MsgSetTest;

// Checks both halves of the result: definitions with their entries in file order, and the data
// tree. The sizes are asserted before the entries are indexed.
TEST_F(MsgSetParserTest, TemplatesAndMessagesAreBuilt) {
  std::string xml = std::string("<MsgSet>") + kTemplates +
                    "<Messages><Msg Type=\"M1\"><A>wxyz</A><S1><Y>q</Y><Y></Y></S1></Msg>"
                    "<Msg Type=\"M1\"/></Messages></MsgSet>";
  ASSERT_EQ(Parse(xml), 0) << Console();
  MsgSetHdr& set = Set();
  ASSERT_EQ(set.msg_defs.size(), 1u);
  ASSERT_EQ(set.seg_defs.size(), 1u);
  const MsgDefBlk& m1 = *set.msg_defs[0];
  EXPECT_EQ(m1.ident, "M1");
  ASSERT_EQ(m1.entries.size(), 4u);
  // The cast holds only because entry 0 is an Element; entry 1 is a Segment, as its kind shows
  // below.
  const auto& a = static_cast<const ElementBlk&>(*m1.entries[0]);
  EXPECT_EQ(a.len, 4);
  EXPECT_EQ(a.default_value, "abcd");
  EXPECT_EQ(m1.entries[1]->kind, TemplateKind::kSegment);
  const auto& y = static_cast<const ElementBlk&>(*set.seg_defs[0]->entries[1]);
  EXPECT_EQ(y.min_occurs, 0);
  EXPECT_EQ(y.max_occurs, 2);
  EXPECT_EQ(y.type, ElementType::kChar);

  // The tree holds just what the file wrote. The second Msg has no children, because required
  // entries are filled in later, when the set is prepared.
  ASSERT_EQ(set.data_root.children.size(), 2u);
  const MsgSetTreeNode& msg = *set.data_root.children[0];
  EXPECT_EQ(msg.kind, NodeKind::kMessage);
  EXPECT_EQ(msg.value, "M1");
  ASSERT_EQ(msg.children.size(), 2u);
  EXPECT_EQ(msg.children[0]->name, "A");
  EXPECT_EQ(msg.children[0]->value, "wxyz");
  const MsgSetTreeNode& s1 = *msg.children[1];
  ASSERT_EQ(s1.children.size(), 2u);
  EXPECT_EQ(s1.children[0]->value, "q");
  EXPECT_FALSE(s1.children[1]->value.has_value()) << "an empty data element has no value";
  EXPECT_TRUE(set.data_root.children[1]->children.empty());
}

// The first element sets its attributes explicitly and the second relies on defaults.
// CmqValues="Yes" on a Char element needs the Len="8" beside it, while the PD element may leave
// Len out and gets -1.
TEST_F(MsgSetParserTest, ElementAttributesAndDefaults) {
  std::string xml =
      "<MsgSet><MessageTemplates><MsgDef Type=\"M\" Truncate=\"Yes\">"
      "<Element Name=\"R\" Type=\"Char\" Len=\"8\" Justify=\"Right\" PadChar=\"0\" EndAlign=\"4\" "
      "CmqValues=\"Yes\" MaxOccurs=\"unbounded\" MinOccurs=\"\">42</Element>"
      "<Element Name=\"E\" Type=\"PD\"/></MsgDef></MessageTemplates></MsgSet>";
  ASSERT_EQ(Parse(xml), 0) << Console();
  const MsgDefBlk& m = *Set().msg_defs[0];
  EXPECT_TRUE(m.truncate);
  const auto& r = static_cast<const ElementBlk&>(*m.entries[0]);
  EXPECT_TRUE(r.justify_right);
  EXPECT_EQ(r.pad_char, "0");
  EXPECT_EQ(r.end_align, 4);
  EXPECT_TRUE(r.cmq_values);
  // "unbounded" is stored as -1.
  EXPECT_EQ(r.max_occurs, -1);
  EXPECT_EQ(r.min_occurs, 1) << "an empty attribute takes the default";
  const auto& e = static_cast<const ElementBlk&>(*m.entries[1]);
  EXPECT_EQ(e.type, ElementType::kPD);
  EXPECT_EQ(e.len, -1);
  EXPECT_FALSE(e.default_value.has_value());
}

// Expat hands over text around references in pieces. They must be joined in order: "a", "&", "b"
// and "A" (character 0x41) give "a&bA".
TEST_F(MsgSetParserTest, ValueSplitByReferencesIsKeptWhole) {
  std::string xml = std::string("<MsgSet>") + kTemplates +
                    "<Messages><Msg Type=\"M1\"><A>a&amp;b&#x41;</A></Msg></Messages></MsgSet>";
  ASSERT_EQ(Parse(xml), 0) << Console();
  EXPECT_EQ(Set().data_root.children[0]->children[0]->value, "a&bA");
}

// `label` names the case in the trace, and `message` is a part of the console text that must
// appear.
struct Refusal {
  const char* label;
  std::string xml;
  std::string message;
};

// Puts `inner` at level 2, where definitions belong, so each case shows only the part that is
// wrong.
std::string Tpl(const std::string& inner) { return "<MsgSet><MessageTemplates>" + inner + "</MessageTemplates></MsgSet>"; }

TEST_F(MsgSetParserTest, RefusedFiles) {
  // Long enough to exceed kMaxValueLength, and used both as an attribute value and as an element
  // name.
  const std::string long_name(257, 'N');
  // The cases cover refusals at start tags (names, attributes, nesting), at end tags (duplicates,
  // entries outside definitions, wrong levels) and by expat itself. The depth case puts an Element
  // at level 4: MsgSet 0, MessageTemplates 1, MsgDef 2, Segment 3.
  const Refusal cases[] = {
      {"unknown element", Tpl("<Foo/>"), "E139 Unknown element=\"MsgSet.MessageTemplates.Foo.\""},
      {"bad attribute", Tpl("<MsgDef Type=\"M\" Colour=\"red\"/>"), "E083 Colour=\"red\" invalid attribute."},
      {"long attribute", Tpl("<MsgDef Type=\"" + long_name + "\"/>"), "E018 Type=\"" + long_name.substr(0, 10)},
      {"long element name", Tpl("<" + long_name + "/>"), "E018 Element=\""},
      {"segdef in msgdef", Tpl("<MsgDef Type=\"M\"><SegDef Type=\"S\"/></MsgDef>"), "E206 Cannot define a <SegDef> inside a <MsgDef>"},
      {"msgdef in segdef", Tpl("<SegDef Type=\"S\"><MsgDef Type=\"M\"/></SegDef>"), "E207 Cannot define a <MsgDef> inside a <SegDef>"},
      {"bad justify", Tpl("<MsgDef Type=\"M\"><Element Name=\"E\" Type=\"Char\" Justify=\"Centre\"/></MsgDef>"),
       "E230 Can only specify \"Left\" or \"Right\" for the Justify attribute for <Element Name=\"E\"... Justify=\"Centre\"...>."},
      {"bad type", Tpl("<MsgDef Type=\"M\"><Element Name=\"E\" Type=\"Float\"/></MsgDef>"),
       "E155 Unknown type in definition <Element Name=\"E\" Type=\"Float\"...>"},
      {"cmq without len", Tpl("<MsgDef Type=\"M\"><Element Name=\"E\" Type=\"Char\" CmqValues=\"Yes\"/></MsgDef>"),
       "E237 CmqValues=\"Yes\" specified for <Element Name=\"E\"...>"},
      {"non-numeric len", Tpl("<MsgDef Type=\"M\"><Element Name=\"E\" Type=\"Char\" Len=\"4x\"/></MsgDef>"),
       "E024 Non-numeric value \"4x\" for element=\"Len\"."},
      {"duplicate element", Tpl("<MsgDef Type=\"M\"><Element Name=\"E\" Type=\"Char\"/><Element Name=\"E\" Type=\"Hex\"/></MsgDef>"),
       "E142 Duplicate <Element Name=\"E\"...> in <MsgDef Type=\"M\"...>."},
      {"element and segment share a name",
       Tpl("<SegDef Type=\"E\"/><SegDef Type=\"T\"><Element Name=\"E\" Type=\"Char\"/><Segment Type=\"E\"/></SegDef>"),
       "E145 Duplicate <Segment Type=\"E\"...> in <SegDef Type=\"T\"...>."},
      {"element outside definitions", Tpl("<Element Name=\"E\" Type=\"Char\"/>"),
       "E141 <Element Name=\"E\"...> must be defined inside a <SegDef> or <MsgDef>."},
      {"segment outside definitions", Tpl("<Segment Type=\"S\"/>"),
       "E144 <Segment Type=\"S\"...> must be defined inside a <MsgDef> or <SegDef>."},
      {"duplicate segdef", Tpl("<SegDef Type=\"S\"/><SegDef Type=\"S\"/>"), "E143 Duplicate <SegDef Type=\"S\"...>."},
      {"duplicate msgdef", Tpl("<MsgDef Type=\"M\"/><MsgDef Type=\"M\"/>"), "E146 Duplicate <MsgDef Type=\"M\"...>."},
      {"wrong root", "<Messages/>", "E020 Use of <Messages> as the root element of a message set is invalid."},
      {"wrong second level", "<MsgSet><MsgDef Type=\"M\"/></MsgSet>", "E021 Use of <MsgDef> as a second level element"},
      {"too deep for templates", Tpl("<MsgDef Type=\"M\"><Segment Type=\"S\"><Element Name=\"E\" Type=\"Char\"/></Segment></MsgDef>"),
       "Invalid parse depth"},
      {"malformed xml", "<MsgSet><Messages></MsgSet>", "E014 EXPAT parser error="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The parser stops at a start tag when its MCB has failed, so a shared one would refuse later
    // cases before reaching their own error.
    MCB fresh;
    fresh.control = std::make_unique<ControlInfoBlk>();
    ConsoleCapture console;
    EXPECT_EQ(ParseMsgSetText(fresh, *FindOrCreateMsgSet(fresh, "S"), c.xml), -1);
    EXPECT_NE(console.Text().find(c.message), std::string::npos) << console.Text();
    EXPECT_TRUE(fresh.Failed());
  }
}

// MsgSet, Messages and Msg take levels 0 to 2, so the number in each name is its level. d31 is the
// deepest allowed, with 32 elements open, and d32 is refused.
TEST_F(MsgSetParserTest, MessageDataDepthIsLimited) {
  std::string open, close;
  for (int i = 3; i <= 32; ++i) {
    open += "<d" + std::to_string(i) + ">";
    // Put in front, so that the tags close in the reverse order of opening.
    close = "</d" + std::to_string(i) + ">" + close;
  }
  // Cuts the innermost pair: `open` loses its last tag <d32> and `close` its first, </d32>, which
  // leaves d3 to d31.
  std::string ok = "<MsgSet><Messages><Msg Type=\"M\">" + open.substr(0, open.rfind("<d")) +
                   close.substr(close.find('>') + 1) + "</Msg></Messages></MsgSet>";
  EXPECT_EQ(Parse(ok), 0) << Console();
  std::string deep = "<MsgSet><Messages><Msg Type=\"M\">" + open + close + "</Msg></Messages></MsgSet>";
  EXPECT_EQ(Parse(deep, "Deep"), -1);
  EXPECT_NE(Console().find("E140 Exceeded maximum logical tag depth. Element=\"MsgSet.Messages.Msg.d3."),
            std::string::npos)
      << Console();
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// The first refusal of a file is followed by its place in the file as written (read again, so the
// compaction's dropped blanks are counted); a malformed file has the place where the parse stopped.
TEST_F(MsgSetParserTest, ARefusalIsFollowedByItsPlaceInTheFile) {
  const std::string original =
      "<MsgSet>\n  <MessageTemplates>\n    <MsgDef Type=\"M\">\n      <Element Name=\"A\" Kind=\"x\"/>\n"
      "    </MsgDef>\n  </MessageTemplates>\n</MsgSet>\n";
  const std::string path = dir_.Write("set.xml", original);
  std::string compacted = original;
  // The compaction works in the buffer and returns the new length. The parser gets this shorter
  // text while the file keeps the original, so a place counted in the parsed text would be wrong.
  compacted.resize(CompactXmlText(compacted.data(), compacted.size()));
  EXPECT_EQ(ParseMsgSetText(mcb_, Set(), compacted, path), -1);
  // Compares the whole output: one refusal, its place, then the closing E015, with no expat error
  // in between.
  EXPECT_EQ(Console(), "E083 Kind=\"x\" invalid attribute.\n"
                       "E+++   At line 4 column 7 of MsgSet File=\"" + path +
                           "\", element MsgSet.MessageTemplates.MsgDef.Element.\n"
                       "E015 Error during parsing.\n");

  MCB fresh;
  fresh.control = std::make_unique<ControlInfoBlk>();
  ConsoleCapture console;
  EXPECT_EQ(ParseMsgSetText(fresh, *FindOrCreateMsgSet(fresh, "S"), "<MsgSet>\n<Messages>\n</MsgSet>", "none.xml"), -1);
  // No E015 here, because no callback refused anything; the error came from expat alone.
  EXPECT_EQ(console.Text(), "E014 EXPAT parser error=\"mismatched tag\".\n"
                            "E+++   At line 3 column 3 of MsgSet File=\"none.xml\".\n");
}

}  // namespace
}  // namespace korvane
