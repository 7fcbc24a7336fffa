/*
 * Runs FindOrCreateVariable through its outcomes: refused input, a variable that already exists,
 * and a new one made from defaults, a template or a file. The tests check the returned block
 * together with the test's result and the log, since a null return alone does not tell what was
 * reported. The result stays at -1 once set, so it is put back to 0 before the next case. File
 * reading is replaced by small reader functions installed for the whole process.
 */
#include "harness/values/find_or_create.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/values/values_test_fixture.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;

class FindOrCreateTest : public ValuesTest {
 protected:
  // The reader outlives the fixture because it is process-wide. Left installed, it would leak into
  // later tests, and one that captures a local by reference would refer to a dead object.
  ~FindOrCreateTest() override { SetObjectFileReader(nullptr); }
};

TEST_F(FindOrCreateTest, EmptyNamesGiveNoVariable) {
  EXPECT_EQ(FindOrCreateVariable(mcb, test, VarType::kNum, "", "x", std::nullopt), nullptr);
  EXPECT_EQ(test.result, -1);
  test.result = 0;
  // The name was written but resolved to nothing, which fails in the same way as a missing written
  // name.
  EXPECT_EQ(FindOrCreateVariable(mcb, test, VarType::kNum, "Item[%i%]", "", std::nullopt), nullptr);
  EXPECT_EQ(test.result, -1);
  EXPECT_TRUE(test.variables.empty());
}

TEST_F(FindOrCreateTest, NewVariableWithoutTemplate) {
  struct Row {
    VarType type;
    std::optional<std::string_view> format;
    std::optional<std::string> expected_format;
  } rows[] = {
      {VarType::kNum, std::nullopt, "%d"},    {VarType::kNum, "", "%d"},
      {VarType::kNum, "%05d", "%05d"},        {VarType::kDouble, std::nullopt, "%lf"},
      {VarType::kStr, "<%s>", "<%s>"},        {VarType::kRandomNum, std::nullopt, "%d"},
      {VarType::kList, std::nullopt, std::nullopt}, {VarType::kMqmd, std::nullopt, std::nullopt},
      {VarType::kRfh2, std::nullopt, std::nullopt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(VarTypeWord(r.type));
    // Every row uses the name V. Without clearing, the second row would find the first row's
    // variable and keep its type.
    test.variables.clear();
    VarInfoBlk* v = FindOrCreateVariable(mcb, test, r.type, "V", "V", r.format);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, r.type);
    EXPECT_EQ(v->format, r.expected_format);
    EXPECT_EQ(v->value, "");
    EXPECT_EQ(v->HasObject(), IsObjectType(r.type));
    EXPECT_EQ(test.variables.size(), 1u);
  }
  EXPECT_EQ(test.result, 0);
}

TEST_F(FindOrCreateTest, ExistingVariableKeepsItsTypeAndTakesAGivenFormat) {
  // A Num command naming the built-in LastRC: nothing new, the Str built-in takes the format.
  VarInfoBlk* last_rc = PutTest("LastRC", "0");
  // "%05d" suits the Num command, so it is accepted and stored although the variable found is a
  // Str.
  EXPECT_EQ(FindOrCreateVariable(mcb, test, VarType::kNum, "LastRC", "LastRC", "%05d"), last_rc);
  EXPECT_EQ(last_rc->type, VarType::kStr);
  EXPECT_EQ(last_rc->format, "%05d");
  EXPECT_EQ(FindOrCreateVariable(mcb, test, VarType::kNum, "LastRC", "LastRC", ""), last_rc);
  EXPECT_EQ(last_rc->format, "%05d");  // an empty format changes nothing
  EXPECT_EQ(test.variables.size(), 1u);
}

TEST_F(FindOrCreateTest, DefaultsTemplateByResolvedThenWrittenName) {
  VarInfoBlk* by_written = PutDefault("Item[%i%]", "written");
  by_written->format = "[%s]";
  // No template is named Item[2], so the one under the written name is used. The "%s" given here
  // loses to the template's "[%s]".
  EXPECT_EQ(FindOrCreateVariable(mcb, test, VarType::kStr, "Item[%i%]", "Item[2]", "%s")->value, "written");
  EXPECT_EQ(FindVariable(test.variables, "Item[2]")->format, "[%s]");
  PutDefault("Item[3]", "resolved");
  // Templates now exist under both names, and the resolved one has to win: "resolved", not
  // "written".
  VarInfoBlk* v = FindOrCreateVariable(mcb, test, VarType::kNum, "Item[%i%]", "Item[3]", std::nullopt);
  EXPECT_EQ(v->value, "resolved");
  EXPECT_EQ(v->type, VarType::kNum);  // the command's type, the template's format and value
  // Comes from the template; without one a Num would have "%d".
  EXPECT_EQ(v->format, "%s");
  // Item[1] and Item[2] are independent variables.
  EXPECT_NE(FindOrCreateVariable(mcb, test, VarType::kStr, "Item[%i%]", "Item[1]", std::nullopt),
            FindVariable(test.variables, "Item[2]"));
}

