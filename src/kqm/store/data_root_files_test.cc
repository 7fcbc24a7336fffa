// The files kqm makes under the data root: their modes whatever the umask, a shared group data
// root, and queue-manager names that would collide with the data root's own files.
#include <cmqc.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <optional>

#include "kqm/store/data_root.h"
#include "kqm/store/queue_managers.h"
#include "kqm/store/store.h"
#include "kqm/testing/temp_data_root.h"

namespace kqm {
namespace {

// Keeps the setuid, setgid and sticky bits along with rwx, so 02770 and 0770 compare as different.
// When stat fails it returns all ones, which no masked mode can equal, so a missing file fails the
// check.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return static_cast<mode_t>(-1);
  return st.st_mode & 07777;
}

// Sets the umask for the life of the object.
class Umask {
 public:
  // umask() returns the mask it replaces, and the destructor puts that back. The mask belongs to
  // the whole process, not to the thread.
  explicit Umask(mode_t mask) : old_(umask(mask)) {}
  ~Umask() { umask(old_); }

 private:
  mode_t old_;
};

// Connects to `name` and puts one message, and checks the mode of the -wal and -shm files while
// they exist (the last connection to close removes them).
void PutOneAndCheckWal(const std::string& name, mode_t mode) {
  MQHCONN hconn = MQHC_UNUSABLE_HCONN;
  MQLONG cc, rc;
  MQCHAR48 qm = {};
  memcpy(qm, name.data(), name.size());
  MQCONN(qm, &hconn, &cc, &rc);
  // A failed ASSERT leaves this helper only; the caller goes on with its own checks.
  ASSERT_EQ(cc, MQCC_OK) << rc;
  MQOD od = {MQOD_DEFAULT};
  memcpy(od.ObjectName, "KORVANE.IN", 10);
  MQMD md = {MQMD_DEFAULT};
  MQPMO pmo = {MQPMO_DEFAULT};
  char data[] = "x";
  MQPUT1(hconn, &od, &md, &pmo, 1, data, &cc, &rc);
  EXPECT_EQ(cc, MQCC_OK) << rc;
  EXPECT_EQ(ModeOf(QueueManagerDbPath(name) + "-wal"), mode);
  EXPECT_EQ(ModeOf(QueueManagerDbPath(name) + "-shm"), mode);
  MQDISC(&hconn, &cc, &rc);
}

TEST(DataRootFilesTest, PrivateWhateverTheUmask) {
  for (mode_t mask : {0000, 0022, 0002}) {
    TempDataRoot parent;
    // Three levels are missing here, so the recursion in MakeDirectories has to set the mode of
    // the parents too, not just of the last folder.
    std::string root = parent.path() + "/made/by/kqm";
    setenv("KQM_DATA", root.c_str(), 1);
    // Declared after `parent`, so the temporary folder is made under the old mask and the old mask
    // is back before `parent` is destroyed.
    Umask with(mask);
    CreateOptions options;
    options.make_default = true;
    ASSERT_TRUE(CreateQueueManager("QM1", options).ok());
    SCOPED_TRACE(mask);
    PutOneAndCheckWal("QM1", 0600);
    EXPECT_EQ(ModeOf(root), 0700u);
    EXPECT_EQ(ModeOf(parent.path() + "/made"), 0700u);
    EXPECT_EQ(ModeOf(QueueManagerDir("QM1")), 0700u);
    EXPECT_EQ(ModeOf(QueueManagerDbPath("QM1")), 0600u);
    EXPECT_EQ(ModeOf(DataRootFile("default")), 0600u);
    // The environment outlives this scope, so the data root is pointed back at the temporary
    // folder itself.
    setenv("KQM_DATA", parent.path().c_str(), 1);
  }
}

TEST(DataRootFilesTest, ExistingRootKeepsItsMode) {
  TempDataRoot root;
  // 0755 has neither setgid nor group write, so ModesUnderDataRoot keeps 0700 and 0600.
  ASSERT_EQ(chmod(root.path().c_str(), 0755), 0);
  ASSERT_TRUE(CreateQueueManager("QM1", CreateOptions()).ok());
  EXPECT_EQ(ModeOf(root.path()), 0755u);
  EXPECT_EQ(ModeOf(QueueManagerDir("QM1")), 0700u);
  EXPECT_EQ(ModeOf(QueueManagerDbPath("QM1")), 0600u);
}

TEST(DataRootFilesTest, SharedGroupRootGivesTheGroupAccess) {
  TempDataRoot root;
  ASSERT_EQ(chmod(root.path().c_str(), 02770), 0);
  // This mask would cut 02770 to 02700 and 0660 to 0600, so the group bits survive only if the
  // modes are set apart from the umask.
  Umask with(0077);
  ASSERT_TRUE(CreateQueueManager("QM1", CreateOptions()).ok());
  PutOneAndCheckWal("QM1", 0660);
  EXPECT_EQ(ModeOf(root.path()), 02770u);
  EXPECT_EQ(ModeOf(QueueManagerDir("QM1")), 02770u);
  EXPECT_EQ(ModeOf(QueueManagerDbPath("QM1")), 0660u);
}

TEST(DataRootFilesTest, QueueManagerNamedDefaultCanBeTheDefault) {
  TempDataRoot root;
  CreateOptions options;
  options.make_default = true;
  Status s = CreateQueueManager("default", options);
  ASSERT_TRUE(s.ok()) << s.ToString();
  // The first byte, "d", is 0x64 and becomes %64, which leaves <root>/default free for the file
  // that names the default queue manager.
  EXPECT_EQ(QueueManagerDir("default"), root.path() + "/%64efault");
  std::optional<std::string> def;
  ASSERT_TRUE(GetDefaultQueueManager(&def).ok());
  EXPECT_EQ(def, "default");
  // "-" is not a valid name character, which keeps such names for the data root's own files.
  ASSERT_TRUE(CreateQueueManager("default-new.1", CreateOptions()).reason() == MQRC_Q_MGR_NAME_ERROR);
  ASSERT_TRUE(CreateQueueManager("QM2", CreateOptions()).ok());
  ASSERT_TRUE(SetDefaultQueueManager("QM2").ok());
  std::vector<std::string> names;
  ASSERT_TRUE(ListQueueManagers(&names).ok());
  // The list holds decoded names in byte order: "Q" (0x51) comes before "d" (0x64), whereas the
  // folder name "%64efault" would sort first.
  EXPECT_EQ(names, (std::vector<std::string>{"QM2", "default"}));

  MQHCONN hconn = MQHC_UNUSABLE_HCONN;
  MQLONG cc, rc;
  // A blank name asks for the default queue manager, by now QM2.
  MQCHAR48 blank = {};
  MQCONN(blank, &hconn, &cc, &rc);
  EXPECT_EQ(cc, MQCC_OK) << rc;
  MQDISC(&hconn, &cc, &rc);
}

TEST(DataRootFilesTest, OldFolderOfDefaultIsMoved) {
  TempDataRoot root;
  ASSERT_TRUE(CreateQueueManager("default", CreateOptions()).ok());
  // The folder as it was named before: "default", where the default file belongs.
  ASSERT_EQ(rename(QueueManagerDir("default").c_str(), (root.path() + "/default").c_str()), 0);
  // The queue manager must be found although its folder has the old name.
  EXPECT_TRUE(QueueManagerExists("default"));
  ASSERT_TRUE(SetDefaultQueueManager("default").ok());
  // A line can be read only if this path is now a file and no longer the folder.
  std::ifstream in(DataRootFile("default"));
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "default");
  std::unique_ptr<Store> store;
  EXPECT_TRUE(Store::Open("default", &store).ok());
}

}  // namespace
}  // namespace kqm
