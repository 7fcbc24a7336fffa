/*
 * Pins the random generator to exact numbers, so that a change to its constants or to the bits it
 * returns makes a test fail. The caller owns the state and each test keeps its own, so no test
 * depends on the draws of another. Scaling is checked first with fixed draws at the edges of a
 * range, then with a long run of generated ones.
 */
#include "harness/exec/random_num.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace korvane {
namespace {

// The sequence follows from state = state * 214013 + 2531011 (mod 2^32), value = bits 16 to 30.
TEST(RandomNumTest, FixedSeedGivesTheExactSequence) {
  // The first value by hand: 1 * 214013 + 2531011 = 2745024, and 2745024 >> 16 = 41.
  std::uint32_t state = kRandomStartState;
  std::vector<std::int32_t> drawn;
  for (int i = 0; i < 5; ++i) drawn.push_back(DrawRandom(state));
  EXPECT_EQ(drawn, (std::vector<std::int32_t>{41, 18467, 6334, 26500, 19169}));

  // Seeding replaces the whole state, so the five draws above leave no trace.
  SeedRandom(state, 12345);
  drawn.clear();
  for (int i = 0; i < 3; ++i) drawn.push_back(DrawRandom(state));
  EXPECT_EQ(drawn, (std::vector<std::int32_t>{7584, 19164, 25795}));

  SeedRandom(state, -1);  // the seed's 32 bits as they stand
  EXPECT_EQ(state, 0xFFFFFFFFu);
  EXPECT_EQ(DrawRandom(state), static_cast<std::int32_t>(((0xFFFFFFFFu * 214013u + 2531011u) >> 16) & 0x7FFF));
}

TEST(RandomNumTest, SameSeedSameSequence) {
  std::uint32_t a = 0, b = 0;
  SeedRandom(a, 99);
  SeedRandom(b, 99);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(DrawRandom(a), DrawRandom(b));
}

TEST(RandomNumTest, ScaleStaysInsideTheRange) {
  struct Case {
    std::int32_t r, from, to, value;
  };
  const Case cases[] = {
      {0, 1, 6, 1},
      {32767, 1, 6, 6},  // 1 + 6 would leave the range: limited to 6
      {16383, 1, 6, 3},  // 1 + trunc(0.49998 * 6) = 3
      {32766, 1, 6, 6},
      {0, -2147483647 - 1, 2147483647, -2147483647 - 1},
      {32767, -2147483647 - 1, 2147483647, 2147483647},
      {10000, -10, -5, -9},  // -10 + trunc(0.30518 * 6) = -9
  };
  for (const auto& c : cases) EXPECT_EQ(ScaleRandom(c.r, c.from, c.to), c.value) << c.r;

  std::uint32_t state = 7;
  std::set<std::int32_t> seen;
  // The fixed start state makes this run repeatable, and the set must end with both bounds in it.
  for (int i = 0; i < 2000; ++i) {
    std::int32_t v = ScaleRandom(DrawRandom(state), 1, 6);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 6);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 6u);
}

}  // namespace
}  // namespace korvane
