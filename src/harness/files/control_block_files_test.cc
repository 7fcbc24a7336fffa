// The MQMD, RFH2 and list file formats: exact texts written, texts read back, malformed files and
// their messages, and the object file reader behind List, MQMD and RFH2 variables.
#include "harness/files/control_block_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "harness/mqmd/rfh2_folders.h"

#include "harness/core/scoped_temp_dir.h"
#include "harness/data/step_test_fixture.h"
#include "harness/values/find_or_create.h"

namespace korvane {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Returns the index of an MQMD field by its name, or kMqmdFieldCount when there is no such name.
// That value is one past the last field, so callers that index `fields` with the result must pass
// a name from the table.
std::size_t Field(std::string_view name) {
  for (std::size_t i = 0; i < kMqmdFieldCount; ++i) {
    if (kMqmdFieldNames[i] == name) return i;
  }
  return kMqmdFieldCount;
}

// Writes a text to a temporary file and loads it through the real functions, so the tests cover
// reading and parsing together. The return code of the latest helper call is kept in `status`,
// because the helpers return the loaded block.
class ControlBlockFilesTest : public StepTest {
 protected:
  // Removes the reader that the object file test installs; it is shared by the whole process and
  // would stay in place for later tests.
  ~ControlBlockFilesTest() override { SetObjectFileReader(nullptr); }

  // `out` starts as a real block so that a failed load can be seen to release it: the caller then
  // gets null. `test.result` is cleared first, so a -1 afterwards comes from this load.
  std::unique_ptr<MQMDInfoBlk> LoadMqmd(const std::string& text) {
    dir.Write("md.xml", text);
    std::unique_ptr<MQMDInfoBlk> out = std::make_unique<MQMDInfoBlk>();
    test.result = 0;
    status = LoadMQMDFile(mcb, test, out, "md.xml", dir.path().string());
    return out;
  }
  // Works like LoadMqmd, with its own file name, so both kinds can be loaded in one test.
  std::unique_ptr<RFH2InfoBlk> LoadRfh2(const std::string& text) {
    dir.Write("rf.xml", text);
    std::unique_ptr<RFH2InfoBlk> out = std::make_unique<RFH2InfoBlk>();
    test.result = 0;
    status = LoadRFH2File(mcb, test, out, "rf.xml", dir.path().string());
    return out;
  }

