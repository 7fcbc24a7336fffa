// Creating, listing and deleting queue managers, and the default file.
#include "kqm/store/queue_managers.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "kqm/store/data_root.h"
#include "kqm/store/database.h"
#include "kqm/store/error_log.h"
#include "kqm/store/messages.h"
#include "kqm/store/schema.h"

namespace kqm {
namespace {

// Manages queue managers as folders under the data root, each holding a database qm.db, with the
// default named on the first line of a text file. A queue manager exists when its name is valid
// and its database file is present; no list is kept in memory, so each call looks at the disk.
// Creation makes the folder, the file and the schema in that order and sets the default last. The
// default file and an old folder can share one path, so the code that uses either moves such a
// folder away first.
std::string DefaultFilePath() { return DataRootFile("default"); }

// Before queue-manager folders avoided the data root's own file names, a queue manager named
// "default" lived in the folder "default" (and no default could be set): move it to its folder.
void MoveCollidingFolder() {
  std::string old_dir = DataRootFile("default");
  struct stat st;
  // A regular file at this path is the default file itself and stays where it is.
  if (stat(old_dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  // Without a database inside, the folder is not a queue manager and is left alone.
  if (stat((old_dir + "/qm.db").c_str(), &st) != 0) return;
  std::string new_dir = QueueManagerDir("default");
  // An existing target is never replaced.
  if (stat(new_dir.c_str(), &st) == 0) return;
  rename(old_dir.c_str(), new_dir.c_str());
}

// A failure of the data root's files (not of one store), recorded in the data root's error log.
Status RootFailure(std::string text) {
  // The log entry comes first because the next line moves the text away.
  RecordStoreError("", MQRC_RESOURCE_PROBLEM, text);
  return Status::Error(MQRC_RESOURCE_PROBLEM, std::move(text));
}

Status BadName(const std::string& name) {
  return Status::Error(MQRC_Q_MGR_NAME_ERROR, "invalid queue manager name '" + name + "'");
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Folder names encode bytes outside [A-Za-z0-9._] as %XX (see QueueManagerDir).
bool DecodeFolderName(const std::string& folder, std::string* name) {
  // The result is usable only when true is returned; on failure name may hold a partly decoded
  // text.
  name->clear();
  for (size_t i = 0; i < folder.size(); i++) {
    if (folder[i] != '%') {
      *name += folder[i];
      continue;
    }
    // Two digits must follow the percent sign: "A%2F" passes, "A%2" is refused here.
    if (i + 2 >= folder.size()) return false;
    char hex[3] = {folder[i + 1], folder[i + 2], 0};
    char* end = nullptr;
    long v = strtol(hex, &end, 16);
    if (*end) return false;
    *name += static_cast<char>(v);
    // Skips the two digits; the loop's own step passes the percent sign.
    i += 2;
  }
  // Encoding the name again must give the same folder, so each name has one spelling. "%41"
  // decodes to A, but the folder for A is written plainly, so it is refused.
  return IsValidQueueManagerName(*name) && QueueManagerDir(*name) == DataRoot() + "/" + folder;
}

// Writes `text` to `path` through a temporary file named with a "-" (no queue-manager folder is).
Status WriteFileAtomically(const std::string& path, const std::string& text) {
  // The temporary file lies beside the target, which lets rename replace it in one step: a reader
  // finds the old text or the new, never a part. The process id keeps processes from sharing a
  // temporary file.
  std::string tmp = path + "-new." + std::to_string(getpid());
  int fd = OpenWithMode(tmp, O_WRONLY | O_CREAT | O_TRUNC, ModesUnderDataRoot().file);
  bool written = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // Copied at once, because close and unlink may change errno.
  std::string err = strerror(errno);
  if (fd >= 0 && close(fd) != 0) written = false;
  if (!written) {
    unlink(tmp.c_str());
    return RootFailure("cannot write " + tmp + ": " + err);
  }
  if (rename(tmp.c_str(), path.c_str()) != 0) {
    std::string err = strerror(errno);
    unlink(tmp.c_str());
    return RootFailure("cannot write " + path + ": " + err);
  }
  return Status::OK();
}

}  // namespace

Status CreateQueueManager(const std::string& name, const CreateOptions& options) {
  if (!IsValidQueueManagerName(name)) return BadName(name);
  if (options.ccsid <= 0 || options.ccsid > 65535) {
    return Status::Error(MQRC_OPTIONS_ERROR, "CCSID out of range: " + std::to_string(options.ccsid));
  }
  std::string err;
  // Must precede the creation of the folder: for the name "default", a new folder already in place
  // would stop the old one from being moved.
  MoveCollidingFolder();
  if (!MakeQueueManagerDir(QueueManagerDir(name), &err)) {
    return RootFailure(err);
  }
  // The database file is made here, so that it gets its mode whatever the umask; SQLite gives
  // its -wal and -shm files the same mode.
  int fd = OpenWithMode(QueueManagerDbPath(name), O_RDWR | O_CREAT, ModesUnderDataRoot().file);
  if (fd < 0) {
    return RootFailure("cannot create " + QueueManagerDbPath(name) + ": " + strerror(errno));
  }
  // The descriptor only served to create the file. It is closed before SQLite opens the database,
  // since closing a descriptor drops the POSIX locks the process holds on that file.
  close(fd);
  std::unique_ptr<Database> db;
  Status s = Database::Open(QueueManagerDbPath(name), true, &db);
  if (!s.ok()) return s;
  s = CreateSchema(db.get(), name, options.ccsid);
  if (!s.ok()) return s;
  // Done last, so a failed creation leaves the earlier default in force.
  if (options.make_default) return SetDefaultQueueManager(name);
  return Status::OK();
}

// Tests for the file without opening it, so a true result does not prove that the database is
// readable.
bool QueueManagerExists(const std::string& name) {
  if (name == "default") MoveCollidingFolder();
  return IsValidQueueManagerName(name) && FileExists(QueueManagerDbPath(name));
}

Status DeleteQueueManager(const std::string& name) {
  if (!IsValidQueueManagerName(name)) return BadName(name);
  if (!QueueManagerExists(name)) {
    return Status::Error(MQRC_Q_MGR_NAME_ERROR, "queue manager " + name + " does not exist");
  }
  {
    // The inner block closes this connection before the files are deleted below.
    std::unique_ptr<Database> db;
    Status s = Database::Open(QueueManagerDbPath(name), false, &db);
    if (s.ok()) {
      int live = 0;
      s = CountLiveConnections(db.get(), &live);
      if (s.ok() && live > 0) {
        return Status::Error(MQRC_OBJECT_IN_USE,
                             "queue manager " + name + " has " + std::to_string(live) +
                                 " connected process(es)");
      }
    }
  }
  std::string dir = QueueManagerDir(name);
  for (const char* file : {"/qm.db", "/qm.db-wal", "/qm.db-shm", "/qm.db-journal", "/errors.log",
                           "/errors.log.1", "/qm.waits"}) {
    std::string path = dir + file;
    // A missing file is no error, as the journal, log and wait files need not exist.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
      return RootFailure("cannot delete " + path + ": " + strerror(errno));
    }
  }
  // Succeeds only on an empty folder, so a file not named above keeps the folder in place. Without
  // qm.db it is no longer listed.
  rmdir(dir.c_str());
  std::optional<std::string> def;
  std::ifstream in(DefaultFilePath());
  std::string current;
  if (in && std::getline(in, current) && current == name) unlink(DefaultFilePath().c_str());
  return Status::OK();
}

Status ListQueueManagers(std::vector<std::string>* names) {
  names->clear();
  MoveCollidingFolder();
  DIR* dir = opendir(DataRoot().c_str());
  // A data root that cannot be opened yields an empty list and OK.
  if (!dir) return Status::OK();
  while (struct dirent* entry = readdir(dir)) {
    std::string folder = entry->d_name;
    if (folder == "." || folder == "..") continue;
    std::string name;
    // Other entries of the data root are dropped here: the name must decode and its database must
    // exist.
    if (DecodeFolderName(folder, &name) && QueueManagerExists(name)) names->push_back(name);
  }
  closedir(dir);
  std::sort(names->begin(), names->end());
  return Status::OK();
}

Status GetDefaultQueueManager(std::optional<std::string>* name) {
  name->reset();
  MoveCollidingFolder();
  std::ifstream in(DefaultFilePath());
  std::string line;
  // A missing or empty default file means that no default is set, which is not an error.
  if (!in || !std::getline(in, line)) return Status::OK();
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  // A default that names a deleted queue manager, or an invalid or blank name, leaves the result
  // empty.
  if (QueueManagerExists(line)) *name = line;
  return Status::OK();
}

Status SetDefaultQueueManager(const std::string& name) {
  if (!IsValidQueueManagerName(name)) return BadName(name);
  if (!QueueManagerExists(name)) {
    return Status::Error(MQRC_Q_MGR_NAME_ERROR, "queue manager " + name + " does not exist");
  }
  return WriteFileAtomically(DefaultFilePath(), name + "\n");
}

Status DefaultOrImplicitQueueManager(std::string* name) {
  std::optional<std::string> def;
  Status s = GetDefaultQueueManager(&def);
  if (!s.ok()) return s;
  if (def) {
    *name = *def;
    return Status::OK();
  }
  CreateOptions options;
  options.make_default = true;
  s = CreateQueueManager(kImplicitQueueManagerName, options);
  // KORVANE.QM can exist without being the default, or another process may have just created it.
  // It then only has to be made the default.
  if (s.reason() == MQRC_OBJECT_ALREADY_EXISTS) s = SetDefaultQueueManager(kImplicitQueueManagerName);
  if (!s.ok()) return s;
  *name = kImplicitQueueManagerName;
  return Status::OK();
}

}  // namespace kqm
