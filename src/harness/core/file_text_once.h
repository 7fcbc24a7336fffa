// A file's bytes as they stand on disk, read at the first ask and kept for the later ones.
//
// KorvaneS --check needs its script as the tester wrote it (the loaded copy is compacted) for the
// place line of every refusal and for the search for undefined variable references; it reads the file
// once for all of them. A file that cannot be opened at the first ask stays unread: every later ask
// for it gets null as well.
#pragma once

#include <optional>
#include <string>

namespace korvane {

class FileTextOnce {
 public:
  /// The bytes of `file_name`, read at the first ask for it (an ask for another file reads that one
  /// in its place); null when the file could not be opened.
  const std::string* Text(const std::string& file_name);

  /// Forgets what was read.
  void Clear();

 private:
  std::optional<std::string> file_name_;  // the file asked for, once it has been
  std::optional<std::string> text_;       // its bytes, when it could be opened
};

}  // namespace korvane