  ScopedTempDir dir;
  int status = 0;
};

// The fields are set in a different order from the one expected in the file, which shows that the
// output follows the field table. Blanks are cut from Format and ReplyToQ but stay in
// UserIdentifier, where they may be part of the value.
TEST(ControlBlockText, MqmdFileHasEveryNonEmptyFieldInOrderWithCrLf) {
  MQMDInfoBlk md;
  md.fields[Field("Priority")] = "5";
  md.fields[Field("Report")] = "0x00000000";
  md.fields[Field("Format")] = "  MQSTR   ";
  md.fields[Field("ReplyToQ")] = " REPLY.Q ";
  md.fields[Field("UserIdentifier")] = "user  ";
  md.fields[Field("Expiry")] = "";  // empty: not written
  md.fields[Field("ApplIdentityData")] = "a<b>&c";
  EXPECT_EQ(MqmdFileText(md),
            "<?xml version=\"1.0\"?>\r\n<MQMD>\r\n"
            "    <Report>0x00000000</Report>\r\n"
            "    <Format>MQSTR</Format>\r\n"
            "    <Priority>5</Priority>\r\n"
            "    <ReplyToQ>REPLY.Q</ReplyToQ>\r\n"
            "    <UserIdentifier>user  </UserIdentifier>\r\n"
            "    <ApplIdentityData>a&lt;b&gt;&amp;c</ApplIdentityData>\r\n"
            "</MQMD>\r\n");
  // A block with no fields set still gives a well-formed file with an empty root element.
  EXPECT_EQ(MqmdFileText(MQMDInfoBlk()), "<?xml version=\"1.0\"?>\r\n<MQMD>\r\n</MQMD>\r\n");
}

// A "]]>" inside folder data would end the CDATA section too early. The writer closes the section
// after "]]" and opens a new one before ">", so a parser joins the two pieces back to "x]]>y".
TEST(ControlBlockText, Rfh2FileHasFormatAndCdataFolders) {
  RFH2InfoBlk rfh2;
  rfh2.format = " MQSTR   ";
  PutFolder(rfh2, "mcd", "<mcd><Msd>jms_text</Msd></mcd>", true);
  PutFolder(rfh2, "usr", "<usr><a>x]]>y</a></usr>", true);
  EXPECT_EQ(Rfh2FileText(rfh2),
            "<?xml version=\"1.0\"?>\r\n<MQRFH2>\r\n"
            "    <Format>MQSTR</Format>\r\n"
            "    <Folder><![CDATA[<mcd><Msd>jms_text</Msd></mcd>]]></Folder>\r\n"
            "    <Folder><![CDATA[<usr><a>x]]]]><![CDATA[>y</a></usr>]]></Folder>\r\n"
            "</MQRFH2>\r\n");
  // With no format and no folders, neither element is written.
  EXPECT_EQ(Rfh2FileText(RFH2InfoBlk()), "<?xml version=\"1.0\"?>\r\n<MQRFH2>\r\n</MQRFH2>\r\n");
}

// The bare name makes the path relative to the working directory; a leading slash would point to
// the root directory instead.
TEST(ControlBlockText, PathJoinsWithSlashAndEmptyDirGivesBareName) {
  EXPECT_EQ(JoinFilePath("out", "a.xml"), "out/a.xml");
  EXPECT_EQ(JoinFilePath("", "a.xml"), "a.xml");
}

// Fields missing from the file must stay unset, which is not the same as empty. The two messages
// differ as well: the loaded line shows the full path, the parsed line just the file name.
TEST_F(ControlBlockFilesTest, MqmdWithOnlyPriorityHasOnlyThatField) {
  auto md = LoadMqmd("<?xml version=\"1.0\"?>\r\n<MQMD>\r\n    <Priority>5</Priority>\r\n</MQMD>\r\n");
  ASSERT_EQ(status, 0);
  ASSERT_NE(md, nullptr);
  for (std::size_t i = 0; i < kMqmdFieldCount; ++i) {
    if (i == Field("Priority")) {
      EXPECT_EQ(md->fields[i], "5");
    } else {
      EXPECT_FALSE(md->fields[i].has_value()) << kMqmdFieldNames[i];
    }
  }
  EXPECT_TRUE(Logged("I+++ Test Num=001     MQMD data loaded. File=" + dir.File("md.xml") + "."));
  EXPECT_TRUE(Logged("I067 Test Num=001     MQMD data parsed. File=\"md.xml\"."));
}

// An element that is present but empty sets the field to "", unlike a missing one. When an element
// is repeated, the last text wins, so Priority ends as 7. The XML declaration may be left out.
TEST_F(ControlBlockFilesTest, EmptyElementGivesEmptyTextAndLaterElementReplaces) {
  auto md = LoadMqmd("<MQMD><UserIdentifier></UserIdentifier><Priority>1</Priority><Priority>7</Priority></MQMD>");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(md->fields[Field("UserIdentifier")], "");
  EXPECT_EQ(md->fields[Field("Priority")], "7");
}

TEST_F(ControlBlockFilesTest, RoundTripOfEveryFieldKeepsTheTexts) {
  MQMDInfoBlk written;
  // Every field gets a text of its own, such as "v0 &<>x", so two swapped fields would show up,
  // and so would a character that is not escaped or not turned back.
  for (std::size_t i = 0; i < kMqmdFieldCount; ++i) written.fields[i] = "v" + std::to_string(i) + " &<>x";
  written.fields[Field("Format")] = "MQSTR   ";
  written.fields[Field("ReplyToQMgr")] = "  QM1 ";
  // The text form of a message id: 0x and 48 hexadecimal digits for its 24 bytes.
  written.fields[Field("MsgId")] = "0x" + std::string(48, 'A');
  auto md = LoadMqmd(MqmdFileText(written));
  ASSERT_EQ(status, 0);
  for (std::size_t i = 0; i < kMqmdFieldCount; ++i) {
    std::string want = *written.fields[i];
    // Format and ReplyToQMgr lose their outer blanks when written, so they are the exceptions to
    // reading back exactly what was set.
    if (i == Field("Format")) want = "MQSTR";
    if (i == Field("ReplyToQMgr")) want = "QM1";
    EXPECT_EQ(md->fields[i], want) << kMqmdFieldNames[i];
  }
}

// The second usr folder replaces the first and goes to the end, which puts mcd in front although
// usr came first in the file. A Version element is accepted.
TEST_F(ControlBlockFilesTest, Rfh2FoldersPaddedAndSameNameReplaces) {
  auto rf = LoadRfh2(
      "<?xml version=\"1.0\"?>\r\n<MQRFH2>\r\n    <Version>2</Version>\r\n    <Format>MQSTR</Format>\r\n"
      "    <Folder><![CDATA[<usr><a>1</a></usr>]]></Folder>\r\n"
      "    <Folder><![CDATA[<mcd><Msd>jms_text</Msd></mcd>]]></Folder>\r\n"
      "    <Folder><![CDATA[<usr><b>2</b>\r\n<c>3</c></usr>]]></Folder>\r\n</MQRFH2>\r\n");
  ASSERT_EQ(status, 0);
  ASSERT_NE(rf, nullptr);
  EXPECT_EQ(rf->format, "MQSTR");
  std::vector<std::string> names, data;
  for (const FolderInfoBlk& f : rf->folders) {
    names.push_back(f.name);
    data.push_back(f.data);
  }
  EXPECT_THAT(names, ElementsAre("mcd", "usr"));
  // Folder data is padded with blanks to a multiple of 4. The mcd text has 30 characters and gets
  // two blanks. The usr text has exactly 28, because the XML parser turns its CR LF into a single
  // LF.
  EXPECT_THAT(data, ElementsAre("<mcd><Msd>jms_text</Msd></mcd>  ", "<usr><b>2</b>\n<c>3</c></usr>"));
  EXPECT_EQ(rf->folder_count, 2);
  // Each folder adds its padded data and a 4-byte length field: 32 + 4 + 28 + 4 = 68.
  EXPECT_EQ(rf->folder_data_length, 32 + 4 + 28 + 4);
}

// The root element, not the function called, selects the block that receives the content. A file
// of the other kind therefore loads with status 0, and the block asked for comes back empty rather
// than null.
TEST_F(ControlBlockFilesTest, RootDecidesWhichHolderIsFilled) {
  auto md = LoadMqmd("<MQRFH2><Folder><![CDATA[<usr/>]]></Folder></MQRFH2>");
  ASSERT_EQ(status, 0);
  for (const auto& f : md->fields) EXPECT_FALSE(f.has_value());
  // An MQMD file named as an RFH2 file gives an empty RFH2, not the folders of an earlier load.
  auto rf = LoadRfh2("<MQMD><Priority>3</Priority></MQMD>");
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(rf->folders.empty());
}

// One text that must not parse. `name` becomes part of the test name, so it has to be unique and
// made of letters and digits. `message` may be just a part of the log line, as with "E090".
struct MalformedCase {
  const char* name;
  std::string text;
  std::string message;  // a log line that must appear
};

class MalformedFileTest : public ControlBlockFilesTest, public ::testing::WithParamInterface<MalformedCase> {};

// Whatever the cause, a failed parse has the same outcome: return code -1, the block released, the
// test's result -1, and a closing line with the full path after the specific message.
TEST_P(MalformedFileTest, FailsWithItsMessage) {
  const MalformedCase& c = GetParam();
  auto md = LoadMqmd(c.text);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(md, nullptr);
  EXPECT_EQ(test.result, -1);
  EXPECT_TRUE(Logged(c.message)) << ::testing::PrintToString(LogLines());
  EXPECT_TRUE(Logged("E+++ Test Num=001     Parse of MQMD data failed. File=" + dir.File("md.xml") + "."));
}

// Some limits are met exactly: the long name has 257 characters, one over the maximum of 256. The
// binary text is built with an explicit length of 10, because it starts with a zero byte and would
// otherwise be cut to an empty string. Unknown and HandlerFailureNamed use the same kind of
// mistake but check two different lines, the one naming the element path and the general E066.
INSTANTIATE_TEST_SUITE_P(
    Messages, MalformedFileTest,
    ::testing::Values(
        MalformedCase{"Attribute", "<MQMD><Priority x=\"1\">5</Priority></MQMD>",
                      "E084 Test Num=001     Unexpected attribute in MQMDFile or RFH2File Attr=\"x\"."},
        MalformedCase{"AttributeOnRoot", "<MQMD a=\"b\"/>", "Attr=\"a\"."},
        MalformedCase{"ThreeLevels", "<MQMD><Priority><Format>1</Format></Priority></MQMD>",
                      "MQMD.Priority.Format."},
        MalformedCase{"FolderUnderMqmd", "<MQMD><Folder>x</Folder></MQMD>",
                      "E004 Fatal logic error \"Invalid parse2 depth 1 element\". Current element=\"Folder\""},
        MalformedCase{"Unknown", "<MQMD><Colour>red</Colour></MQMD>", "E139 Unknown element=\"MQMD.Colour.\""},
        MalformedCase{"RootRfh2", "<RFH2></RFH2>",
                      "E071 Test Num=001     <MQRFH2> and <MQMD> are the only supported control blocks."},
        MalformedCase{"RootField", "<Priority>1</Priority>", "E071 Test Num=001"},
        MalformedCase{"LongName", "<MQMD><" + std::string(257, 'N') + "/></MQMD>",
                      "E068 Test Num=001     Element=\"" + std::string(257, 'N') +
                          "\" exceeds maximum length 256 for a name."},
        MalformedCase{"NotXml", "Priority=5", "E065 Test Num=001     EXPAT parser error=\"not well-formed (invalid token)\"."},
        MalformedCase{"Unclosed", "<MQMD><Priority>5</Priority>", "E065 Test Num=001     EXPAT parser error="},
        MalformedCase{"Binary", std::string("\x00\x01\xff\xfe<MQMD>", 10), "E065 Test Num=001     EXPAT parser error="},
        MalformedCase{"FolderWithoutName", "<MQRFH2><Folder>plain</Folder></MQRFH2>", "E090"},
        MalformedCase{"HandlerFailureNamed", "<MQMD><Colour/></MQMD>", "E066 Test Num=001     Error during parsing."}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be read stops before parsing, so the Get line is the sole E+++ line. The
// block passed in is released all the same, and the system's error code is kept in
// `last_file_error`.
TEST_F(ControlBlockFilesTest, MissingFileFailsWithGetLine) {
  std::unique_ptr<MQMDInfoBlk> md = std::make_unique<MQMDInfoBlk>();
  EXPECT_EQ(LoadMQMDFile(mcb, test, md, "none.xml", dir.path().string()), -1);
  EXPECT_EQ(md, nullptr);
  EXPECT_EQ(mcb.last_file_error, ENOENT);
  EXPECT_THAT(LogLinesOf("E+++"), ElementsAre("E+++ Test Num=001     Get MQMDFile=" + dir.File("none.xml") + " failed."));
  std::unique_ptr<RFH2InfoBlk> rf;
  // The directory is empty, so the message shows the bare file name without a slash.
  EXPECT_EQ(LoadRFH2File(mcb, test, rf, "none.xml", ""), -1);
  EXPECT_TRUE(Logged("E+++ Test Num=001     Get RFH2File=none.xml failed."));
}

// The cases cover the three line endings, a last line without an ending, and blanks, which belong
// to the element. An empty file is not a failure: it gives a list with no elements.
TEST_F(ControlBlockFilesTest, ListFileSkipsEmptyLinesAndKeepsBlanks) {
  struct Case {
    std::string text;
    std::vector<std::string> elements;
  } cases[] = {
      {"a\r\n\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r\r", {"a", "b"}},
      {"  x y \r\n", {"  x y "}},
      {"", {}},
  };
  for (const Case& c : cases) {
    dir.Write("list.txt", c.text);
    // Starts as null, so the load has to create the block itself, even for the empty file.
    std::unique_ptr<ListInfoBlk> list;
    ASSERT_EQ(LoadListFile(mcb, test, list, "list.txt", dir.path().string()), 0);
    std::vector<std::string> got;
    for (const auto& e : list->elements) got.push_back(e.value);
    EXPECT_EQ(got, c.elements) << ::testing::PrintToString(c.text);
    // The count is kept in a field beside the elements, and the two must agree.
    EXPECT_EQ(list->element_count, static_cast<std::int32_t>(c.elements.size()));
  }
  EXPECT_TRUE(Logged("I+++ Test Num=001     List data loaded. File=" + dir.File("list.txt") + "."));
  std::unique_ptr<ListInfoBlk> list;
  // Unlike an empty file, a missing one is a failure.
  EXPECT_EQ(LoadListFile(mcb, test, list, "nope.txt", dir.path().string()), -1);
  EXPECT_TRUE(Logged("E+++ Test Num=001     Get ListFile=" + dir.File("nope.txt") + " failed."));
}

// Saves one variable of each kind and compares the file byte for byte, including the CR LF line
// ends.
TEST_F(ControlBlockFilesTest, SaveWritesTheFileAndRefusesWhatItCannotSave) {
  VarInfoBlk* md = PutVar("MD", "", VarType::kMqmd);
  md->object = std::make_unique<MQMDInfoBlk>();
  md->Mqmd()->fields[Field("Priority")] = "4";
  ASSERT_EQ(SaveMQMDFile(mcb, test, "MD", "md.xml", dir.path(), false), 0);
  EXPECT_EQ(dir.Read("md.xml"), "<?xml version=\"1.0\"?>\r\n<MQMD>\r\n    <Priority>4</Priority>\r\n</MQMD>\r\n");
  // Appending writes the complete text again, declaration included, so the file is then exactly
  // twice as long and holds two documents in a row.
  ASSERT_EQ(SaveMQMDFile(mcb, test, "MD", "md.xml", dir.path(), true), 0);
  EXPECT_EQ(dir.Read("md.xml").size(), 2 * std::string("<?xml version=\"1.0\"?>\r\n<MQMD>\r\n    <Priority>4</Priority>\r\n</MQMD>\r\n").size());
  EXPECT_TRUE(Logged("I+++ Test Num=001     Put MQMDFile=" + dir.File("md.xml") + "."));

  VarInfoBlk* rf = PutVar("RF", "", VarType::kRfh2);
  PutFolder(*rf->Rfh2(), "usr", "<usr><a>1</a></usr>", true);
  ASSERT_EQ(SaveRFH2File(mcb, test, "RF", "rf.xml", dir.path().string(), false), 0);
  EXPECT_EQ(dir.Read("rf.xml"),
            "<?xml version=\"1.0\"?>\r\n<MQRFH2>\r\n    <Folder><![CDATA[<usr><a>1</a></usr>]]></Folder>\r\n</MQRFH2>\r\n");
  // The 19 characters of the folder are padded to 20, plus a 4-byte length field gives 24, and the
  // 36-byte fixed header brings the total to 60. The padding does not appear in the file, because
  // trailing blanks are cut when folder data is written.
  EXPECT_TRUE(Logged("I+++ Test Num=001     RFH2FolderCount=1 RFH2FolderDataLen=24 RFH2Len=60."));
}

// Refusals come in a fixed order: the variable must exist, have the right type and hold a block. A
// write error can only follow after all three.
TEST_F(ControlBlockFilesTest, SaveRefusals) {
  PutVar("S", "text");
  // A null pointer of the matching kind: the variable passes the type check and fails on the
  // missing block, which gives E076 here and E073 for the RFH2 below.
  PutVar("MD", "", VarType::kMqmd)->object = std::unique_ptr<MQMDInfoBlk>();
  PutVar("RF", "", VarType::kRfh2)->object = std::unique_ptr<RFH2InfoBlk>();
  // Has a block, so it passes every check and fails only when the file is opened in a directory
  // that does not exist.
  PutVar("GOOD", "", VarType::kMqmd);
  const std::string d = dir.path().string();
  struct Case {
    bool rfh2;
    std::string var;
    std::string dir;
    std::string message;
  } cases[] = {
      {false, "NONE", d, "E081 Test Num=001     Unable to locate MQMD variable=\"NONE\"."},
      {false, "S", d, "E082 Test Num=001     Variable=\"S\" is not of type V_MQMD."},
      {false, "MD", d, "E076 Test Num=001     No MQMD information available."},
      {true, "NONE", d, "E079 Test Num=001     Unable to locate RFH2 variable=\"NONE\"."},
      {true, "S", d, "E080 Test Num=001     Variable=\"S\" is not of type V_RFH2."},
      {true, "RF", d, "E073 Test Num=001     No RFH2 information available."},
      {false, "GOOD", d + "/missing", "E+++ Test Num=001     Failed to put MQMDFile=" + d + "/missing/out.xml."},
  };
  for (const Case& c : cases) {
    ClearLog();
    // Reset for each case, so the -1 below is set by this call and not left from the one before.
    test.result = 0;
    const int status = c.rfh2 ? SaveRFH2File(mcb, test, c.var, "out.xml", c.dir, false)
                              : SaveMQMDFile(mcb, test, c.var, "out.xml", c.dir, false);
    EXPECT_EQ(status, -1) << c.message;
    EXPECT_EQ(test.result, -1);
    EXPECT_TRUE(Logged(c.message)) << ::testing::PrintToString(LogLines());
    // The "Unable to save" line belongs to refusals made before writing. The case with the missing
    // directory is left out, as it reports "Failed to put" instead.
    if (c.dir == d) {
      EXPECT_TRUE(Logged(std::string("E+++ Test Num=001     Unable to save ") + (c.rfh2 ? "RFH2" : "MQMD") +
                         "File=" + d + "/out.xml."));
    }
  }
  // A refused save must not leave an empty or partly written file behind.
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.xml")));
}

// Checks the reader that variables use when they name a file: the variable type picks the loader,
// and the result comes back as the matching alternative of the variant. The files have no XML
// declaration, which the parser accepts.
TEST_F(ControlBlockFilesTest, ObjectFileReaderFillsListMqmdAndRfh2Objects) {
  InstallObjectFileReader();
  dir.Write("l.txt", "one\r\ntwo\r\n");
  dir.Write("m.xml", "<MQMD><Priority>2</Priority></MQMD>");
  dir.Write("r.xml", "<MQRFH2><Folder><![CDATA[<usr/>]]></Folder></MQRFH2>");
  const std::string d = dir.path().string();
  VarObject list = ReadObjectFile(mcb, test, VarType::kList, "l.txt", d);
  // Has to hold before the `std::get` below, which throws on any other alternative.
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<ListInfoBlk>>(list));
  EXPECT_EQ(std::get<std::unique_ptr<ListInfoBlk>>(list)->element_count, 2);
  VarObject md = ReadObjectFile(mcb, test, VarType::kMqmd, "m.xml", d);
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<MQMDInfoBlk>>(md));
  EXPECT_EQ(std::get<std::unique_ptr<MQMDInfoBlk>>(md)->fields[Field("Priority")], "2");
  VarObject rf = ReadObjectFile(mcb, test, VarType::kRfh2, "r.xml", d);
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<RFH2InfoBlk>>(rf));
  EXPECT_EQ(std::get<std::unique_ptr<RFH2InfoBlk>>(rf)->folder_count, 1);
  test.result = 0;
  // A failed load gives the variant's first alternative, which stands for no object, and reports
  // the failure through the test's result, cleared just before.
  EXPECT_EQ(ReadObjectFile(mcb, test, VarType::kMqmd, "r-missing.xml", d).index(), 0u);
  EXPECT_EQ(test.result, -1);
}

}  // namespace
}  // namespace korvane
