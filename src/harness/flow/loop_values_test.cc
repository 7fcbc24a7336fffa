// The loop counter's step with its wrap, the end test of For loops, and the ForEach walk.
#include "harness/flow/loop_values.h"

#include <gtest/gtest.h>

#include <climits>

#include "harness/values/values_test_fixture.h"

namespace korvane {
namespace {

TEST(NextCounterTest, StepsWrapsAndStopsBelow) {
  struct Case {
    std::int32_t counter, incr, next;
    bool wrapped, below;
  };
  // The rows sit on both sides of each limit: a sum of 2147483646 is kept while 2147483647 wraps,
  // and a sum of exactly INT32_MIN is kept while one less sets `below`.
  const Case cases[] = {
      {1, 1, 2, false, false},
      {3, -1, 2, false, false},
      {5, 0, 5, false, false},
      {INT32_MAX - 2, 1, INT32_MAX - 1, false, false},
      {INT32_MAX - 1, 1, 0, true, false},         // reaches 2147483647: wraps to zero
      {INT32_MAX - 10, 40, 0, true, false},       // would pass it: wraps as well, never overflows
      {INT32_MAX, INT32_MAX, 0, true, false},
      {INT32_MIN + 1, -1, INT32_MIN, false, false},
      {INT32_MIN, -1, INT32_MIN, false, true},    // below the smallest integer: the loop ends
      {INT32_MIN, INT32_MIN, INT32_MIN, false, true},
  };
  for (const Case& c : cases) {
    // Both flags start as true, so a row expecting false passes only if NextCounter resets them
    // itself.
    bool wrapped = true;
    bool below = true;
    EXPECT_EQ(NextCounter(c.counter, c.incr, wrapped, below), c.next) << c.counter << " + " << c.incr;
    EXPECT_EQ(wrapped, c.wrapped) << c.counter << " + " << c.incr;
    EXPECT_EQ(below, c.below) << c.counter << " + " << c.incr;
  }
}

TEST(CounterPassedTest, DirectionComesFromIncr) {
  struct Case {
    std::int32_t counter, to, incr;
    bool passed;
  };
  // Each direction is tried with the counter before, at and beyond `to`; being equal to it must
  // not end the loop.
  const Case cases[] = {
      {3, 3, 1, false}, {4, 3, 1, true},   {4, 3, 2, true},    {2, 3, 1, false},
      {1, 1, -1, false}, {0, 1, -1, true}, {2, 1, -1, false},
      {5, 5, 0, false},  {4, 5, 0, true},  {6, 5, 0, false},  // incr 0 counts as downward
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CounterPassed(c.counter, c.to, c.incr), c.passed) << c.counter << " " << c.to << " " << c.incr;
  }
}

// Provides a ForEach loop "e" over an empty List variable "L". The list is put into
// `test.variables` under the name held in `loop.list`, because CheckWalk finds it there by that
// name.
class LoopWalkTest : public ValuesTest {
 protected:
  LoopWalkTest() {
    list_var = Put(test.variables, "L", std::nullopt, VarType::kList);
    loop.name = "e";
    loop.list = "L";
    loop.loop_var = PutTest("e", std::nullopt);
  }
  ListInfoBlk& List() { return *list_var->List(); }

  VarInfoBlk* list_var;
  ForStartBlk loop{LoopKind::kForEach};
};

TEST_F(LoopWalkTest, WalksInOrderAndSeesAppendedElements) {
  List().Append("a");
  List().Append("b");
  StartWalk(loop, List());
  ASSERT_NE(loop.current_element, nullptr);
  // Compares addresses, not text: the walk points into the list's own element and holds no copy.
  EXPECT_EQ(loop.current_element, &List().elements.front());
  EXPECT_EQ(ElementSuffix(loop), " Name=\"e\" Data=\"a\"");
  ASSERT_TRUE(StoreLoopElement(mcb, test, loop));
  EXPECT_EQ(loop.loop_var->value, "a");

  StepWalk(loop);
  List().Append("c");  // appended while the walk stands on "b"
  // An append is not a clear, so the check must leave the walk standing on "b", and the next step
  // must then reach "c".
  CheckWalk(mcb, test, loop);
  ASSERT_NE(loop.current_element, nullptr);
  EXPECT_EQ(loop.current_element->value, "b");
  StepWalk(loop);
  ASSERT_NE(loop.current_element, nullptr);
  EXPECT_EQ(loop.current_element->value, "c");
  StepWalk(loop);
  EXPECT_EQ(loop.current_element, nullptr);
  ASSERT_TRUE(StoreLoopElement(mcb, test, loop));
  // Storing with no current element still succeeds and replaces the last element's text, so the
  // variable does not keep "c" after the loop.
  EXPECT_EQ(loop.loop_var->value, "");
  EXPECT_EQ(ElementSuffix(loop), " Name=\"e\" Data=\"None - List is empty\"");
}

TEST_F(LoopWalkTest, EmptyListHasNoElement) {
  StartWalk(loop, List());
  EXPECT_EQ(loop.current_element, nullptr);
  // A step without a current element must leave the iterator alone, as it already stands at the
  // end of the empty list.
  StepWalk(loop);
  EXPECT_EQ(loop.current_element, nullptr);
}

TEST_F(LoopWalkTest, AClearEndsTheWalkWithADetailLine) {
  List().Append("a");
  List().Append("b");
  StartWalk(loop, List());
  List().ClearElements();
  // The refill makes the list non-empty again at the same address, so only the changed clear count
  // can tell CheckWalk that the element it stood on was released.
  List().Append("x");
  CheckWalk(mcb, test, loop);
  EXPECT_EQ(loop.current_element, nullptr);
  StepWalk(loop);  // nothing to follow
  EXPECT_EQ(loop.current_element, nullptr);
  const auto lines = LogLines();
  // One line in all: CheckWalk reports the clear, and the StepWalk after it adds nothing.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "I+++ Test Num=007     List variable \"L\" was cleared during ForEach loop Name=\"e\"; the loop ends.");
}

TEST_F(LoopWalkTest, AListVariableThatIsGoneEndsTheWalk) {
  List().Append("a");
  StartWalk(loop, List());
  // Changing the name makes the lookup return no variable, which takes the same path as a list
  // variable that was removed, without destroying the list.
  loop.list = "Other";  // the name now finds no List
  CheckWalk(mcb, test, loop);
  EXPECT_EQ(loop.current_element, nullptr);
}

TEST_F(LoopWalkTest, ALoopVariableThatCannotHoldTheValueIsRefused) {
  VarInfoBlk* list_named = Put(test.variables, "Items", std::nullopt, VarType::kList);
  loop.loop_var = list_named;  // an existing List of the loop's name has no format
  loop.counter = 3;
  EXPECT_FALSE(StoreLoopCounter(mcb, test, loop));
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 1u);
  // rfind with position 0 matches only at the start of the line, so the test fixes the prefix and
  // the variable's name but leaves the wording of the reason open.
  EXPECT_EQ(lines[0].rfind("E+++ Test Num=007     %Items%", 0), 0u) << lines[0];
}

// The four numbers all differ, so a suffix that swapped two of the fields would fail. They are the
// state after one downward step, 1 + -1 = 0.
TEST_F(LoopWalkTest, CounterSuffixShowsTheFourNumbers) {
  ForStartBlk counting(LoopKind::kFor);
  counting.name = "i";
  counting.from_value = 1;
  counting.to_value = -3;
  counting.incr_value = -1;
  counting.counter = 0;
  EXPECT_EQ(CounterSuffix(counting), " Name=\"i\" 1:-3:-1:0");
}

}  // namespace
}  // namespace korvane
