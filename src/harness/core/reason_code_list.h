// A list of at most 16 MQ reason codes (SuppressRC, ContinueOnRC, BreakOnRC).
#pragma once

#include <array>
#include <cstdint>

namespace korvane {

struct ReasonCodeList {
  static constexpr int kMaxCodes = 16;

  std::int32_t count = 0;
  std::array<std::int32_t, kMaxCodes> codes{};

  /// Appends a code; false (and no change) when the list already holds 16.
  bool Add(std::int32_t code) {
    if (count >= kMaxCodes) return false;
    codes[count++] = code;
    return true;
  }
  bool Contains(std::int32_t code) const {
    for (int i = 0; i < count; ++i) {
      if (codes[i] == code) return true;
    }
    return false;
  }
  void Clear() { *this = ReasonCodeList{}; }
};

}  // namespace korvane
