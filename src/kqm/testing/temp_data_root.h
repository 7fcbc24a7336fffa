// Test helper: a fresh temporary data root, set as $KQM_DATA for the life of the object and
// removed afterwards. Header-only, for kqm tests.
//
// MemoryBackedBase(): a folder in memory (/dev/shm) where the machine has one, else /tmp. For tests
// whose subject is not the disk, so that a busy machine's slow fsyncs do not stretch what they time.
#ifndef KQM_TESTING_TEMP_DATA_ROOT_H_
#define KQM_TESTING_TEMP_DATA_ROOT_H_

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace kqm {

inline std::string MemoryBackedBase() {
  std::error_code ec;
  return std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
}

class TempDataRoot {
 public:
  /// A folder under `base` (a folder that must exist).
  explicit TempDataRoot(const std::string& base = "/tmp") {
    std::string tmpl = base + "/kqm-test-XXXXXX";
    const char* dir = mkdtemp(tmpl.data());
    path_ = dir ? dir : base + "/kqm-test-fallback";
    const char* old = getenv("KQM_DATA");
    if (old) old_ = old;
    had_old_ = old != nullptr;
    setenv("KQM_DATA", path_.c_str(), 1);
  }
  ~TempDataRoot() {
    if (had_old_) {
      setenv("KQM_DATA", old_.c_str(), 1);
    } else {
      unsetenv("KQM_DATA");
    }
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDataRoot(const TempDataRoot&) = delete;
  TempDataRoot& operator=(const TempDataRoot&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string old_;
  bool had_old_ = false;
};

}  // namespace kqm

#endif  // KQM_TESTING_TEMP_DATA_ROOT_H_
