// GetFile and PutFile: loading with its buffer sizes, waiting for a file, giving up, the reason-code
// lists, DataVar and Append, and MQMD and RFH2 files written by PutFile and read back by GetFile.
#include "harness/files/file_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/commands/file_commands.h"
#include "harness/core/scoped_temp_dir.h"
#include "harness/data/step_test_fixture.h"
#include "harness/mqmd/rfh2_folders.h"

namespace korvane {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs the GetFile and PutFile step functions against real files in a temporary directory and
// checks the buffers, variables, counters, reason codes and log lines they leave. The helpers add
// a command with default settings, each test changes the few that matter to it, and Steps then
// takes the command through its visits. Tests that need to look between visits, or to move the
// clock, set the state and call the step function themselves. Counters and variables last for a
// whole test, so commands run in a loop add up, while the log is cleared between cases.
class FileCommandsTest : public StepTest {
 protected:
  FileCommandsTest() { d = dir.path().string(); }

  // A command block with the settings PrepareTests would give it, and `file` in `d`.
  template <class Blk>
  Blk& AddFileCommand(std::string file) {
    auto& blk = Add<Blk>();
    blk.mqmd = "TestMQMD";
    blk.rfh2 = "TestRFH2";
    blk.buffer = "TestBuff";
    blk.file = std::move(file);
    // Empty names mean that no MQMD or RFH2 file takes part until a test sets one.
    blk.mqmd_file = "";
    blk.rfh2_file = "";
    blk.dir = d;
    return blk;
  }
  // The default wait of 0 makes a missing file fail on the first try. The wait is a string because
  // the command takes text, which a test can make non-numeric.
  GetFileBlk& AddGet(std::string file, std::string max_wait = "0") {
    auto& blk = AddFileCommand<GetFileBlk>(std::move(file));
    blk.cmd_max_wait = std::move(max_wait);
    return blk;
  }
  PutFileBlk& AddPut(std::string file) { return AddFileCommand<PutFileBlk>(std::move(file)); }
  const CommandCount& Count(CountedCommand c) { return test.counters[c]; }

  ScopedTempDir dir;
  // The same path as text, used for the commands and for building the expected log lines.
  std::string d;
};

TEST_F(FileCommandsTest, GetFileLoadsWithTheBufferLengthOfItsSize) {
  struct Case {
    std::size_t size;
    // The expected lengths all fit (size / 256 + 2) * 256 in whole numbers: 255 gives 2 * 256 =
    // 512 and 256 gives 3 * 256 = 768, so the last two cases pin down the step.
    std::int32_t buff_len;
  } cases[] = {{300, 768}, {0, 512}, {255, 512}, {256, 768}};
  for (const Case& c : cases) {
    ClearLog();
    dir.Write("in.txt", std::string(c.size, 'x'));
    GetFileBlk& blk = AddGet("in.txt");
    // One zero for each visit: initialise, run and complete.
    EXPECT_THAT(Steps(ExecuteGetFileCmd, blk), ElementsAre(0, 0, 0));
    BuffInfoBlk* b = Buffer("TestBuff");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->buff_len, c.buff_len) << c.size;
    EXPECT_EQ(b->data_len, static_cast<std::int32_t>(c.size));
    EXPECT_EQ(test.last_data_len, static_cast<std::int32_t>(c.size));
    EXPECT_TRUE(Logged("Buffer=TestBuff BuffLen=" + std::to_string(c.buff_len) + " DataLen=" + std::to_string(c.size)));
  }
  EXPECT_EQ(test.last_file, "in.txt");
  EXPECT_EQ(test.last_dir, d);
  // Four cases ran in the one test, so both the test's own count and the total kept in the MCB
  // reach 4.
  EXPECT_EQ(Count(CountedCommand::kGetFile).successful, 4);
  EXPECT_EQ(mcb.commands[CountedCommand::kGetFile].total, 4);
}

