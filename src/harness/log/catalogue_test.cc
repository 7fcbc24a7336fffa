/*
 * Holds the catalogue to its rules from two sides. A table of literal texts is compared character
 * for character, and loops over the number ranges check the shape of the texts in between: letter
 * and number at the front, line break or element prefix at the end. MessageLetter, IsErrorMessage
 * and IsElementPathMessage are checked against the text itself, so a text and its classification
 * have to change in step.
 */
#include "harness/log/catalogue.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

namespace korvane {
namespace {

// One expected text, written out in full, so a deliberate change of wording, spacing or conversion
// in the catalogue must be repeated here.
struct PinnedText {
  int number;
  const char* text;
};

// A sample across the whole catalogue, including texts with embedded quotes, line breaks, %% and the
// unusual conversions, the banners, the detail lines and the element-path prefixes.
const PinnedText kPinned[] = {
    {0, "Message base\n"},
    {1, "**** KorvaneS V1.3.0 Started at %s.  **** Compiled on %s at %s ****\n"},
    {2, "**** KorvaneS V1.3.0 Finished at %s. ****\n"},
    {3, "E003 Call to malloc() to allocate %d bytes for the %s failed.\n         ++++ Line=%d File=\"%s\"\n"},
    {4, "E004 Fatal logic error \"%s\". Current element=\"%s\"\n         ++++ Line=%d in File=\"%s\".\n"},
    {5, "E005 Call to fopen() for %s=\"%s\" failed errno=%d.\n"},
    {10, "E010 LogMsg error=%d msg=\"%s\"\n"},
    {13, "E013 Unknown element="},
    {16, "E016 Exceeded maximum logical tag depth.\n     Element="},
    {23, "E023 Name= attribute missing. Element="},
    {27, "I027 Logging suppressed TestLog.File=NONE specified.\n"},
    {28, "I028 Korvane TestLog.File=\"%s\" opened.\n"},
    {48, "E048 Test Num=%03d     Unpaired variable delimiter(%%) in string\"%s\".\n"},
    {78, "E078 <For> Name=, From=, To= or Incr= attribute missing. Element="},
    {101, "I101         Total=%lf ValidIntervalCount=%d\n"},
    {115, "E115 <RandomNum> Name=, From= or To= attribute missing. Element="},
    {125, "E125 <MessageRate> From=, To= or Mode= attribute missing. Element="},
    {157, "I157 Logging suppressed TestUserLog.File=NONE specified.\n"},
    {158, "I158 Korvane TestUserLog.File=\"%s\" opened.\n"},
    {160, "I160 User Log Entry   %s\n"},
    {179, "E179 <For> invalid use of List= attribute. Element="},
    {180, "E180 <ForEver> invalid use of From=, To=, Incr= or List= attributes. Element="},
    {181, "E181 <ForEach> invalid use of From=, To= or Incr= attributes. Element="},
    {233, "E233 Test Num=%03d     The data length %d, of the value of %s, exceeds the maxmimum permissible "
          "length of %d bytes.\n"},
    {238, "I238 Reporting suppressed TestReport.File=NONE specified.\n"},
    {240, "W240 MQCONNX to QMgr=\"%s\" successful, CC=%d, RC=%d. However the SSL environment has already "
          "been initialised.\n"},
    {259, "I259 Test Num=%03d     %s. %s%s\n"},
    {270, "W270 MQCONN server connection to QMgr=\"%s\" previously established, CC=%d, RC=%d,  commit "
          "processing could be compromised.\n"},
    {271, "E271 Can only use either the <File> and optinal <Mask> combination or <RegEx> in a <Compare>.\n"},
    {994, "E+++ %s.\n"},
    {995, "I+++ Test Num=%03d     %s\n"},
    {996, "E+++ Test Num=%03d     %s.\n"},
    {997, "E+++   %s.\n"},
    {998, "I+++ Test Num=%03d     %s.\n"},
    {999, "I+++   %s.\n"},
};

TEST(CatalogueTest, PinnedTextsAreExact) {
  for (const auto& pin : kPinned) {
    EXPECT_STREQ(GetMessageText(pin.number), pin.text) << "message " << pin.number;
  }
}

TEST(CatalogueTest, EveryNumberedTextStartsWithItsLetterAndNumber) {
  // Starts at 3 because the placeholder and the two banners carry no number.
  for (int n = 3; n <= kLastMessage; ++n) {
    std::string text = GetMessageText(n);
    // Three digits, a space and the terminator need five of the eight bytes. Number 5 gives "005
    // ", which must equal characters 1 to 4 of "E005 Call to ...".
    char expected[8];
    std::snprintf(expected, sizeof expected, "%03d ", n);
    // Stops the test on a short text before text[0] and substr(1, 4) are used; substr would throw
    // on an empty text.
    ASSERT_GE(text.size(), 5u) << n;
    EXPECT_TRUE(text[0] == 'I' || text[0] == 'E' || text[0] == 'W') << n << ": " << text;
    EXPECT_EQ(text.substr(1, 4), expected) << n << ": " << text;
    EXPECT_EQ(MessageLetter(n), text[0]);
    EXPECT_EQ(IsErrorMessage(n), text[0] == 'E');
  }
}

TEST(CatalogueTest, LineBreakEndsEveryTextButTheElementPathPrefixes) {
  int prefixes = 0;
  for (int n = 0; n <= kLastMessage; ++n) {
    std::string text = GetMessageText(n);
    if (IsElementPathMessage(n)) {
      ++prefixes;
      // The first letter is left out because message 13 ends in "element=" and the other prefixes
      // in "Element=".
      EXPECT_TRUE(text.ends_with("lement=")) << n << ": " << text;
    } else {
      EXPECT_TRUE(text.ends_with("\n")) << n << ": " << text;
      // Catches a prefix that gained a line break and lost its classification, which the check
      // above would let through.
      EXPECT_FALSE(text.ends_with("Element=\n")) << n;
    }
  }
  // Pins the count as well, since the loop alone would accept a prefix turned into an ordinary
  // text if its ending and classification changed together.
  EXPECT_EQ(prefixes, 9);
  for (int n = kFirstDetail; n <= kInfoDetail; ++n) {
    EXPECT_TRUE(std::string(GetMessageText(n)).ends_with("\n")) << n;
  }
}

TEST(CatalogueTest, DetailLinesAreErrorsOrInformationByTheirLetter) {
  EXPECT_TRUE(IsErrorMessage(kRunErrorDetail));
  EXPECT_FALSE(IsErrorMessage(kTestInfoDetailOpen));
  EXPECT_TRUE(IsErrorMessage(kTestErrorDetail));
  EXPECT_TRUE(IsErrorMessage(kErrorDetail));
  EXPECT_FALSE(IsErrorMessage(kTestInfoDetail));
  EXPECT_FALSE(IsErrorMessage(kInfoDetail));
}

TEST(CatalogueTest, NumbersOutsideTheCatalogueGiveAnEmptyText) {
  // These are the neighbours of both ranges, 272 and 993 being the edges of the gap between them,
  // and one far number. An empty text starts with its terminator, so it has no letter and cannot
  // count as an error.
  for (int n : {-1, 272, 993, 1000, 123456}) {
    EXPECT_FALSE(IsCatalogued(n)) << n;
    ASSERT_NE(GetMessageText(n), nullptr);
    EXPECT_STREQ(GetMessageText(n), "") << n;
    EXPECT_EQ(MessageLetter(n), '\0');
    EXPECT_FALSE(IsErrorMessage(n));
  }
  for (int n : {0, 1, 271, 994, 995, 999}) EXPECT_TRUE(IsCatalogued(n)) << n;
}

}  // namespace
}  // namespace korvane
