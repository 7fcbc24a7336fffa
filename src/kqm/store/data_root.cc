// Data root resolution and name rules.
#include "kqm/store/data_root.h"

#include <errno.h>
#include <fcntl.h>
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

std::string DataRootFile(std::string_view file) { return DataRoot() + "/" + std::string(file); }

// A queue-manager name may hold "/", which must not become a path separator (nor may "." or ".."
// climb out of the data root): each byte outside [A-Za-z0-9._] is written as %XX. The data root's
// own files are "default" and names with a "-", which no folder holds; a queue manager named
// "default" lives in "%64efault".
std::string QueueManagerDir(const std::string& name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string folder;
  bool reserved = name == "default";
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '_' || (c == '.' && name != "." && name != "..");
    if (reserved && folder.empty()) plain = false;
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

CreateModes ModesUnderDataRoot() {
  CreateModes modes;
  struct stat st;
  if (stat(DataRoot().c_str(), &st) == 0 && (st.st_mode & S_ISGID) &&
      (st.st_mode & S_IRWXG) == S_IRWXG) {
    modes.folder = 02770;
    modes.file = 0660;
  }
  return modes;
}

bool MakeDirectories(const std::string& path, mode_t mode, std::string* err) {
  if (path.empty()) return true;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    *err = path + " exists and is not a folder";
    return false;
  }
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) {
    if (!MakeDirectories(path.substr(0, slash), mode, err)) return false;
  }
  if (mkdir(path.c_str(), mode) != 0) {
    if (errno == EEXIST) return true;  // made by another process meanwhile: theirs to set
    *err = "cannot create " + path + ": " + strerror(errno);
    return false;
  }
  // mkdir() applies the umask; the mode is meant exactly.
  if (chmod(path.c_str(), mode) != 0) {
    *err = "cannot set the mode of " + path + ": " + strerror(errno);
    return false;
  }
  return true;
}

bool MakeQueueManagerDir(const std::string& dir, std::string* err) {
  if (!MakeDirectories(DataRoot(), 0700, err)) return false;
  return MakeDirectories(dir, ModesUnderDataRoot().folder, err);
}

int OpenWithMode(const std::string& path, int flags, mode_t mode) {
  if (flags & O_CREAT) {
    int fd = open(path.c_str(), (flags & ~O_CREAT) | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT) return fd;
    fd = open(path.c_str(), flags | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      // open() applies the umask; the mode is meant exactly.
      if (fchmod(fd, mode) != 0) {
        int saved = errno;
        close(fd);
        errno = saved;
        return -1;
      }
      return fd;
    }
    if (errno != EEXIST) return -1;  // else made by another process meanwhile
    flags &= ~O_CREAT;
  }
  return open(path.c_str(), flags | O_CLOEXEC);
}

}  // namespace kqm
