/*
 * Checks the variable type tables, lookup by name, creation, deep copying and removal. Each test
 * builds its own list or variable, so nothing carries over between them.
 */
#include "harness/values/variable.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Each type is one row, so the word, the default format and the two views of "has an object",
// IsObjectType and EmptyVarObject, are held in agreement.
TEST(VariableTest, TypeWordsAndDefaultFormats) {
  struct Row {
    VarType type;
    const char* word;
    std::optional<std::string> format;
    bool object;
  } rows[] = {
      {VarType::kNum, "Num", "%d", false},          {VarType::kDouble, "Double", "%lf", false},
      {VarType::kStr, "Str", "%s", false},          {VarType::kRandomNum, "RandomNum", "%d", false},
      {VarType::kList, "List", std::nullopt, true}, {VarType::kMqmd, "MQMD", std::nullopt, true},
      {VarType::kRfh2, "RFH2", std::nullopt, true},
  };
  for (const auto& r : rows) {
    EXPECT_STREQ(VarTypeWord(r.type), r.word);
    EXPECT_EQ(DefaultFormat(r.type), r.format) << r.word;
    EXPECT_EQ(IsObjectType(r.type), r.object) << r.word;
    EXPECT_EQ(EmptyVarObject(r.type).index() != 0, r.object) << r.word;
  }
}

TEST(VariableTest, FindMatchesWholeNameExactly) {
  VarList list;
  CreateStrVariable(list, "Item[1]");
  CreateNumVariable(list, "Item[2]");
  CreateStrVariable(list, "item[1]");
  // A second variable with the same name is allowed, and lookup must still return the earlier one.
  VarInfoBlk* second_same = CreateStrVariable(list, "Item[1]");
  ASSERT_NE(second_same, nullptr);

  EXPECT_EQ(FindVariable(list, "Item[1]"), list.front().get());  // the first of two
  EXPECT_EQ(FindVariable(list, "Item[2]")->type, VarType::kNum);
  EXPECT_EQ(FindVariable(list, "Item[2]")->format, "%d");
  EXPECT_EQ(FindVariable(list, "Item["), nullptr);
  EXPECT_EQ(FindVariable(list, "Item[1]x"), nullptr);
  EXPECT_EQ(FindVariable(list, ""), nullptr);
  // The length 8 includes the zero byte after the seven characters of the name, so a comparison
  // that stopped at zero bytes would wrongly match.
  EXPECT_EQ(FindVariable(list, std::string_view("Item[1]\0", 8)), nullptr);
}

TEST(VariableTest, NewVariablesHaveNoValueAndNoObject) {
  VarList list;
  VarInfoBlk* v = CreateStrVariable(list, "s");
  EXPECT_EQ(v->type, VarType::kStr);
  EXPECT_EQ(v->format, "%s");
  EXPECT_FALSE(v->value.has_value());
  EXPECT_FALSE(v->HasObject());
}

TEST(VariableTest, CopyIsDeep) {
  VarInfoBlk v;
  v.type = VarType::kList;
  v.name = "L";
  auto list = std::make_unique<ListInfoBlk>();
  list->Append("one");
  v.object = std::move(list);
  VarInfoBlk c = v.Copy();
  // Changing the original after the copy shows that the lists are separate: the copy must still
  // hold one element.
  v.List()->Append("two");
  ASSERT_NE(c.List(), nullptr);
  EXPECT_EQ(c.List()->elements.size(), 1u);
  EXPECT_EQ(c.name, "L");
  EXPECT_EQ(c.Mqmd(), nullptr);
}

TEST(VariableTest, RemoveReleasesOnlyThatVariable) {
  VarList list;
  VarInfoBlk* a = CreateStrVariable(list, "a");
  CreateStrVariable(list, "b");
  EXPECT_TRUE(RemoveVariable(list, a));
  // The second removal finds no entry with that address and must leave "b" alone.
  EXPECT_FALSE(RemoveVariable(list, a));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.front()->name, "b");
}

}  // namespace
}  // namespace korvane
