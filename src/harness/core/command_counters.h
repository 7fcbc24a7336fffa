// Total, successful and failed counts of the five counted commands, per test and per run.
#pragma once

#include <array>
#include <cstdint>

namespace korvane {

enum class CountedCommand : int { kGetFile = 0, kPutFile, kGetMsg, kPutMsg, kCompare };
inline constexpr int kCountedCommands = 5;

struct CommandCount {
  std::int32_t total = 0;
  std::int32_t successful = 0;
  std::int32_t failed = 0;
};

struct CommandCounters {
  std::array<CommandCount, kCountedCommands> counts{};
  /// The script (or test) contains a command of that kind.
  std::array<bool, kCountedCommands> used{};

  CommandCount& operator[](CountedCommand c) { return counts[static_cast<int>(c)]; }
  const CommandCount& operator[](CountedCommand c) const { return counts[static_cast<int>(c)]; }
  bool& Used(CountedCommand c) { return used[static_cast<int>(c)]; }
  bool Used(CountedCommand c) const { return used[static_cast<int>(c)]; }
  std::int32_t FailedTotal() const {
    std::int32_t sum = 0;
    for (const auto& c : counts) sum += c.failed;
    return sum;
  }
};

}  // namespace korvane
