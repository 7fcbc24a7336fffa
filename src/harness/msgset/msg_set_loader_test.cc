// LoadAndParseMsgSetFiles over real files: both parsers, several files of one set, and refusals.
#include <string>

#include "harness/driver/phases.h"
#include "harness/msgset/msgset_test_fixture.h"

namespace korvane {
namespace {

class MsgSetLoaderTest : public MsgSetTest {
 protected:
  // Appends to the control block's list, so the order of the calls is the order in which the files
  // are loaded.
  void AddFile(const std::string& file, const std::string& parser, const std::string& set) {
    MsgSetFileEntry entry;
    entry.file = file;
    entry.directory = dir_.path().string();
    entry.parser_name = parser;
    entry.msg_set_name = set;
    mcb_.control->msg_set_files.push_back(entry);
  }
};

// The XML file gives child 0 (M1), and the text file adds "one", "two" and "three" as children 1
// to 3. The empty pieces in "\r\n\r\n" add nothing, and "three" counts without a line end.
TEST_F(MsgSetLoaderTest, FilesOfOneSetAddUpAndLinesBecomeMessages) {
  // M_LineData needs a MsgDef here, because PrepareMsgSets refuses a message whose type has no
  // definition. Its element has no Len, so the length comes from each line, 3 for "one".
  dir_.Write("t.xml", std::string("<MsgSet>") + kTemplates +
                          "<MessageTemplates><MsgDef Type=\"M_LineData\"><Element Name=\"LineData\" "
                          "Type=\"Char\"/></MsgDef></MessageTemplates>"
                          "<Messages><Msg Type=\"M1\"/></Messages></MsgSet>");
  dir_.Write("lines.txt", "one\r\n\r\ntwo\nthree");
  AddFile("t.xml", "MSGSET", "Set");
  AddFile("lines.txt", "NEWLINE", "Set");
  ASSERT_EQ(LoadAndParseMsgSetFiles(mcb_), 0) << Console();
  ASSERT_EQ(mcb_.msg_sets.size(), 1u);
  MsgSetHdr& set = Set("Set");
  ASSERT_EQ(set.data_root.children.size(), 4u);
  EXPECT_EQ(set.data_root.children[3]->value, "M_LineData");
  EXPECT_EQ(set.data_root.children[3]->children[0]->value, "three");
  EXPECT_EQ(set.data_root.children[1]->children[0]->value, "one");
  // Set before PrepareMsgSets, which settles the local defaults as its first step.
  mcb_.control->local_ccsid_text = "1208";
  mcb_.control->local_encoding_text = "546";
  ASSERT_EQ(PrepareMsgSets(mcb_), 0) << Console();
  EXPECT_EQ(set.msg_root.children.size(), 4u);
  EXPECT_EQ(set.msg_root.children[2]->children[0]->value, "two");
}

TEST_F(MsgSetLoaderTest, FailuresNameTheFile) {
  struct Case {
    // A null `content` means the file is not written, which gives the load failures.
    const char* parser;
    const char* content;
    const char* message;
  };
  const Case cases[] = {
      {"MSGSET", nullptr, "E137 Load of MsgSet File="},
      {"NEWLINE", nullptr, "E137 Load of MsgSet File="},
      {"MSGSET", "<MsgSet><Bad/></MsgSet>", "E138 Parse of MsgSet File="},
      {"CSV", "a,b", "E152 Unknown ParserName=\"CSV\" for File="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // A new MCB for each case keeps the failure flag and the message sets of one case out of the
    // next.
    MCB fresh;
    fresh.control = std::make_unique<ControlInfoBlk>();
    ConsoleCapture console;
    // The ending keeps the missing file of a parser apart from one written for the same parser:
    // "f_MSGSETmissing" is never created, "f_MSGSETx" is.
    std::string file = std::string("f_") + c.parser + (c.content ? "x" : "missing");
    if (c.content) dir_.Write(file, c.content);
    MsgSetFileEntry entry;
    entry.file = file;
    entry.directory = dir_.path().string();
    entry.parser_name = c.parser;
    fresh.control->msg_set_files.push_back(entry);
    EXPECT_EQ(LoadAndParseMsgSetFiles(fresh), -1);
    EXPECT_NE(console.Text().find(c.message), std::string::npos) << console.Text();
    EXPECT_TRUE(fresh.Failed());
  }
}

}  // namespace
}  // namespace korvane
