// ExecuteCompareCmd through its states: the detail lines, the codes, the Compare counters of the test
// and the run, LogAndContinue, the RFH2 comparison and files that cannot be loaded.
#include "harness/compare/compare_cmd.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "harness/commands/file_commands.h"
#include "harness/core/scoped_temp_dir.h"
#include "harness/data/step_test_fixture.h"
#include "harness/mqmd/rfh2_folders.h"
#include "harness/run/step_protocol.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;

// Runs ExecuteCompareCmd against buffers, variables and temporary files and checks what it leaves
// behind: the log lines, the completion and reason codes, and the Compare counters. A test stages
// its buffer and files, gets a block from Compare, changes single fields if needed and passes the
// block to Run, whose results Failed judges. The counters keep adding up over several runs inside
// one test, so a later run expects the sum, while ClearLog empties the log alone. Loading and
// compiling happen between I044 and I045, so a missing I045 shows that the command stopped before
// it compared anything.
class CompareCmdTest : public StepTest {
 protected:
  // Adds a new block at each call, aimed at the buffer TestBuff. An empty file name loads nothing,
  // and empty r1 and r2 leave out the RFH2 comparison; a test that wants another setting
  // overwrites the field before Run. The directory is the temporary one, so a bare name given here
  // and Path of that name mean the same file.
  CompareBlk& Compare(const std::string& file = "", const std::string& mask = "", const std::string& regex = "") {
    CompareBlk& c = Add<CompareBlk>();
    c.buffer = "TestBuff";
    c.file = file;
    c.mask = mask;
    c.regex = regex;
    c.dir = dir.path().string();
    c.r1 = "";
    c.r2 = "";
    return c;
  }

  std::vector<std::int32_t> Run(CompareBlk& c) { return Steps(ExecuteCompareCmd, c); }

  // The detail lines (I+++ and E+++) and the other messages after I044, without the execution time.
  Lines Messages() {
    Lines out;
    for (std::string line : LogLines()) {
      // The execution time differs from run to run, so the line is cut from there to its end and
      // the rest can be compared as exact text.
      const std::size_t time = line.find(" ExecutionTime=");
      if (time != std::string::npos) line.erase(time);
      // Dropping lines that end up empty also lets a caller read line[0] without a check.
      if (!line.empty()) out.push_back(line);
    }
    return out;
  }

  CommandCount TestCount() const { return test.counters[CountedCommand::kCompare]; }
  CommandCount RunCount() const { return mcb.commands[CountedCommand::kCompare]; }

  // Holds the counters of the test and of the run to the same numbers, since a command is booked
  // in both. The arguments are totals over the runs made so far in the test, not the effect of the
  // last one.
  void ExpectCounts(std::int32_t total, std::int32_t successful, std::int32_t failed) {
    for (const CommandCount& c : {TestCount(), RunCount()}) {
      EXPECT_EQ(c.total, total);
      EXPECT_EQ(c.successful, successful);
      EXPECT_EQ(c.failed, failed);
    }
  }

  void ExpectCodes(std::int32_t cc, std::int32_t rc) {
    EXPECT_EQ(test.last_cc, cc);
    EXPECT_EQ(test.last_rc, rc);
  }

  // Builds an RFH2 variable folder by folder, in the order given. Rfh2() is dereferenced without a
  // check, so the variable has to be created with type kRfh2. A folder that is refused fails the
  // test and prints its text, but the setup goes on.
  RFH2InfoBlk& Rfh2Var(const std::string& name, const std::vector<std::string>& folders) {
    VarInfoBlk* var = PutVar(name, std::nullopt, VarType::kRfh2);
    RFH2InfoBlk& rfh2 = *var->Rfh2();
    for (const std::string& f : folders) EXPECT_TRUE(AddFolder(mcb, &test, rfh2, f, true)) << f;
    return rfh2;
  }

  std::string Path(const std::string& name) const { return dir.File(name); }

  // GoogleTest creates a new fixture object for each test, so each test has its own ScopedTempDir.
  ScopedTempDir dir;
};

