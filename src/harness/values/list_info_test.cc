/*
 * Checks how the list block appends, clears and copies its elements, comparing the values in order
 * together with the stored count.
 */
#include "harness/values/list_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane {
namespace {

std::vector<std::string> Values(const ListInfoBlk& list) {
  std::vector<std::string> out;
  for (const auto& e : list.elements) out.push_back(e.value);
  return out;
}

TEST(ListInfoTest, AppendKeepsOrderAndCount) {
  ListInfoBlk list;
  list.Append("a");
  list.Append("b");
  EXPECT_EQ(Values(list), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(list.element_count, 2);
  list.AppendCopiesOf(list);  // a list appended to itself doubles once, no endless loop
  EXPECT_EQ(Values(list), (std::vector<std::string>{"a", "b", "a", "b"}));
  EXPECT_EQ(list.element_count, 4);
  list.ClearElements();
  EXPECT_TRUE(list.elements.empty());
  EXPECT_EQ(list.element_count, 0);
}

TEST(ListInfoTest, CopyIsDeepAndFilled) {
  ListInfoBlk source;
  source.list_file = "items.lst";
  source.dir = "%Dir%";
  source.Append("x");
  auto copy = CopyList(&source);
  // Changing the source after the copy was taken proves that the copy owns its elements: shared
  // ones would now read "changed" instead of "x".
  source.elements.front().value = "changed";
  EXPECT_EQ(Values(*copy), (std::vector<std::string>{"x"}));
  EXPECT_EQ(copy->list_file, "items.lst");
  EXPECT_EQ(copy->dir, "%Dir%");
  EXPECT_TRUE(copy->filled);

  // A null source still yields a block, empty but usable, which is why the checks below
  // dereference the result directly.
  auto empty = CopyList(nullptr);
  EXPECT_TRUE(empty->elements.empty());
  EXPECT_EQ(empty->list_file, "");  // empty, not missing
  EXPECT_EQ(empty->dir, "");
}

}  // namespace
}  // namespace korvane
