// The place of a keyword in a table of the words an attribute takes.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace korvane {

/// The index of `text` in `words` (an exact match), or nothing.
template <std::size_t N>
constexpr std::optional<std::size_t> WordIndex(const std::string_view (&words)[N], std::string_view text) {
  for (std::size_t i = 0; i < N; ++i) {
    if (text == words[i]) return i;
  }
  return std::nullopt;
}

}  // namespace korvane
