// The pseudo-random generator of RandomNum and how a draw maps onto a range.
//
// A 32-bit state; seeding sets it to the seed; each draw sets it to state * 214013 + 2531011
// (modulo 2^32) and returns bits 16 to 30 of the new state, a value from 0 to 32767. The run keeps one
// state in the MCB (MCB::random_state), shared by all RandomNum commands, 1 before any seeding, so a
// seed gives the same sequence in every run.
#pragma once

#include <cstdint>

namespace korvane {

inline constexpr std::uint32_t kRandomStartState = 1;
inline constexpr std::int32_t kRandomMax = 32767;

/// Sets the state to the seed (its 32 bits as they stand).
void SeedRandom(std::uint32_t& state, std::int32_t seed);

/// Steps the state and returns the next number, 0 to 32767.
std::int32_t DrawRandom(std::uint32_t& state);

/// Maps a draw r onto from..to: from + trunc(r / 32767.0 * (to - from + 1)), limited to from..to.
/// Computed in double, so no range of 32-bit bounds overflows.
std::int32_t ScaleRandom(std::int32_t r, std::int32_t from, std::int32_t to);

}  // namespace korvane