TEST_F(FileCommandsTest, GetFileLogLinesOfASuccess) {
  dir.Write("in.txt", "hello\nworld");
  GetFileBlk& blk = AddGet("in.txt", "7");
  Steps(ExecuteGetFileCmd, blk);
  // The order of the lines is checked as well as their text. In "7:0" the first number is the
  // allowed wait and the second the seconds already spent.
  EXPECT_THAT(LogLines(), ElementsAre("I044 Test Num=001   Command=GetFile. Initialise.",
                                      "I+++ Test Num=001     Dir=" + d + " File=in.txt.",
                                      "I+++ Test Num=001     Buffer=TestBuff.",
                                      "I045 Test Num=001   Command=GetFile MaxWait=7:0. Run.",
                                      "I+++ Test Num=001     Got file=" + d + "/in.txt.",
                                      "I+++ Test Num=001     Buffer=TestBuff BuffLen=512 DataLen=11.",
                                      "I+++ Test Num=001     Data=\"hello.world\".",
                                      HasSubstr("I038 Test Num=001   Command=GetFile completed successfully.")));
  // The log shows the line end as a dot, but the buffer must keep the real byte; it is one of the
  // 11 counted in DataLen.
  EXPECT_EQ(Bytes("TestBuff"), "hello\nworld");
  EXPECT_EQ(test.last_cc, 0);
  EXPECT_EQ(test.last_rc, 0);
}

TEST_F(FileCommandsTest, GetFileGivesUpWithTheErrnoOfTheFailure) {
  // Trying to load a directory as a file gives EISDIR, an error other than a missing file.
  std::filesystem::create_directory(dir.File("adir"));
  struct Case {
    std::string file;
    std::string dir;
    int rc;
  } cases[] = {{"missing.txt", d, ENOENT}, {"x.txt", d + "/no-such-dir", ENOENT}, {"adir", d, EISDIR}};
  for (const Case& c : cases) {
    ClearLog();
    GetFileBlk& blk = AddGet(c.file, "0");
    blk.dir = c.dir;
    EXPECT_TRUE(Failed(Steps(ExecuteGetFileCmd, blk))) << c.file;
    // A file error reaches the test as completion code 2 with the errno itself as the reason code.
    EXPECT_EQ(test.last_cc, 2);
    EXPECT_EQ(test.last_rc, c.rc);
    EXPECT_THAT(LogLinesOf("E+++"),
                ElementsAre("E+++ Test Num=001     Get file=" + c.dir + "/" + c.file + " failed errno=" + std::to_string(c.rc) + ".",
                            "E+++ Test Num=001     MaxWait interval=0 expired."));
  }
  EXPECT_EQ(Count(CountedCommand::kGetFile).failed, 3);
  EXPECT_EQ(Count(CountedCommand::kGetFile).total, 3);
}

TEST_F(FileCommandsTest, GetFileWaitsForAFileThatAppears) {
  // The three waiting visits below fall at seconds 0, 1 and 2, all within this interval, which is
  // why a single Waiting line is expected.
  mcb.control->next_log_msg_interval = 5;
  GetFileBlk& blk = AddGet("late.txt", "10");
  // The visits are made by hand because the clock has to move, and the file has to appear, between
  // them.
  test.current_command = blk.position;
  blk.state = CMD_INITIALISE;
  ASSERT_EQ(ExecuteGetFileCmd(mcb, test, blk), 0);
  for (int second = 0; second < 3; ++second) {
    clock.SetNow(kNow + second);
    // Set again before each visit, so the check below shows that this particular visit left it
    // alone.
    mcb.no_progress = true;
    ASSERT_EQ(ExecuteGetFileCmd(mcb, test, blk), 0);
    EXPECT_EQ(blk.state, CMD_RUN);
    EXPECT_TRUE(mcb.no_progress) << "a waiting visit is no progress";
    // The errno is already visible while waiting, although the call returns 0 and the command has
    // not failed.
    EXPECT_EQ(test.last_rc, ENOENT);
  }
  dir.Write("late.txt", "now");
  // Three of the ten seconds have gone by, which gives the "10:3" in the log line checked below.
  clock.SetNow(kNow + 3);
  ASSERT_EQ(ExecuteGetFileCmd(mcb, test, blk), 0);
  EXPECT_EQ(blk.state, CMD_COMPLETED);
  EXPECT_THAT(LogLinesOf("I+++ Test Num=001     Waiting"),
              ElementsAre("I+++ Test Num=001     Waiting for file=" + d + "/late.txt errno=2."));
  EXPECT_TRUE(Logged("I045 Test Num=001   Command=GetFile MaxWait=10:3. Run."));
  EXPECT_EQ(Bytes("TestBuff"), "now");
}

