/*
 * Checks the path text for different name sources, its depth limits, and the messages completed
 * with it. The earlier cases compare returned strings; the last one captures the console to see
 * that the same text is what gets written.
 */
#include "harness/log/element_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/log/catalogue.h"
#include "harness/log/console_capture.h"

namespace korvane {
namespace {

TEST(ElementPathTest, JoinsNamesEachFollowedByAFullStop) {
  std::vector<std::string> names = {"Korvane", "Test", "PutMsg"};
  EXPECT_EQ(ElementPath(names), "Korvane.Test.PutMsg.");
  std::vector<std::string_view> one = {"Korvane"};
  EXPECT_EQ(ElementPath(one), "Korvane.");
  EXPECT_EQ(ElementPath(std::span<const std::string>()), "");
}

TEST(ElementPathTest, FromTheParserElementStack) {
  ElementStack stack;
  stack.names[0].Set("Korvane");
  stack.names[1].Set("Test");
  stack.names[2].Set("PutMsg");
  EXPECT_EQ(ElementPath(stack, 2), "Korvane.Test.PutMsg.");
  EXPECT_EQ(ElementPath(stack, 0), "Korvane.");
  EXPECT_EQ(ElementPath(stack, -1), "");
  // Fills the whole stack so that the length shows how many names were taken: each gives "E.", two
  // characters, so 17 depths make 34.
  for (auto& name : stack.names) name.Set("E");
  EXPECT_EQ(ElementPath(stack, 99).size(), 2u * kParseDepths);  // cut to the 17 depths
}

TEST(ElementPathTest, EveryPrefixIsCompletedByThePathAndALineBreak) {
  const struct {
    int number;
    const char* want;
  } cases[] = {
      {13, "E013 Unknown element=Script.\n"},
      {16, "E016 Exceeded maximum logical tag depth.\n     Element=Korvane.Test.\n"},
      {23, "E023 Name= attribute missing. Element=Korvane.Test.PutMsg.\n"},
      {78, "E078 <For> Name=, From=, To= or Incr= attribute missing. Element=Korvane.Test.For.\n"},
      {115, "E115 <RandomNum> Name=, From= or To= attribute missing. Element=K.\n"},
      {125, "E125 <MessageRate> From=, To= or Mode= attribute missing. Element=K.\n"},
      {179, "E179 <For> invalid use of List= attribute. Element=K.\n"},
      {180, "E180 <ForEver> invalid use of From=, To=, Incr= or List= attributes. Element=K.\n"},
      {181, "E181 <ForEach> invalid use of From=, To= or Incr= attributes. Element=K.\n"},
  };
  // Matched by position to the first four cases, so the two lists must keep the same order; the
  // other five cases take "K.".
  const char* paths[] = {"Script.", "Korvane.Test.", "Korvane.Test.PutMsg.", "Korvane.Test.For."};
  int i = 0;
  for (const auto& c : cases) {
    std::string path = i < 4 ? paths[i] : "K.";
    ++i;
    EXPECT_EQ(FormatElementPathMsg(c.number, path), c.want);
  }
}

TEST(ElementPathTest, PathIsDataNotFormat) {
  // Were the path treated as a format, %s and %n would ask for arguments that are not there.
  EXPECT_EQ(FormatElementPathMsg(23, "%s%n."), "E023 Name= attribute missing. Element=%s%n.\n");
}

TEST(ElementPathTest, OtherNumbersAreFormattedPlainly) {
  // Message 27 has no conversions, so formatting it without arguments gives its catalogue text
  // unchanged, and the path is dropped.
  EXPECT_EQ(FormatElementPathMsg(27, "ignored."), GetMessageText(27));
}

TEST(ElementPathTest, ConsoleGetsTheCompletedMessage) {
  ConsoleCapture console;
  ConsoleElementPathMsg(23, "Korvane.Test.");
  EXPECT_EQ(console.Text(), "E023 Name= attribute missing. Element=Korvane.Test.\n");
}

}  // namespace
}  // namespace korvane
