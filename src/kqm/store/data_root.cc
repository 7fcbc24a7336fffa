// Data root resolution and name rules.
#include "kqm/store/data_root.h"

#include <errno.h>
#include <pwd.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace kqm {
namespace {

std::string HomeDir() {
  const char* home = getenv("HOME");
  if (home && *home) return home;
  struct passwd* pw = getpwuid(getuid());
  if (pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

bool ValidNameChars(std::string_view name) {
  if (name.empty() || name.size() > 48) return false;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_' || c == '/' || c == '%';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::string DataRoot() {
  const char* root = getenv("KQM_DATA");
  if (root && *root) return root;
  const char* xdg = getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/korvane/qm";
  return HomeDir() + "/.local/share/korvane/qm";
}

// A queue-manager name may hold "/", which must not become a path separator (nor may "." or ".."
// climb out of the data root): each byte outside [A-Za-z0-9._] is written as %XX.
std::string QueueManagerDir(const std::string& name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string folder;
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '_' || (c == '.' && name != "." && name != "..");
    if (plain) {
      folder += c;
    } else {
      folder += '%';
      folder += kHex[u >> 4];
      folder += kHex[u & 15];
    }
  }
  return DataRoot() + "/" + folder;
}

std::string QueueManagerDbPath(const std::string& name) { return QueueManagerDir(name) + "/qm.db"; }

bool IsValidQueueManagerName(std::string_view name) { return ValidNameChars(name); }

bool IsValidObjectName(std::string_view name) { return ValidNameChars(name); }

bool MakeDirectories(const std::string& path, std::string* err) {
  if (path.empty()) return true;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    *err = path + " exists and is not a folder";
    return false;
  }
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) {
    if (!MakeDirectories(path.substr(0, slash), err)) return false;
  }
  if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
    *err = "cannot create " + path + ": " + strerror(errno);
    return false;
  }
  return true;
}

}  // namespace kqm