TEST_F(CompareCmdTest, EqualFileDataCompletesAndCountsASuccess) {
  PutBuffer("TestBuff", "ABC");
  dir.Write("exp.txt", "ABC");
  CompareBlk& c = Compare("exp.txt");
  const auto results = Run(c);
  EXPECT_FALSE(Failed(results));
  ExpectCodes(0, 0);
  ExpectCounts(1, 1, 0);
  // The whole sequence is fixed here, order included. BuffLen=32 and CompFileBuffLen=512 are
  // allocated sizes; the comparison goes by the content lengths, 3 and 3. The closing full stop is
  // added by the command, as the texts from CompareFileData end without one.
  EXPECT_EQ(Messages(), (Lines{
                            "I044 Test Num=001   Command=Compare. Initialise.",
                            "I+++ Test Num=001     Buffer=TestBuff BuffLen=32 DataLen=3.",
                            "I+++ Test Num=001     Loaded comparison file=" + Path("exp.txt") + ".",
                            "I+++ Test Num=001     CompFileBuffLen=512 CompFileLen=3.",
                            "I045 Test Num=001   Command=Compare. Run.",
                            "I+++ Test Num=001     Data matched. DataLen=3 CompFileLen=3.",
                            "I038 Test Num=001   Command=Compare completed successfully.",
                        }));
}

TEST_F(CompareCmdTest, ADifferenceFailsTheCommandWithThePosition) {
  PutBuffer("TestBuff", "ABC");
  dir.Write("exp.txt", "ABD");
  CompareBlk& c = Compare("exp.txt");
  EXPECT_TRUE(Failed(Run(c)));
  ExpectCodes(2, kRcCompareMismatch);
  ExpectCounts(1, 0, 1);
  // A and B agree, so the first difference is at offset 2, and both displays start there. E051 has
  // another prefix and is therefore checked separately.
  EXPECT_EQ(LogLinesOf("E+++"), (Lines{
                                 "E+++ Test Num=001     Data mismatch. DataLen=3 CompFileLen=3.",
                                 "E+++ Test Num=001     At offset=000002 Data=\"C\".",
                                 "E+++ Test Num=001                      Comp=\"D\".",
                             }));
  EXPECT_TRUE(Logged("E051 Test Num=001   Command=Compare failed."));
}

TEST_F(CompareCmdTest, LogAndContinueCompletesYetCountsTheFailureAndKeepsTheCodes) {
  PutBuffer("TestBuff", std::string(10, 'a'));
  dir.Write("exp.txt", std::string(11, 'a'));
  CompareBlk& c = Compare("exp.txt");
  c.log_and_continue = true;
  EXPECT_FALSE(Failed(Run(c)));
  ExpectCodes(2, kRcCompareMismatch);
  ExpectCounts(1, 0, 1);
  // With 10 bytes against 11 no byte is compared. The prefix "E" takes in every error line, so
  // this also proves that E051 is not logged once the mismatch is suppressed.
  EXPECT_EQ(LogLinesOf("E"), (Lines{
                                 "E+++ Test Num=001     Length error. DataLen=10 CompFileLen=11.",
                                 "E+++ Test Num=001     Compare error suppressed. LogAndContinue specified.",
                             }));
  EXPECT_TRUE(Logged("I038 Test Num=001   Command=Compare completed successfully."));
}

TEST_F(CompareCmdTest, AMaskLetsDigitsAndUnexaminedBytesVary) {
  PutBuffer("TestBuff", "A7z");
  dir.Write("exp.txt", "A0q");
  // Offset 0 must be equal (A and A), offset 1 needs any digit (7 passes against 0), and offset 2
  // has a mask byte without a rule, so z against q is not looked at.
  dir.Write("exp.msk", "=9X");
  CompareBlk& c = Compare("exp.txt", "exp.msk");
  EXPECT_FALSE(Failed(Run(c)));
  ExpectCounts(1, 1, 0);
  EXPECT_TRUE(Logged("I+++ Test Num=001     Loaded comparison mask file=" + Path("exp.msk") + "."));
  EXPECT_TRUE(Logged("I+++ Test Num=001     CompMaskBuffLen=512 CompMaskLen=3."));
  EXPECT_TRUE(Logged("I+++ Test Num=001     Data matched. DataLen=3 CompFileLen=3 CompMaskLen=3."));
}