TEST_F(FileCommandsTest, GetFileReasonCodeLists) {
  dir.Write("in.txt", "data");
  // Old content in the buffer makes it visible that a suppressed failure empties it: the data
  // length must be 0 afterwards, not 3.
  PutBuffer("TestBuff", "old");
  {
    GetFileBlk& blk = AddGet("missing.txt");
    // The value 2 is ENOENT, the errno of the missing file. Suppressing it lets all three visits
    // succeed and leaves the last reason code at 0.
    blk.reason_codes.suppressed.Add(2);
    EXPECT_THAT(Steps(ExecuteGetFileCmd, blk), ElementsAre(0, 0, 0));
    EXPECT_EQ(Buffer("TestBuff")->data_len, 0);
    EXPECT_EQ(test.last_rc, 0);
    EXPECT_TRUE(Logged("I117 Test Num=001     GetFile CC=0 RC=2 suppressed."));
  }
  {
    ClearLog();
    // With 30 seconds allowed the command could go on waiting, but the matching code must end it
    // on the first try, as "30:0" in the log shows.
    GetFileBlk& blk = AddGet("missing.txt", "30");
    blk.reason_codes.break_on.Add(2);
    test.current_command = blk.position;
    blk.state = CMD_INITIALISE;
    ExecuteGetFileCmd(mcb, test, blk);
    // The call itself returns 0; the break shows only in the command's state and in the codes left
    // in the test.
    EXPECT_EQ(ExecuteGetFileCmd(mcb, test, blk), 0);
    EXPECT_EQ(blk.state, CMD_BREAK);
    EXPECT_EQ(test.last_cc, 2);
    EXPECT_EQ(test.last_rc, 2);
    EXPECT_THAT(LogLines(), testing::Contains(HasSubstr("I118 Test Num=001     GetFile CC=0 RC=2 matched <BreakOnRC> condition. Ending Test Name=T1")));
    EXPECT_THAT(LogLines(), testing::Contains("I045 Test Num=001   Command=GetFile MaxWait=30:0. Run."));
  }
}

TEST_F(FileCommandsTest, GetFileRefusesWhatItCannotUse) {
  GetFileBlk& blk = AddGet("in.txt", "soon");
  EXPECT_TRUE(Failed(Steps(ExecuteGetFileCmd, blk)));
  // The file in.txt does not exist either, so getting this code rather than ENOENT shows that the
  // wait is checked before the file is tried.
  EXPECT_EQ(test.last_rc, 9983);
  EXPECT_TRUE(Logged("E+++ Test Num=001     CmdMaxWait=soon not numeric."));
  // Reset by hand so that the second command is judged on its own.
  mcb.failure = 0;
  // The file name refers to a variable that was never set, which gives a different reason code
  // from the bad wait.
  GetFileBlk& missing_var = AddGet("%NoSuchVariable%");
  EXPECT_TRUE(Failed(Steps(ExecuteGetFileCmd, missing_var)));
  EXPECT_EQ(test.last_rc, 9982);
  EXPECT_EQ(Count(CountedCommand::kGetFile).failed, 2);
}

