/*
 * Pins down the exact text the formatter gives for real catalogue numbers, so a changed catalogue
 * text can fail these tests just as a changed formatter can. FormatMsg wraps its arguments in a
 * MsgArg list and hands it to FormatMessage, which uses up one argument per conversion. The table
 * tests compare whole strings, while the sweep over the catalogue checks only properties that must
 * hold whatever the text says. The last test follows the same path through ConsoleMsg to a
 * captured console.
 */
#include "harness/log/message_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "harness/log/catalogue.h"
#include "harness/log/console_capture.h"

namespace korvane {
namespace {

// The width comes from the catalogue text: test number 7 is padded to 007, while 1234 is wider
// than the field and stays whole. The percent sign in "a%b" arrives as an argument and is copied
// without being parsed.
TEST(MessageFormatTest, ConversionsOfTheCatalogue) {
  struct Case {
    std::string got;
    const char* want;
  };
  std::string path = "/tmp/run.log";
  const Case cases[] = {
      {FormatMsg(28, path), "I028 Korvane TestLog.File=\"/tmp/run.log\" opened.\n"},
      {FormatMsg(5, "TestLog.File", "x/y.log", 2), "E005 Call to fopen() for TestLog.File=\"x/y.log\" failed errno=2.\n"},
      {FormatMsg(995, 7, "Data=\"AB\""), "I+++ Test Num=007     Data=\"AB\"\n"},
      {FormatMsg(996, 1234, "bad"), "E+++ Test Num=1234     bad.\n"},
      {FormatMsg(997, std::string_view("outside")), "E+++   outside.\n"},
      {FormatMsg(48, 3, "a%b"), "E048 Test Num=003     Unpaired variable delimiter(%) in string\"a%b\".\n"},
      {FormatMsg(101, 1.5, 4), "I101         Total=1.500000 ValidIntervalCount=4\n"},
      {FormatMsg(1, "09:41:07", "Jul 25 2008", "04:04:16"),
       "**** KorvaneS V1.3.0 Started at 09:41:07.  **** Compiled on Jul 25 2008 at 04:04:16 ****\n"},
      {FormatMsg(3, 260, "LogFileName", 42, "log_files.cc"),
       "E003 Call to malloc() to allocate 260 bytes for the LogFileName failed.\n"
       "         ++++ Line=42 File=\"log_files.cc\"\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(MessageFormatTest, HexPrecisionAndCutConversions) {
  std::string folder(40, 'q');
  // 0.0012345 lies on the border between two six-decimal values; the double nearest to it prints
  // as the lower one.
  EXPECT_EQ(FormatMsg(38, 2, "PutMsg", 0.0012345),
            "I038 Test Num=002   Command=PutMsg completed successfully. ExecutionTime=0.001234.\n");
  // The precision in the text cuts the 40 characters to 32, and the literal text behind the
  // conversion still follows.
  EXPECT_EQ(FormatMsg(74, 9, folder),
            "E074 Test Num=009     RFH2File unmatched folder data=\"" + std::string(32, 'q') + "\".\n");
  EXPECT_EQ(FormatMsg(110, 1, 2110, "MQSTR", "MQMD", 1208, 546),
            "W110 MQGET conversion error CC=1 RC=2110 Format=\"MQSTR\" ControlBlock=\"MQMD\" CCSID=1208 "
            "Encoding=0x00000222.\n");
  // -1 fits in 32 bits, so the unsigned branch narrows it to eight f digits; widened directly to
  // 64 bits it would show sixteen. The offset 75 is the length of everything before "Encoding="
  // for these arguments, so a longer one would shift it.
  EXPECT_EQ(FormatMsg(110, 1, 2110, "", "", 0, -1).substr(75), "Encoding=0xffffffff.\n");
  EXPECT_EQ(FormatMsg(222, 0x111), "I222 The default value MQENC_NATIVE was used for LocalEncoding=\"0x0111\".\n");
}

TEST(MessageFormatTest, ArgumentsOfTheWrongKindAreShownNotMisread) {
  struct Case {
    std::string got;
    const char* want;
  };
  const char* missing = nullptr;
  std::optional<std::string> none;
  std::optional<std::string> some = "given";
  // In message 995 the real 7.9 becomes 7 in AsInteger before the width makes it 007. The string
  // with a zero byte needs its explicit length 5, because a plain literal would already end at
  // "ab" and leave AppendText nothing to cut.
  const Case cases[] = {
      // Number for %s, text for %d.
      {FormatMsg(28, 42), "I028 Korvane TestLog.File=\"42\" opened.\n"},
      {FormatMsg(5, "F", "p", "ENOENT"), "E005 Call to fopen() for F=\"p\" failed errno=ENOENT.\n"},
      // Missing texts and missing arguments.
      {FormatMsg(28, missing), "I028 Korvane TestLog.File=\"(null)\" opened.\n"},
      {FormatMsg(28, none), "I028 Korvane TestLog.File=\"(null)\" opened.\n"},
      {FormatMsg(28, some), "I028 Korvane TestLog.File=\"given\" opened.\n"},
      {FormatMsg(5), "E005 Call to fopen() for (null)=\"(null)\" failed errno=0.\n"},
      // Extra arguments are ignored; a real for %d is truncated; an integer for %lf is widened.
      {FormatMsg(27, "extra", 1), "I027 Logging suppressed TestLog.File=NONE specified.\n"},
      {FormatMsg(995, 7.9, "x"), "I+++ Test Num=007     x\n"},
      {FormatMsg(101, 3, 4), "I101         Total=3.000000 ValidIntervalCount=4\n"},
      // A text with printf directives is data.
      {FormatMsg(999, "%s%n%d%x"), "I+++   %s%n%d%x.\n"},
      // A text stops at a zero byte.
      {FormatMsg(999, std::string("ab\0cd", 5)), "I+++   ab.\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// Every text of the catalogue formats with any kind of argument, or none, and leaves no conversion
// unrendered.
TEST(MessageFormatTest, EveryTextFormatsWithAnyArguments) {
  const MsgArg texts[] = {"t", "t", "t", "t", "t", "t", "t", "t", "t", "t"};
  const MsgArg numbers[] = {-7, -7, -7, -7, -7, -7, -7, -7, -7, -7};
  const MsgArg reals[] = {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
  for (int n = 0; n <= kInfoDetail; ++n) {
    // FormatMessage answers an uncatalogued number with a line of its own, which would say nothing
    // about the catalogue's texts.
    if (!IsCatalogued(n)) continue;
    std::string raw = GetMessageText(n);
    for (MsgArgs args : {MsgArgs(), MsgArgs(texts), MsgArgs(numbers), MsgArgs(reals)}) {
      std::string out = FormatMessage(n, args);
      std::size_t percents = 0;
      // None of the arguments contains a percent sign, so each one in the output must come from a
      // "%%" pair. Stepping by two keeps "%%%%" at two pairs instead of three.
      for (std::size_t p = raw.find("%%"); p != std::string::npos; p = raw.find("%%", p + 2)) ++percents;
      EXPECT_EQ(static_cast<std::size_t>(std::count(out.begin(), out.end(), '%')), percents) << n << ": " << out;
      EXPECT_EQ(out.back(), raw.back()) << n;
    }
  }
}

// MakeMsgArgs takes references, so the array reaches MsgArg undecayed. Both forms then choose the
// const char* constructor over the deleted pointer template, since a non-template wins when the
// conversions are equal.
TEST(MessageFormatTest, CharacterBuffersAreTexts) {
  char buffer[] = "work";
  char* pointer = buffer;
  EXPECT_EQ(FormatMsg(999, buffer), "I+++   work.\n");
  EXPECT_EQ(FormatMsg(999, pointer), "I+++   work.\n");
}

// Texts are appended straight to the result and do not pass through the 512-byte buffer that
// AppendNumber tries first.
TEST(MessageFormatTest, LongTextsAreKeptWhole) {
  std::string big(5000, 'z');
  std::string out = FormatMsg(999, big);
  EXPECT_EQ(out, "I+++   " + big + ".\n");
}

TEST(MessageFormatTest, NumberOutsideTheCatalogueSaysSo) {
  EXPECT_EQ(FormatMsg(500, "x"), "E+++   Message number 500 is not in the catalogue.\n");
}

TEST(ConsoleMsgTest, WritesTheFormattedTextWithoutTimestamp) {
  ConsoleCapture console;
  ConsoleMsg(27);
  ConsoleMsg(28, "a.log");
  ConsoleMsg(997, "why");
  EXPECT_EQ(console.Text(),
            "I027 Logging suppressed TestLog.File=NONE specified.\n"
            "I028 Korvane TestLog.File=\"a.log\" opened.\n"
            "E+++   why.\n");
}

}  // namespace
}  // namespace korvane
