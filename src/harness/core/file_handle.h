// An owned C stream, closed when its owner lets go of it.
#pragma once

#include <cstdio>
#include <memory>

namespace korvane {

struct FileCloser {
  void operator()(std::FILE* stream) const noexcept {
    if (stream != nullptr) std::fclose(stream);
  }
};

using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace korvane