TEST_F(FileCommandsTest, GetFileWithABinaryFile) {
  // The length is given because the text starts with a zero byte, where the constructor would
  // otherwise stop. It counts three bytes, six characters of the tag and a final zero byte.
  const std::string bytes("\x00\x01\xff<MQMD>\x00", 10);
  dir.Write("bin.dat", bytes);
  GetFileBlk& data = AddGet("bin.dat");
  Steps(ExecuteGetFileCmd, data);
  EXPECT_EQ(Bytes("TestBuff"), bytes);
  // Each unprintable byte appears as one dot, three before the tag and one after it.
  EXPECT_TRUE(Logged("Data=\"...<MQMD>.\""));
  GetFileBlk& as_mqmd = AddGet("bin.dat");
  // The same bytes now serve as both data and MQMD file; loading them as data works, so the
  // failure comes from the XML parser.
  as_mqmd.mqmd_file = "bin.dat";
  EXPECT_TRUE(Failed(Steps(ExecuteGetFileCmd, as_mqmd)));
  EXPECT_EQ(test.last_rc, 9990);
  EXPECT_TRUE(Logged("E065 Test Num=001     EXPAT parser error="));
  // The variable itself exists after the failure; only its block is missing.
  ASSERT_NE(Var("TestMQMD"), nullptr);
  EXPECT_EQ(Var("TestMQMD")->Mqmd(), nullptr) << "a failed load leaves no MQMD block";
}

TEST_F(FileCommandsTest, PutFileWritesBufferDataVarAndAppends) {
  PutBuffer("TestBuff", "abc");
  PutFileBlk& first = AddPut("out.txt");
  EXPECT_THAT(Steps(ExecutePutFileCmd, first), ElementsAre(0, 0, 0));
  EXPECT_EQ(dir.Read("out.txt"), "abc");
  EXPECT_EQ(test.last_data_len, 3);
  PutVar("Text", "from a variable");
  PutFileBlk& appended = AddPut("out.txt");
  // Takes the value of the variable in place of the buffer. Its 15 characters give the BuffLen and
  // DataLen expected below.
  appended.data_var = "Text";
  appended.append = true;
  Steps(ExecutePutFileCmd, appended);
  EXPECT_EQ(dir.Read("out.txt"), "abcfrom a variable");
  EXPECT_TRUE(Logged("I+++ Test Num=001     Buffer=TempDataVarBuffer BuffLen=15 DataLen=15."));
  EXPECT_TRUE(Logged("I+++ Test Num=001     Put file=" + d + "/out.txt."));
  // The value went through a buffer of its own, so the command's named buffer must be unchanged.
  EXPECT_EQ(Bytes("TestBuff"), "abc");
  EXPECT_EQ(Count(CountedCommand::kPutFile).successful, 2);
}

TEST_F(FileCommandsTest, PutFileFailures) {
  PutBuffer("TestBuff", "abc");
  struct Case {
    const char* name;
    std::string buffer;
    std::optional<std::string> data_var;
    std::string dir;
    std::int32_t rc;
    // Each case breaks one thing only: the buffer, the variable or the directory. In the second
    // case the buffer exists, so a missing variable must fail rather than fall back to it.
    std::string line;
  } cases[] = {
      {"no buffer", "Nope", std::nullopt, d, 9981, "E+++ Test Num=001     Unable to locate/allocate Buffer=Nope."},
      {"no DataVar", "TestBuff", "Gone", d, 9980, "E184 Test Num=001     Unable to locate DataVar variable=\"Gone\"."},
      {"no directory", "TestBuff", std::nullopt, d + "/nodir", ENOENT,
       "E+++ Test Num=001     Failed to put file=" + d + "/nodir/out.txt errno=2."},
  };
  for (const Case& c : cases) {
    ClearLog();
    PutFileBlk& blk = AddPut("out.txt");
    blk.buffer = c.buffer;
    blk.data_var = c.data_var;
    blk.dir = c.dir;
    EXPECT_TRUE(Failed(Steps(ExecutePutFileCmd, blk))) << c.name;
    EXPECT_EQ(test.last_cc, 2) << c.name;
    EXPECT_EQ(test.last_rc, c.rc) << c.name;
    EXPECT_TRUE(Logged(c.line)) << c.name << ::testing::PrintToString(LogLines());
  }
  EXPECT_EQ(Count(CountedCommand::kPutFile).failed, 3);
  EXPECT_EQ(Count(CountedCommand::kPutFile).total, 3);
}