TEST_F(CompareCmdTest, AMaskWithoutAComparisonFileIsALengthError) {
  PutBuffer("TestBuff", "A7z");
  dir.Write("exp.msk", "=9X");
  // Without a file name the comparison bytes are empty, so the lengths are 3, 0 and 3. That is a
  // mismatch with its own reason code, not a load failure, and it appears even though the mask
  // would accept this data.
  CompareBlk& c = Compare("", "exp.msk");
  EXPECT_TRUE(Failed(Run(c)));
  ExpectCodes(2, kRcCompareMismatch);
  EXPECT_EQ(LogLinesOf("E+++"), Lines{"E+++ Test Num=001     Length error. DataLen=3 CompFileLen=0 CompMaskLen=3."});
}

TEST_F(CompareCmdTest, NothingToCheckSucceeds) {
  PutBuffer("TestBuff", "anything");
  CompareBlk& c = Compare();
  EXPECT_FALSE(Failed(Run(c)));
  ExpectCodes(0, 0);
  ExpectCounts(1, 1, 0);
}

TEST_F(CompareCmdTest, ARegularExpressionMatchesOrGivesThePositionLines) {
  dir.Write("re.txt", "^ORDER-[0-9]{4}$");
  PutBuffer("TestBuff", "ORDER-1234");
  CompareBlk& good = Compare("", "", "re.txt");
  EXPECT_FALSE(Failed(Run(good)));
  EXPECT_TRUE(Logged("E+++ Test Num=001     Successfully compiled the comparison regex file=" + Path("re.txt") + "."));
  // The pattern has 16 characters: the caret, six for "ORDER-", five for the class, three for the
  // repeat and the dollar sign.
  EXPECT_TRUE(Logged("I+++ Test Num=001     CompRegexBuffLen=512 CompRegexLen=16."));
  EXPECT_TRUE(Logged("I+++ Test Num=001     Data matched the regular expression."));
  ExpectCounts(1, 1, 0);

  // The log is emptied so that the lines below belong to the second run; the counters carry on,
  // which gives 2, 1 and 1.
  ClearLog();
  PutBuffer("TestBuff", "ORDER-12x4");
  CompareBlk& bad = Compare("", "", "re.txt");
  EXPECT_TRUE(Failed(Run(bad)));
  ExpectCodes(2, kRcCompareMismatch);
  ExpectCounts(2, 1, 1);
  // The compile line is logged with the E+++ prefix, so it leads this list although the pattern
  // compiled. The class with its repeat is one pattern element at offset 7, after the caret and
  // "ORDER-". The data offset is 6, where that element began to match, not 8, where the x stands.
  EXPECT_EQ(LogLinesOf("E+++"),
            (Lines{
                "E+++ Test Num=001     Successfully compiled the comparison regex file=" + Path("re.txt") + ".",
                "E+++ Test Num=001     Data mismatch. Data does not match the regular expression.",
                "E+++ Test Num=001     Pattern element=\"[0-9]{4}\" at offset=7 within the regular expression.",
                "E+++ Test Num=001     Does not match the data in the buffer at offset=6.",
                "E+++ Test Num=001     DataAtOffset=\"12x4\".",
            }));
}

TEST_F(CompareCmdTest, ARunawayPatternIsAMismatchThatNamesTheLimit) {
  dir.Write("re.txt", "(a+)+$");
  // The final b keeps the dollar sign from matching, so the matcher goes through the ways to split
  // the 40 a's until its limit stops it. The result is booked as an ordinary mismatch, with error
  // -47 in the detail lines.
  PutBuffer("TestBuff", std::string(40, 'a') + "b");
  CompareBlk& c = Compare("", "", "re.txt");
  EXPECT_TRUE(Failed(Run(c)));
  ExpectCodes(2, kRcCompareMismatch);
  ExpectCounts(1, 0, 1);
  EXPECT_TRUE(Logged("E+++ Test Num=001     Unexpected pcre_exec() error code=-47."));
  EXPECT_TRUE(Logged("E+++ Test Num=001     PCRE2 error text=match limit exceeded."));
}

TEST_F(CompareCmdTest, APatternThatDoesNotCompileFailsWithReasonZero) {
  dir.Write("re.txt", "(abc");
  PutBuffer("TestBuff", "abc");
  CompareBlk& c = Compare("", "", "re.txt");
  EXPECT_TRUE(Failed(Run(c)));
  // The completion code alone shows this failure: the reason code is 0, as after a success.
  ExpectCodes(2, 0);
  ExpectCounts(1, 0, 1);
  // Offset 4 is the length of "(abc", the end of the text, where the parenthesis is still open.
  EXPECT_EQ(LogLinesOf("E+++"),
            Lines{"E+++ Test Num=001     PCRE compilation failed at offset 4: missing closing parenthesis."});
  EXPECT_FALSE(Logged("I045"));
}

