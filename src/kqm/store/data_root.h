// Where queue managers live on disk, and the naming rules for queue managers and objects.
//
// The data root is $KQM_DATA when set (and not empty), else $XDG_DATA_HOME/korvane/qm, else
// ~/.local/share/korvane/qm. Each queue manager is a folder <root>/<name>/ holding its database
// (docs/kqm-store.md); the file <root>/default names the default queue manager. Thread-safe.
#ifndef KQM_STORE_DATA_ROOT_H_
#define KQM_STORE_DATA_ROOT_H_

#include <string>
#include <string_view>

namespace kqm {

/// The data root, resolved from the environment on every call (tests change $KQM_DATA).
std::string DataRoot();
/// <root>/<name>; `name` must be valid.
std::string QueueManagerDir(const std::string& name);
/// <root>/<name>/qm.db; `name` must be valid.
std::string QueueManagerDbPath(const std::string& name);

/// 1 to 48 characters of A-Z a-z 0-9 . _ / % (the rule for queue-manager and object names).
bool IsValidQueueManagerName(std::string_view name);
/// Queue and other object names: same character rule, 1 to 48 characters, case-sensitive.
bool IsValidObjectName(std::string_view name);

/// Creates `path` and its missing parents (mode 0755). Returns false with `*err` on failure.
bool MakeDirectories(const std::string& path, std::string* err);

}  // namespace kqm

#endif  // KQM_STORE_DATA_ROOT_H_
