/*
 * Runs message sets written as XML text through the parser and then through PrepareMsgSet, and
 * checks either the tree under msg_root or the error on the console. Parsing has to succeed first,
 * so a -1 belongs to the prepare step. Tests on the fixture share its MCB and console, while the
 * table-driven ones build a fresh MCB and capture for each case, so no set or message carries
 * over. The template builders produce definitions whose size or depth can be counted, which the
 * tests of the expansion bounds rely on.
 */
#include "harness/msgset/msg_set_prepare.h"

#include <string>

#include "harness/msgset/msgset_test_fixture.h"

namespace korvane {
namespace {

class MsgSetPrepareTest : public MsgSetTest {
 protected:
  int ParseAndPrepare(const std::string& messages) {
    std::string xml = std::string("<MsgSet>") + kTemplates + "<Messages>" + messages + "</Messages></MsgSet>";
    // A parse failure returns -2, so it can't be mistaken for the -1 with which PrepareMsgSet
    // refuses a set.
    if (Parse(xml) != 0) return -2;
    return PrepareMsgSet(mcb_, Set());
  }
  /// "name=value" of the children of `node`, and of their children in brackets.
  static std::string Shape(const MsgSetTreeNode& node) {
    std::string out;
    for (const auto& c : node.children) {
      if (!out.empty()) out += ' ';
      // A node without a value prints as "-", which covers segments and data given empty alike: S1
      // holding X=7 gives "S1=-(X=7)". An optional entry that was not created has no node and so
      // leaves no trace in the text.
      out += c->name + "=" + c->value.value_or("-");
      if (!c->children.empty()) out += "(" + Shape(*c) + ")";
    }
    return out;
  }
};

TEST_F(MsgSetPrepareTest, RequiredEntriesAreFilledAndDataPlaced) {
  ASSERT_EQ(ParseAndPrepare("<Msg Type=\"M1\"/>"
                            "<Msg Type=\"M1\"><C>cc</C><B>bb</B><S1><Y>y1</Y><Y>y2</Y><X></X></S1></Msg>"),
            0)
      << Console();
  const MsgSetTreeNode& root = Set().msg_root;
  ASSERT_EQ(root.children.size(), 2u);
  // With no data given, the entries with MinOccurs 1 are created with their default texts. B and Y
  // have MinOccurs="0" and are absent.
  EXPECT_EQ(Shape(*root.children[0]), "A=abcd S1=-(X=7) C=c");
  // B (optional) goes before the next required entry C; Y (optional) is appended in its segment,
  // which has no required entry after it; X given empty keeps no value.
  EXPECT_EQ(Shape(*root.children[1]), "A=abcd S1=-(X=- Y=y1 Y=y2) B=bb C=cc");
  // Occurrences count from 0, so the second message is 1. next_same links a node to the following
  // one of its kind, here from the first message to the second.
  EXPECT_EQ(root.children[1]->occurrence, 1);
  EXPECT_EQ(root.children[0]->next_same, root.children[1].get());
  // S1 is child 1 because A, which the message left out, was still created in front of it. Inside
  // S1 the children are X, Y, Y, so child 2 is the second Y, with occurrence 1.
  const MsgSetTreeNode& s1 = *root.children[1]->children[1];
  EXPECT_EQ(s1.children[2]->occurrence, 1);
  EXPECT_EQ(s1.children[1]->next_same, s1.children[2].get());
}

TEST_F(MsgSetPrepareTest, Refusals) {
  struct Case {
    const char* label;
    std::string messages;
    const char* message;
  };
  // Numbers in the messages count from 0: Y[2] is the third Y, one more than its MaxOccurs of 2,
  // and C[1] is the second C, where the default maximum of 1 applies. Several expected texts are
  // only the start or a part of the logged line, since the check searches for a substring.
  const Case cases[] = {
      {"unknown msg type", "<Msg Type=\"Nope\"/>", "E149 Unable to find a <MsgDef> of Type=\"Nope\" for message number=0."},
      {"unknown element", "<Msg Type=\"M1\"/><Msg Type=\"M1\"><Z>1</Z></Msg>",
       "E151 Unable to find an <Element> or <Segment> of Type=\"Z\" for message number=1 of Type=\"M1\"."},
      {"data inside an element", "<Msg Type=\"M1\"><A><Q>1</Q></A></Msg>", "E151 Unable to find an <Element> or <Segment> of Type=\"Q\""},
      {"max occurs", "<Msg Type=\"M1\"><S1><Y>1</Y><Y>2</Y><Y>3</Y></S1></Msg>",
       "E229 Element Msg#0(M1).S1[0].Y[2] exceeds the MaxOccurs=\"2\" count."},
      {"max occurs of an element of 1", "<Msg Type=\"M1\"><C>1</C><C>2</C></Msg>", "E229 Element Msg#0(M1).C[1] exceeds"},
      {"segment max occurs", "<Msg Type=\"M1\"><S1/><S1/></Msg>", "E229 Segment Msg#0(M1).S1[1] exceeds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case gets its own MCB, set and capture, so the search below can't be satisfied by the
    // error of an earlier case.
    MCB fresh;
    fresh.control = std::make_unique<ControlInfoBlk>();
    ConsoleCapture console;
    MsgSetHdr& set = *FindOrCreateMsgSet(fresh, "S");
    // The parser accepts these messages although their names or counts don't fit the templates;
    // the mismatch shows only when data is bound to definitions.
    ASSERT_EQ(ParseMsgSetText(fresh, set, std::string("<MsgSet>") + kTemplates + "<Messages>" + c.messages +
                                              "</Messages></MsgSet>"),
              0);
    EXPECT_EQ(PrepareMsgSet(fresh, set), -1);
    EXPECT_NE(console.Text().find(c.message), std::string::npos) << console.Text();
  }
}

TEST_F(MsgSetPrepareTest, ZeroLengthCharIsRefused) {
  // Neither element gives a Len, so the length is that of the value, and an empty E comes to zero.
  // The first message gives an empty Int16 instead; the expected error names Msg#1, the second
  // message, as the place of the empty Char.
  ASSERT_EQ(Parse("<MsgSet><MessageTemplates><MsgDef Type=\"M\"><Element Name=\"E\" Type=\"Char\"/>"
                  "<Element Name=\"I\" Type=\"Int16\"/></MsgDef></MessageTemplates>"
                  "<Messages><Msg Type=\"M\"><I></I></Msg><Msg Type=\"M\"><E></E></Msg></Messages></MsgSet>"),
            0);
  EXPECT_EQ(PrepareMsgSet(mcb_, Set()), -1);
  EXPECT_NE(Console().find("E232 The value of Msg#1(M).E[0] defined as <Element Name=\"E\" Type=\"Char\"...> has an "
                           "implicit or explicit length of zero."),
            std::string::npos)
      << Console();
}

TEST_F(MsgSetPrepareTest, UnboundSegmentsAreRefused) {
  // The set has no messages at all, so the missing SegDef must be found from the definitions
  // alone. Within a MsgDef the error is E147 and names that definition; the same gap within a
  // SegDef gives E148.
  ASSERT_EQ(Parse("<MsgSet><MessageTemplates><MsgDef Type=\"M\"><Segment Type=\"Gone\"/></MsgDef>"
                  "</MessageTemplates></MsgSet>"),
            0);
  EXPECT_EQ(PrepareMsgSet(mcb_, Set()), -1);
  EXPECT_NE(Console().find("E147 Unable to find <SegDef Type=\"Gone\"...> for <Segment Type=\"Gone\"...> of <MsgDef "
                           "Type=\"M\"...>."),
            std::string::npos);
  // A second set name keeps these templates apart from the ones above, which still sit in the same
  // MCB with their unbound segment.
  ASSERT_EQ(Parse("<MsgSet><MessageTemplates><SegDef Type=\"T\"><Segment Type=\"Gone\"/></SegDef>"
                  "</MessageTemplates></MsgSet>",
                  "Other"),
            0);
  EXPECT_EQ(PrepareMsgSet(mcb_, Set("Other")), -1);
  EXPECT_NE(Console().find("E148 Unable to find <SegDef Type=\"Gone\"...> for <Segment Type=\"Gone\"...>."),
            std::string::npos);
}

// Parses a set of `templates` and `messages` in a fresh MCB and prepares it: it must succeed when
// `message` is empty, else fail with `message` on the console.
void ExpectPrepared(const std::string& templates, const std::string& messages, const char* message) {
  MCB fresh;
  fresh.control = std::make_unique<ControlInfoBlk>();
  ConsoleCapture console;
  MsgSetHdr& set = *FindOrCreateMsgSet(fresh, "S");
  // The templates are passed as bare definitions and get their enclosing element here, while the
  // messages come with theirs. A failed ASSERT leaves only this helper, so the caller's loop goes
  // on to its next case.
  ASSERT_EQ(ParseMsgSetText(fresh, set, "<MsgSet><MessageTemplates>" + templates + "</MessageTemplates>" +
                                            messages + "</MsgSet>"),
            0)
      << console.Text();
  if (*message == '\0') {
    EXPECT_EQ(PrepareMsgSet(fresh, set), 0) << console.Text();
  } else {
    EXPECT_EQ(PrepareMsgSet(fresh, set), -1);
    EXPECT_NE(console.Text().find(message), std::string::npos) << console.Text();
  }
}

TEST_F(MsgSetPrepareTest, RequiredSegmentsThatContainThemselvesAreRefused) {
  struct Case {
    const char* label;
    const char* templates;
    const char* message;  ///< empty: the set prepares
  };
  // MinOccurs="2" still counts as required, so A > B > C > A is a cycle. The reported path starts
  // where the cycle does: Top leads into Loop but is not named. MinOccurs="0" ends the recursion,
  // as nothing is created by default. In the last case Q reaches L both directly and through P, so
  // meeting a definition twice must not by itself count as a cycle.
  const Case cases[] = {
      {"directly",
       "<SegDef Type=\"Item\"><Element Name=\"Code\" Type=\"Char\" Len=\"4\"/><Segment Type=\"Item\"/></SegDef>",
       "E+++   <SegDef Type=\"Item\"...> contains itself through its required segments Item > Item: give one of them "
       "MinOccurs=\"0\"."},
      {"through another",
       "<SegDef Type=\"A\"><Segment Type=\"B\"/></SegDef><SegDef Type=\"B\"><Element Name=\"E\" Type=\"Int8\"/>"
       "<Segment Type=\"C\"/></SegDef><SegDef Type=\"C\"><Segment Type=\"A\" MinOccurs=\"2\" MaxOccurs=\"2\"/></SegDef>",
       "contains itself through its required segments A > B > C > A"},
      {"cycle below an acyclic start",
       "<SegDef Type=\"Top\"><Segment Type=\"Loop\"/></SegDef><SegDef Type=\"Loop\"><Segment Type=\"Loop\"/></SegDef>",
       "required segments Loop > Loop:"},
      {"optional self-reference", "<SegDef Type=\"T\"><Element Name=\"E\" Type=\"Int8\"/><Segment Type=\"T\" MinOccurs=\"0\"/></SegDef>",
       ""},
      {"shared segment, no cycle",
       "<SegDef Type=\"L\"><Element Name=\"E\" Type=\"Int8\"/></SegDef><SegDef Type=\"P\"><Segment Type=\"L\"/>"
       "</SegDef><SegDef Type=\"Q\"><Segment Type=\"P\"/><Segment Type=\"L\"/></SegDef>",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ExpectPrepared(c.templates, "<Messages/>", c.message);
  }
}

// Definitions A0..An and B0..Bn where each of A_i and B_i requires A_{i+1} and B_{i+1}: a message of
// type M expands to about 2^(levels+1) nodes.
std::string DoublingTemplates(int levels) {
  std::string text = "<MsgDef Type=\"M\"><Segment Type=\"A0\"/></MsgDef>";
  // Each level doubles the segments. With 2 levels, A0 stands over 2 segments and those over 4,
  // each of the last holding one element: 1 + 2 + 4 + 4 = 11 nodes. In general it is 3 * 2^levels
  // - 1, which gives 98,303 for 15 levels.
  for (int i = 0; i < levels; ++i) {
    for (const char* x : {"A", "B"}) {
      text += "<SegDef Type=\"" + std::string(x) + std::to_string(i) + "\"><Segment Type=\"A" +
              std::to_string(i + 1) + "\"/><Segment Type=\"B" + std::to_string(i + 1) + "\"/></SegDef>";
    }
  }
  // The last level holds an element instead of further segments, which ends the expansion.
  for (const char* x : {"A", "B"}) {
    text += "<SegDef Type=\"" + std::string(x) + std::to_string(levels) +
            "\"><Element Name=\"E\" Type=\"Char\" Len=\"1\"/></SegDef>";
  }
  return text;
}

// S0 requires S1, ... S(n-1) requires Sn, which holds one element; M requires S0.
std::string ChainTemplates(int length) {
  std::string text = "<MsgDef Type=\"M\"><Segment Type=\"S0\"/></MsgDef>";
  // Defines S0 to S(length-1) here and the last one below, so a chain of `length` has length + 1
  // segment definitions.
  for (int i = 0; i < length; ++i) {
    text += "<SegDef Type=\"S" + std::to_string(i) + "\"><Segment Type=\"S" + std::to_string(i + 1) +
            "\"/></SegDef>";
  }
  return text + "<SegDef Type=\"S" + std::to_string(length) + "\"><Element Name=\"E\" Type=\"Int8\"/></SegDef>";
}

TEST_F(MsgSetPrepareTest, RequiredExpansionIsBounded) {
  struct Case {
    const char* label;
    std::string templates;
    const char* message;  ///< empty: the set prepares
  };
  // With 24 levels, A9 has 15 levels under it and fits with 98,303 nodes, while A8 has 16 and
  // reaches 196,607, so A8 is the one named. N requires both A0 and B0, each within the bound, but
  // together they pass it. ChainTemplates(999) puts S0 to S999, 1,000 segments, below the message.
  const Case cases[] = {
      // Before the bound, a 3.5 KB file of 24 levels took 4 GB and failed without a word.
      {"doubling, 24 levels", DoublingTemplates(24),
       "E+++   <SegDef Type=\"A8\"...> expands to more than 100000 required elements and segments: give some "
       "of its required segments MinOccurs=\"0\"."},
      {"doubling, 15 levels (98,303 nodes)", DoublingTemplates(15), ""},
      {"through the message definition", DoublingTemplates(15) + "<MsgDef Type=\"N\"><Segment Type=\"A0\"/>"
       "<Segment Type=\"B0\"/></MsgDef>", "<MsgDef Type=\"N\"...> expands to more than 100000"},
      {"a chain of 1,001 segments", ChainTemplates(1001),
       "<SegDef Type=\"S0\"...> nests required segments more than 1000 deep"},
      {"a chain of 1,000 segments below the message", ChainTemplates(999), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The message has type M, so accepted templates really are expanded into a tree. In the case
    // of N no message uses the refused definition, which shows that definitions are checked
    // whether used or not.
    ExpectPrepared(c.templates, "<Messages><Msg Type=\"M\"/></Messages>", c.message);
  }
}

}  // namespace
}  // namespace korvane