TEST_F(CompareCmdTest, AFileThatCannotBeLoadedFailsWithTheSystemError) {
  struct Case {
    const char* name;
    std::string file, mask, regex;
    std::string line;
  };
  dir.Write("exp.txt", "abc");
  // The mask case names a comparison file that exists, so the load gets past it and fails at the
  // mask. The reason code is the errno value itself, ENOENT, which the line shows as 2.
  const std::vector<Case> cases = {
      {"comparison file", "none.txt", "", "", "Load of comparison file=" + Path("none.txt") + " failed errno=2"},
      {"mask file", "exp.txt", "none.msk", "", "Load of comparison mask file=" + Path("none.msk") + " failed errno=2"},
      {"regex file", "", "", "none.re", "Load of comparison regex file=" + Path("none.re") + " failed errno=2"},
  };
  PutBuffer("TestBuff", "abc");
  std::int32_t failed = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ClearLog();
    CompareBlk& c = Compare(k.file, k.mask, k.regex);
    EXPECT_TRUE(Failed(Run(c)));
    ExpectCodes(2, ENOENT);
    // The counters survive ClearLog, so case number n expects n commands and n failures.
    ++failed;
    ExpectCounts(failed, 0, failed);
    EXPECT_EQ(LogLinesOf("E+++"), Lines{"E+++ Test Num=001     " + k.line + "."});
    EXPECT_FALSE(Logged("I045"));
  }
}

TEST_F(CompareCmdTest, AMissingBufferOrAnUnresolvedSettingFailsTheCommand) {
  // The file exp.txt is not written in this test, yet the single error line names the buffer. The
  // buffer is thus looked up before the files are loaded, and its absence ends the command.
  CompareBlk& missing = Compare("exp.txt");
  missing.buffer = "Nowhere";
  EXPECT_TRUE(Failed(Run(missing)));
  ExpectCodes(2, kRcBufferNotFound);
  EXPECT_EQ(LogLinesOf("E+++"), Lines{"E+++ Test Num=001     Unable to locate/allocate Buffer=Nowhere."});
  ExpectCounts(1, 0, 1);

  PutBuffer("TestBuff", "abc");
  // The name refers to a variable that was never set. The command fails with a reason code of its
  // own and is still counted, which brings the totals to 2.
  CompareBlk& unresolved = Compare("%NoSuchVariable%");
  EXPECT_TRUE(Failed(Run(unresolved)));
  ExpectCodes(2, kRcUnresolved);
  ExpectCounts(2, 0, 2);
}

TEST_F(CompareCmdTest, Rfh2FoldersOfTheFirstMustAllBeInTheSecond) {
  PutBuffer("TestBuff", "abc");
  Rfh2Var("Expected", {"<usr><a>1</a></usr>", "<mcd><Msd>jms</Msd></mcd>"});
  // The second variable holds the same folders in another order and one more besides. Neither
  // matters, because the check only asks whether each folder of the first is found in the second.
  Rfh2Var("Actual", {"<mcd><Msd>jms</Msd></mcd>", "<usr><a>1</a></usr>", "<jms><Dst>q</Dst></jms>"});
  CompareBlk& c = Compare();
  c.r1 = "Expected";
  c.r2 = "Actual";
  EXPECT_FALSE(Failed(Run(c)));
  ExpectCounts(1, 1, 0);
  EXPECT_TRUE(Logged("I+++ Test Num=001     RFH2 folder data matched."));
  // A folder counts with a 4-byte length field and its text padded to a multiple of 4. The usr
  // folder has 19 characters, so 20 + 4 = 24, and the mcd folder has 25, so 28 + 4 = 32, together
  // 56. The fixed part of an RFH2 header adds 36, which gives 92. The jms folder of the other
  // variable adds 24 + 4 = 28.
  EXPECT_TRUE(Logged("I+++ Test Num=001     RFH2=\"Expected\" RFH2FolderCount=2 RFH2FolderDataLen=56 RFH2Len=92."));
  EXPECT_TRUE(Logged("I+++ Test Num=001     RFH2=\"Actual\" RFH2FolderCount=3 RFH2FolderDataLen=84 RFH2Len=120."));
}

