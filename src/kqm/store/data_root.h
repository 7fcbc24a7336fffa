// Where queue managers live on disk, and the naming rules for queue managers and objects.
//
// The data root is $KQM_DATA when set (and not empty), else $XDG_DATA_HOME/korvane/qm, else
// ~/.local/share/korvane/qm. Each queue manager is a folder <root>/<name>/ holding its database
// (docs/design/kqm-store.md); the file <root>/default names the default queue manager. The folder of a
// name never collides with the data root's own files (DataRootFile). Thread-safe.
//
// Permissions: what kqm creates is private to its owner (folders 0700, files 0600) whatever the
// umask, except under a data root that an administrator made a shared group folder (setgid and
// group rwx): there folders get 2770 and files 0660. The mode of an existing data root is never
// changed.
#ifndef KQM_STORE_DATA_ROOT_H_
#define KQM_STORE_DATA_ROOT_H_

#include <sys/types.h>

#include <string>
#include <string_view>

namespace kqm {

/// The data root, resolved from the environment on every call (tests change $KQM_DATA).
std::string DataRoot();
/// <root>/<file>, for the data root's own files: "default" (the default queue manager's name) and
/// names holding a "-" (which no queue-manager folder holds).
std::string DataRootFile(std::string_view file);
/// <root>/<name>; `name` must be valid. Bytes outside A-Z a-z 0-9 . _ are written as %XX, and so
/// is the first byte of a name that would be one of the data root's own files ("default").
std::string QueueManagerDir(const std::string& name);
/// <root>/<name>/qm.db; `name` must be valid.
std::string QueueManagerDbPath(const std::string& name);

/// 1 to 48 characters of A-Z a-z 0-9 . _ / % (the rule for queue-manager and object names).
bool IsValidQueueManagerName(std::string_view name);
/// Queue and other object names: same character rule, 1 to 48 characters, case-sensitive.
bool IsValidObjectName(std::string_view name);

/// The modes of the folders and files kqm creates under the data root (see above).
struct CreateModes {
  mode_t folder = 0700;
  mode_t file = 0600;
};
CreateModes ModesUnderDataRoot();

/// Creates `path` and its missing parents, each with mode `mode` exactly (the umask does not
/// apply); existing folders are left as they are. Returns false with `*err` on failure.
bool MakeDirectories(const std::string& path, mode_t mode, std::string* err);
/// Creates the data root (0700) when it is missing and the queue-manager folder `dir` under it.
bool MakeQueueManagerDir(const std::string& dir, std::string* err);

/// Opens `path` with `flags` (O_CLOEXEC is added); a file it creates gets `mode` exactly.
/// Returns the descriptor, or -1 with errno set.
int OpenWithMode(const std::string& path, int flags, mode_t mode);

}  // namespace kqm

#endif  // KQM_STORE_DATA_ROOT_H_
