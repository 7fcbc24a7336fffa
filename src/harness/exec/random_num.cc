// Covered by random_num_test.cc.
#include "harness/exec/random_num.h"

#include <cmath>

namespace korvane {

// The cast keeps the bit pattern, so a seed of -1 becomes 0xFFFFFFFF.
void SeedRandom(std::uint32_t& state, std::int32_t seed) { state = static_cast<std::uint32_t>(seed); }

std::int32_t DrawRandom(std::uint32_t& state) {
  state = state * 214013u + 2531011u;  // unsigned: wraps modulo 2^32
  return static_cast<std::int32_t>((state >> 16) & 0x7FFFu);
}

std::int32_t ScaleRandom(std::int32_t r, std::int32_t from, std::int32_t to) {
  // The + 1.0 counts both bounds, so 1 to 6 gives a span of 6.
  const double span = static_cast<double>(to) - static_cast<double>(from) + 1.0;
  double value = static_cast<double>(from) + std::trunc(static_cast<double>(r) / 32767.0 * span);
  if (value < from) value = from;
  // With from below to, a draw of 32767 lands one past the end.
  if (value > to) value = to;
  return static_cast<std::int32_t>(value);
}

}  // namespace korvane