TEST_F(FileCommandsTest, PutFileSuccessShowsReasonCodeZeroToTheLists) {
  PutBuffer("TestBuff", "abc");
  mcb.last_file_error = ENOENT;  // left by an earlier failed file operation
  PutFileBlk& blk = AddPut("out.txt");
  // If the old errno were still seen after the successful write, this list would match and end the
  // test, which the missing I118 line rules out.
  blk.reason_codes.break_on.Add(ENOENT);
  EXPECT_THAT(Steps(ExecutePutFileCmd, blk), ElementsAre(0, 0, 0));
  EXPECT_EQ(blk.state, CMD_DONE);
  EXPECT_FALSE(Logged("I118"));

  PutFileBlk& suppressed = AddPut("out.txt");
  suppressed.dir = d + "/nodir";
  // Here the write really fails, and the suppressed code turns it into an ordinary success with
  // reason code 0.
  suppressed.reason_codes.suppressed.Add(ENOENT);
  EXPECT_THAT(Steps(ExecutePutFileCmd, suppressed), ElementsAre(0, 0, 0));
  EXPECT_EQ(test.last_rc, 0);
}

TEST_F(FileCommandsTest, MqmdAndRfh2FilesRoundTrip) {
  VarInfoBlk* md = PutVar("TestMQMD", "", VarType::kMqmd);
  md->Mqmd()->fields[8] = "5";                 // Priority
  md->Mqmd()->fields[7] = "MQSTR   ";          // Format
  md->Mqmd()->fields[10] = "0x" + std::string(48, '0');  // MsgId
  md->Mqmd()->fields[15] = "user  ";           // UserIdentifier
  VarInfoBlk* rf = PutVar("TestRFH2", "", VarType::kRfh2);
  rf->Rfh2()->format = "MQSTR   ";
  PutFolder(*rf->Rfh2(), "mcd", "<mcd><Msd>jms_text</Msd></mcd>", true);
  // The entity and the line end inside the folder are there on purpose: they must come back as the
  // same characters and not be resolved by the XML reader.
  PutFolder(*rf->Rfh2(), "usr", "<usr><a>1 &amp; 2</a>\n<b>x</b></usr>", true);
  PutBuffer("TestBuff", "");  // PutFile needs its buffer even when it writes no data file

  // An empty file name skips the data file, so only the MQMD and RFH2 files are written.
  PutFileBlk& put = AddPut("");
  put.mqmd_file = "md.xml";
  put.rfh2_file = "rf.xml";
  EXPECT_THAT(Steps(ExecutePutFileCmd, put), ElementsAre(0, 0, 0));
  EXPECT_TRUE(Logged("I+++ Test Num=001     No buffer to file operation executed. The <File> element of <PutFile> was not specified."));
  EXPECT_EQ(test.last_file, "NONE");
  EXPECT_FALSE(std::filesystem::exists(dir.File("FileOut.txt")));
  const std::string md_text = dir.Read("md.xml");
  const std::string rf_text = dir.Read("rf.xml");
  EXPECT_THAT(md_text, HasSubstr("    <Format>MQSTR</Format>\r\n"));

  dir.Write("in.txt", "");
  GetFileBlk& get = AddGet("in.txt");
  // Other variable names are used for reading back, so the originals stay available for
  // comparison.
  get.mqmd = "BackMD";
  get.rfh2 = "BackRFH2";
  get.mqmd_file = "md.xml";
  get.rfh2_file = "rf.xml";
  EXPECT_THAT(Steps(ExecuteGetFileCmd, get), ElementsAre(0, 0, 0));
  EXPECT_TRUE(Logged("I+++ Test Num=001     MQMDFile values have been loaded."));
  // The two folders are 30 and 36 characters long. Padded to multiples of four they take 32 and
  // 36, and a four-byte length before each makes 76; 36 more gives 112.
  EXPECT_TRUE(Logged("I+++ Test Num=001     RFH2FolderCount=2 RFH2FolderDataLen=76 RFH2Len=112."));
  ASSERT_NE(Var("BackMD"), nullptr);
  ASSERT_NE(Var("BackMD")->Mqmd(), nullptr);
  const MQMDInfoBlk& back = *Var("BackMD")->Mqmd();
  for (std::size_t i = 0; i < kMqmdFieldCount; ++i) {
    std::optional<std::string> want = md->Mqmd()->fields[i];
    // Format is the one field expected to change, since its trailing spaces are removed on
    // writing. Fields that were never set must come back unset, and the spaces of UserIdentifier
    // must survive.
    if (i == 7) want = "MQSTR";
    EXPECT_EQ(back.fields[i], want) << kMqmdFieldNames[i];
  }
  const RFH2InfoBlk& back_rf = *Var("BackRFH2")->Rfh2();
  EXPECT_EQ(back_rf.format, "MQSTR");
  ASSERT_EQ(back_rf.folders.size(), 2u);
  EXPECT_EQ(back_rf.folders.back().data, rf->Rfh2()->folders.back().data);

  // Written again from what was read, the files are the same texts.
  PutFileBlk& again = AddPut("");
  // Writing what was read must change nothing further, because the trimming was already done the
  // first time.
  again.mqmd = "BackMD";
  again.rfh2 = "BackRFH2";
  again.mqmd_file = "md2.xml";
  again.rfh2_file = "rf2.xml";
  Steps(ExecutePutFileCmd, again);
  EXPECT_EQ(dir.Read("md2.xml"), md_text);
  EXPECT_EQ(dir.Read("rf2.xml"), rf_text);
}

