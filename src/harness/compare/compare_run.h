// The run-time state of one execution of Compare: the resolved settings, the buffer, the files loaded
// in the initialise step and the compiled pattern. A new execution starts from a fresh one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "harness/compare/regex_match.h"
#include "harness/core/blocks_fwd.h"

namespace korvane {

/// A whole file as LoadFile reads it: zero-filled behind its content.
struct LoadedFile {
  std::vector<char> data;
  std::int32_t buffer_length = 0;
  std::int32_t file_length = 0;
  bool loaded = false;

  std::string_view Bytes() const {
    return loaded ? std::string_view(data.data(), static_cast<std::size_t>(file_length)) : std::string_view{};
  }
};

struct CompareRun {
  std::string buffer_name;
  std::string file;
  std::string mask;
  std::string regex;
  std::string dir;
  BuffInfoBlk* buffer = nullptr;  ///< the test's buffer (stable while the test runs)
  LoadedFile comparison;
  LoadedFile mask_file;
  LoadedFile regex_file;
  CompiledPattern pattern;  ///< none until compiled
};

}  // namespace korvane
