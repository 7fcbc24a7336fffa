/*
 * Checks that a file's text is read once, kept, and replaced only by Clear or by an ask for
 * another name. The tests change the disk between asks, so a stale answer is the expected one.
 */
#include "harness/core/file_text_once.h"

#include <gtest/gtest.h>

#include <string>

#include "harness/core/scoped_temp_dir.h"

namespace korvane {
namespace {

TEST(FileTextOnce, TheFileIsReadAtTheFirstAskAndKept) {
  ScopedTempDir dir;
  const std::string path = dir.Write("s.xml", "<a>\n  <b/>\n</a>\n");
  FileTextOnce file;
  const std::string* text = file.Text(path);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(*text, "<a>\n  <b/>\n</a>\n");
  dir.Write("s.xml", "changed");
  // The same pointer, not just equal text, shows that the kept string was not rebuilt.
  EXPECT_EQ(file.Text(path), text) << "read again";
  EXPECT_EQ(*file.Text(path), "<a>\n  <b/>\n</a>\n");
  file.Clear();
  EXPECT_EQ(*file.Text(path), "changed");
}

TEST(FileTextOnce, AFileThatCannotBeOpenedStaysUnread) {
  ScopedTempDir dir;
  const std::string path = dir.File("late.xml");
  FileTextOnce file;
  EXPECT_EQ(file.Text(path), nullptr);
  dir.Write("late.xml", "<a/>");
  // The file could be opened by now, so null proves that the failure was remembered.
  EXPECT_EQ(file.Text(path), nullptr) << "the first ask decides";
}

TEST(FileTextOnce, AnotherFileIsReadInItsPlace) {
  ScopedTempDir dir;
  const std::string first = dir.Write("first.xml", "one");
  const std::string second = dir.Write("second.xml", "two");
  FileTextOnce file;
  EXPECT_EQ(*file.Text(first), "one");
  EXPECT_EQ(*file.Text(second), "two");
  // A failed open also drops the text held before, so the answer is null and not "two".
  EXPECT_EQ(file.Text(dir.File("missing.xml")), nullptr);
}

}  // namespace
}  // namespace korvane