TEST_F(FileCommandsTest, PutFileOfAMissingMqmdVariableFails) {
  // The buffer is present so that the missing variable is the only thing that can fail.
  PutBuffer("TestBuff", "");
  PutFileBlk& put = AddPut("");
  put.mqmd = "Nothing";
  put.mqmd_file = "md.xml";
  EXPECT_TRUE(Failed(Steps(ExecutePutFileCmd, put)));
  EXPECT_EQ(test.last_rc, 9990);
  // Two lines are expected: first the reason, then the file that could not be saved.
  EXPECT_TRUE(Logged("E081 Test Num=001     Unable to locate MQMD variable=\"Nothing\"."));
  EXPECT_TRUE(Logged("E+++ Test Num=001     Unable to save MQMDFile=" + d + "/md.xml."));
}

TEST_F(FileCommandsTest, UnknownStateIsALogicErrorCountedForGetFile) {
  GetFileBlk& get = AddGet("x");
  // Called directly in a state for which the step function has no work, which must be reported and
  // counted as a failure instead of being passed over.
  get.state = CMD_DONE;
  EXPECT_EQ(ExecuteGetFileCmd(mcb, test, get), -1);
  EXPECT_EQ(test.last_rc, 9970);
  EXPECT_TRUE(mcb.Failed());
  EXPECT_EQ(Count(CountedCommand::kGetFile).failed, 1);
  EXPECT_TRUE(Logged("E069 Test Num=001     ExecuteGetFileCmd logic error."));
}

}  // namespace
}  // namespace korvane
