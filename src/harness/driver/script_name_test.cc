/*
 * Runs a table of paths through ScriptNameOf and compares each result with the expected name,
 * covering both separators, several dots, and paths whose name part comes out empty.
 */
#include "harness/driver/script_name.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(ScriptNameTest, Table) {
  struct Row {
    const char* path;
    const char* name;
  };
  const Row rows[] = {
      {"C:\\tests\\daily.run.xml", "daily.run"},
      {"/home/t/tests/daily.xml", "daily"},
      {"dir/sub\\mixed.xml", "mixed"},
      {"script.xml", "script"},
      {"noextension", "noextension"},
      {"tests.d/noext", "noext"},
      {".hidden", ""},
      {"trailing/", ""},
      {"", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(ScriptNameOf(row.path), row.name) << row.path;
}

}  // namespace
}  // namespace korvane