TEST_F(CompareCmdTest, AnRfh2MismatchSkipsTheDataCheckAndCountsOneFailure) {
  PutBuffer("TestBuff", "abc");
  dir.Write("exp.txt", "abd");  // would fail too: only one failure is counted
  Rfh2Var("Expected", {"<usr><a>1</a></usr>"});
  Rfh2Var("Actual", {"<usr><a>2</a></usr>"});
  CompareBlk& c = Compare("exp.txt");
  c.r1 = "Expected";
  c.r2 = "Actual";
  c.log_and_continue = true;
  EXPECT_FALSE(Failed(Run(c)));
  ExpectCodes(2, kRcCompareMismatch);
  ExpectCounts(1, 0, 1);
  // The quoted folder ends in a blank because its 19 characters were padded to 20. No line about
  // exp.txt appears, which shows that the data check was not reached.
  EXPECT_EQ(LogLinesOf("E"),
            (Lines{
                "E074 Test Num=001     RFH2File unmatched folder data=\"<usr><a>1</a></usr> \".",
                "E+++ Test Num=001     RFH2=\"Expected\" RFH2FolderCount=1 RFH2FolderDataLen=24 RFH2Len=60.",
                "E+++ Test Num=001     RFH2=\"Actual\" RFH2FolderCount=1 RFH2FolderDataLen=24 RFH2Len=60.",
                "E+++ Test Num=001     Compare error suppressed. LogAndContinue specified.",
            }));
}

TEST_F(CompareCmdTest, AnRfh2NameThatIsMissingOrOfAnotherTypeFails) {
  PutBuffer("TestBuff", "abc");
  Rfh2Var("Expected", {"<usr><a>1</a></usr>"});
  PutVar("Text", "x");
  struct Case {
    const char* r1;
    const char* r2;
    std::string line;
  };
  // Both sides are tried with a missing name, and the third case has a variable that exists with
  // another type. They share the reason code kRcDependentStep and differ in the message.
  const std::vector<Case> cases = {
      {"Expected", "Nowhere", "E079 Test Num=001     Unable to locate RFH2 variable=\"Nowhere\"."},
      {"Nowhere", "Expected", "E079 Test Num=001     Unable to locate RFH2 variable=\"Nowhere\"."},
      {"Expected", "Text", "E080 Test Num=001     Variable=\"Text\" is not of type V_RFH2."},
  };
  std::int32_t failed = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    ClearLog();
    CompareBlk& c = Compare();
    c.r1 = k.r1;
    c.r2 = k.r2;
    c.log_and_continue = true;  // not a mismatch: the command fails all the same
    EXPECT_TRUE(Failed(Run(c)));
    ExpectCodes(2, kRcDependentStep);
    ++failed;
    ExpectCounts(failed, 0, failed);
    Lines errors;
    // Messages also removes an execution time, so E051 can be compared as a whole line.
    for (const std::string& line : Messages()) {
      if (line[0] == 'E') errors.push_back(line);
    }
    EXPECT_EQ(errors, (Lines{k.line, "E051 Test Num=001   Command=Compare failed."}));
  }
}

TEST_F(CompareCmdTest, EachExecutionLoadsItsFilesAfresh) {
  PutBuffer("TestBuff", "one");
  dir.Write("exp.txt", "one");
  CompareBlk& c = Compare("exp.txt");
  EXPECT_FALSE(Failed(Run(c)));
  // The same block runs again with new file content. Content kept from the first run would let the
  // second run pass and make the third fail, and the totals would still be 3, 2 and 1, so the
  // result of each single run is what proves the reload.
  dir.Write("exp.txt", "two");
  EXPECT_TRUE(Failed(Run(c)));
  PutBuffer("TestBuff", "two");
  EXPECT_FALSE(Failed(Run(c)));
  ExpectCounts(3, 2, 1);
}

TEST_F(CompareCmdTest, AnUnknownStateIsALogicError) {
  CompareBlk& c = Compare();
  c.state = 42;
  // The function is called directly because the state was set by hand. A state it does not know
  // returns -1, sets the codes and marks the whole run as failed, not just this command.
  EXPECT_EQ(ExecuteCompareCmd(mcb, test, c), -1);
  ExpectCodes(2, kRcLogicError);
  EXPECT_TRUE(Logged("E069 Test Num=001     ExecuteCompareCmd logic error."));
  EXPECT_TRUE(mcb.Failed());
}

}  // namespace
}  // namespace korvane
