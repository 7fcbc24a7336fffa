// Tested by file_text_once_test.cc.
#include "harness/core/file_text_once.h"

#include <fstream>
#include <iterator>

namespace korvane {

const std::string* FileTextOnce::Text(const std::string& file_name) {
  if (file_name_ != file_name) {
    text_.reset();
    std::ifstream in(file_name, std::ios::binary);
    if (in) text_.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Recorded even after a failed open, so a repeated ask skips the disk.
    file_name_ = file_name;
  }
  // Points into this object: Clear or an ask for another file invalidates it.
  return text_ ? &*text_ : nullptr;
}

void FileTextOnce::Clear() {
  file_name_.reset();
  text_.reset();
}

}  // namespace korvane