TEST_F(FindOrCreateTest, RefusedFormatFailsTheCommand) {
  const std::pair<VarType, const char*> rows[] = {
      {VarType::kNum, "%s"},   {VarType::kNum, "%d%n"}, {VarType::kDouble, "%d"},
      {VarType::kStr, "%*s"},  {VarType::kStr, "no conversion"}, {VarType::kList, "%s"},
  };
  for (const auto& [type, format] : rows) {
    SCOPED_TRACE(format);
    // Both are reset for each row, so the -1 and the single log line belong to this format.
    test.result = 0;
    ClearLog();
    EXPECT_EQ(FindOrCreateVariable(mcb, test, type, "V", "V", format), nullptr);
    EXPECT_EQ(test.result, -1);
    Lines log = LogLines();
    ASSERT_EQ(log.size(), 1u);
    // Only the start of the line is compared, because the reason after the colon differs from
    // format to format.
    EXPECT_EQ(log[0].rfind(std::string("E+++ Test Num=007     Format=\"") + format + "\" refused for variable \"V\": ", 0),
              0u)
        << log[0];
  }
  EXPECT_TRUE(test.variables.empty());
  // A refused format fails the test's command but leaves the run's failure flag clear, unlike a
  // creation failure.
  EXPECT_FALSE(mcb.Failed());
  ClearLog();
  test.result = 0;
  // Accepted: one integer conversion followed by "%%", which prints a percent sign and takes no
  // value.
  FindOrCreateVariable(mcb, test, VarType::kNum, "N", "N", "%x%%");
  EXPECT_EQ(LogLines(), Lines{});
}

TEST_F(FindOrCreateTest, ObjectTemplatesAreCopied) {
  VarInfoBlk* tmpl = Put(mcb.defaults->variables, "L", std::nullopt, VarType::kList);
  tmpl->List()->Append("a");
  tmpl->List()->Append("b");
  VarInfoBlk* v = FindOrCreateVariable(mcb, test, VarType::kList, "L", "L", std::nullopt);
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->List(), nullptr);
  // The new variable must own its list; sharing it would let a test's appends change the template
  // for later variables.
  EXPECT_NE(v->List(), tmpl->List());
  EXPECT_EQ(v->List()->elements.size(), 2u);
  // A Str template gives a List command an empty list; an MQMD template an MQMD copy.
  PutDefault("S", "text");
  // The template's text "text" is not turned into an element. Only its name matched, so the list
  // starts empty.
  VarInfoBlk* from_str = FindOrCreateVariable(mcb, test, VarType::kList, "S", "S", std::nullopt);
  ASSERT_NE(from_str->List(), nullptr);
  EXPECT_TRUE(from_str->List()->elements.empty());
  VarInfoBlk* md = Put(mcb.defaults->variables, "Md", std::nullopt, VarType::kMqmd);
  md->Mqmd()->fields[8] = "5";
  VarInfoBlk* md_copy = FindOrCreateVariable(mcb, test, VarType::kMqmd, "Md", "Md", std::nullopt);
  ASSERT_NE(md_copy->Mqmd(), nullptr);
  EXPECT_EQ(md_copy->Mqmd()->fields[8], "5");
}

TEST_F(FindOrCreateTest, ObjectTemplateNamingAFileIsReadThroughTheReader) {
  PutTest("Dir", "/data");
  VarInfoBlk* tmpl = Put(mcb.defaults->variables, "L", std::nullopt, VarType::kList);
  tmpl->List()->list_file = "items.lst";
  // Resolved against the test's variables when the template is used, so "%Dir%" becomes "/data".
  tmpl->List()->dir = "%Dir%";

  // No reader is installed yet. The failed call stores nothing, so the same name can be created
  // again further down.
  EXPECT_EQ(FindOrCreateVariable(mcb, test, VarType::kList, "L", "L", std::nullopt), nullptr);
  EXPECT_EQ(test.result, -1);
  EXPECT_EQ(LogLines().back(),
            "E+++ Test Num=007     No reader for List files is installed: File=\"items.lst\".");

  std::vector<std::string> calls;
  SetObjectFileReader([&calls](MCB&, TestInfoBlk&, VarType type, const std::string& file,
                               const std::string& dir) -> VarObject {
    // Records what the reader was given, to prove that it gets the resolved directory and is
    // called once.
    calls.push_back(std::string(VarTypeWord(type)) + " " + dir + "/" + file);
    auto list = std::make_unique<ListInfoBlk>();
    list->Append("from file");
    return list;
  });
  test.result = 0;
  VarInfoBlk* v = FindOrCreateVariable(mcb, test, VarType::kList, "L", "L", std::nullopt);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(calls, std::vector<std::string>{"List /data/items.lst"});
  EXPECT_EQ(v->List()->elements.front().value, "from file");

  // A reader that fails (monostate) fails the command.
  SetObjectFileReader([](MCB&, TestInfoBlk& t, VarType, const std::string&, const std::string&) -> VarObject {
    t.result = -1;
    return std::monostate{};
  });
  test.result = 0;
  // L exists in the test by now and would be returned without any reading. The new name L2 forces
  // a creation, and the template is still found through the written name L.
  EXPECT_EQ(FindOrCreateVariable(mcb, test, VarType::kList, "L", "L2", std::nullopt), nullptr);
  EXPECT_EQ(test.result, -1);
}

}  // namespace
}  // namespace korvane
