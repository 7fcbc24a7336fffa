// The error logs: a damaged store's cause reaches the queue manager's log and the caller, the
// cause is forgotten by the next call, and the log stays bounded.
#include "kqm/store/error_log.h"

#include <cmqc.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "kqm/store/data_root.h"
#include "kqm/store/queue_managers.h"
#include "kqm/testing/temp_data_root.h"

namespace kqm {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

MQLONG Connect(const char* qmgr, MQHCONN* hconn) {
  MQCHAR48 name = {};
  memcpy(name, qmgr, strlen(qmgr));
  MQLONG cc, rc;
  MQCONN(name, hconn, &cc, &rc);
  return rc;
}

// Overwrites the first page of `qm`'s database with bytes that are no SQLite header (and removes
// the WAL kept beside it, which holds a copy of that page).
void Damage(const std::string& qm) {
  for (const char* suffix : {"-wal", "-shm"}) unlink((QueueManagerDbPath(qm) + suffix).c_str());
  int fd = open(QueueManagerDbPath(qm).c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  std::string junk(4096, 'J');
  ASSERT_EQ(pwrite(fd, junk.data(), junk.size(), 0), static_cast<ssize_t>(junk.size()));
  close(fd);
}

TEST(ErrorLogTest, DamagedStoreIsLoggedWithCallAndCause) {
  TempDataRoot root;
  ASSERT_TRUE(CreateQueueManager("QM1", CreateOptions()).ok());
  ASSERT_TRUE(CreateQueueManager("QM2", CreateOptions()).ok());
  Damage("QM1");
  MQHCONN hconn = MQHC_UNUSABLE_HCONN;
  EXPECT_NE(Connect("QM1", &hconn), MQRC_NONE);
  EXPECT_NE(LastCallCause().find("file is not a database"), std::string::npos) << LastCallCause();

  std::string log = ReadAll(QueueManagerDir("QM1") + "/errors.log");
  EXPECT_NE(log.find(" pid " + std::to_string(getpid()) + " "), std::string::npos) << log;
  EXPECT_NE(log.find(" MQCONN reason "), std::string::npos) << log;
  EXPECT_NE(log.find("file is not a database"), std::string::npos) << log;
  struct stat st;
  ASSERT_EQ(stat((QueueManagerDir("QM1") + "/errors.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // The next call starts without a cause.
  ASSERT_EQ(Connect("QM2", &hconn), MQRC_NONE);
  EXPECT_EQ(LastCallCause(), "");
  MQLONG cc, rc;
  MQDISC(&hconn, &cc, &rc);
}

TEST(ErrorLogTest, FailureOfNoQueueManagerGoesToTheDataRootLog) {
  TempDataRoot root;
  RecordStoreError("", 2102, "cannot write x:\nno space");
  std::string log = ReadAll(DataRootErrorLogPath());
  EXPECT_NE(log.find(" - reason 2102: cannot write x: no space\n"), std::string::npos) << log;
  // A queue manager folder that is gone: the data root's log takes it.
  RecordStoreError(root.path() + "/GONE/qm.db", 2101, "malformed");
  EXPECT_NE(ReadAll(DataRootErrorLogPath()).find("reason 2101: malformed"), std::string::npos);
}

TEST(ErrorLogTest, LogIsRenamedPastItsLimit) {
  TempDataRoot root;
  ASSERT_TRUE(CreateQueueManager("QM1", CreateOptions()).ok());
  std::string db = QueueManagerDbPath("QM1");
  std::string text(1000, 'e');
  for (int i = 0; i < 2200; i++) RecordStoreError(db, 2102, text);
  struct stat st;
  ASSERT_EQ(stat((ErrorLogPath(db) + ".1").c_str(), &st), 0);
  EXPECT_LE(st.st_size, (1 << 20) + 2000);
  ASSERT_EQ(stat(ErrorLogPath(db).c_str(), &st), 0);
  EXPECT_LE(st.st_size, (1 << 20) + 2000);
  ASSERT_TRUE(DeleteQueueManager("QM1").ok());
  EXPECT_NE(stat(QueueManagerDir("QM1").c_str(), &st), 0) << "the folder is removed with its logs";
}

// Regression: an MQI call made from an atexit handler (after the main thread's thread_local
// objects were destroyed) used the freed cause of the last failure (found by fuzz_kqm_mqi under
// ASan). The call and a new failure must work then, and the cause keeps its length limit.
TEST(ErrorLogCause, UsableFromAnAtExitHandler) {
  TempDataRoot root;
  fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    RecordStoreError("", MQRC_UNEXPECTED_ERROR, std::string(2000, 'x'));
    if (LastCallCause().size() != 1024) _exit(3);
    atexit([] {
      CallScope scope("MQDISC");
      RecordStoreError("", MQRC_UNEXPECTED_ERROR, std::string(300, 'y'));
      if (LastCallCause() != std::string(300, 'y')) _exit(4);
    });
    exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace kqm
