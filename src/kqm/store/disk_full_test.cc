// A full disk, on a real small file system: puts stop with 2056 while space is left for the rest,
// so MQGET and MQBACK keep working and space can be freed by getting messages; when another
// program takes the last byte, MQCONN still works (with work of a dead process to back out) and
// an MQOPEN (whose first one writes the
// connection's row) or a get either works or fails with 2056; no
// message is lost or damaged; puts work again once space returns. The file system is a tmpfs of a few MB,
// mounted in a mount namespace of a child process (skipped where none can be made).
#include <cmqc.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "kqm/store/data_root.h"
#include "kqm/store/database.h"
#include "kqm/store/error_log.h"
#include "kqm/store/message_context.h"
#include "kqm/store/queue_managers.h"
#include "kqm/store/wal_checkpointer.h"

namespace kqm {
namespace {

constexpr int kSkipped = 77;
constexpr size_t kMessageBytes = 3000;

// Makes `dir` a tmpfs of `size` visible to this process only. False when no mount namespace can
// be made (no privilege and no user namespaces).
bool MountSmallFileSystem(const std::string& dir, const char* size) {
  uid_t uid = getuid();
  gid_t gid = getgid();
  if (unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    auto write = [](const char* path, const std::string& text) {
      std::ofstream out(path);
      out << text;
      return static_cast<bool>(out.flush());
    };
    write("/proc/self/setgroups", "deny");
    if (!write("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
        !write("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n")) {
      return false;
    }
  }
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  std::string options = std::string("size=") + size + ",mode=0700";
  return mount("kqm-full", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// Fills the rest of the file system of `dir` with a file; returns its path.
std::string FillUp(const std::string& dir) {
  std::string path = dir + "/filler";
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::string block(4096, 'f');
  while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
  }
  for (size_t n = 512; fd >= 0 && n > 0; n /= 2) {
    while (write(fd, block.data(), n) > 0) {
    }
  }
  if (fd >= 0) close(fd);
  return path;
}

std::string Body(int i) {
  std::string text = "message " + std::to_string(i) + " ";
  text.resize(kMessageBytes, static_cast<char>('a' + i % 26));
  return text;
}

// The MQI calls of the scenario; every unexpected result is written to `failures`.
struct Session {
  std::ostringstream* failures;
  MQHCONN hconn = MQHC_UNUSABLE_HCONN;
  MQHOBJ out = MQHO_UNUSABLE_HOBJ, in = MQHO_UNUSABLE_HOBJ;

  bool Check(const char* what, MQLONG cc, MQLONG rc) {
    if (cc == MQCC_OK) return true;
    *failures << what << ": cc " << cc << " rc " << rc << " (" << LastCallCause() << ")\n";
    return false;
  }
  bool Connect() {
    MQCHAR48 name = {};
    memcpy(name, "QMF", 3);
    MQLONG cc, rc;
    MQCONN(name, &hconn, &cc, &rc);
    if (!Check("MQCONN", cc, rc)) return false;
    return OpenQueues() == MQRC_NONE;
  }
  // The reason of the first MQOPEN that fails (2056 expected only on a full disk: the first open
  // of a connection writes its row).
  MQLONG OpenQueues(bool full_disk = false) {
    MQOD od = {MQOD_DEFAULT};
    SetField(od.ObjectName, "KORVANE.IN");
    MQLONG cc, rc;
    for (auto [options, handle] : {std::pair{MQOO_OUTPUT, &out}, {MQOO_INPUT_SHARED, &in}}) {
      MQOPEN(hconn, &od, options, handle, &cc, &rc);
      if (full_disk && rc == MQRC_Q_SPACE_NOT_AVAILABLE) return rc;
      if (!Check("MQOPEN", cc, rc)) return rc;
    }
    return MQRC_NONE;
  }
  void Disconnect() {
    MQLONG cc, rc;
    MQDISC(&hconn, &cc, &rc);
    Check("MQDISC", cc, rc);
  }
  // MQPUT of Body(i), persistent; the reason code.
  MQLONG Put(int i) {
    MQMD md = {MQMD_DEFAULT};
    md.Persistence = MQPER_PERSISTENT;
    MQPMO pmo = {MQPMO_DEFAULT};
    pmo.Options = MQPMO_NO_SYNCPOINT;
    std::string data = Body(i);
    MQLONG cc, rc;
    MQPUT(hconn, out, &md, &pmo, static_cast<MQLONG>(data.size()), data.data(), &cc, &rc);
    return rc;
  }
  // MQGET of the next message, which must be Body(i).
  bool Get(int i, MQLONG options = MQGMO_NO_SYNCPOINT) {
    MQMD md = {MQMD_DEFAULT};
    MQGMO gmo = {MQGMO_DEFAULT};
    gmo.Options = options;
    std::string buffer(kMessageBytes * 2, '\0');
    MQLONG length = 0, cc, rc;
    MQGET(hconn, in, &md, &gmo, static_cast<MQLONG>(buffer.size()), buffer.data(), &length, &cc,
          &rc);
    if (!Check(("MQGET of message " + std::to_string(i)).c_str(), cc, rc)) return false;
    if (buffer.substr(0, static_cast<size_t>(length)) != Body(i)) {
      *failures << "message " << i << " came back changed or out of order\n";
      return false;
    }
    return true;
  }
  bool Backout() {
    MQLONG cc, rc;
    MQBACK(hconn, &cc, &rc);
    return Check("MQBACK", cc, rc);
  }
};

// Runs in the child, on the small file system at `dir`; what went wrong, empty when nothing.
std::string DiskFullScenario(const std::string& dir) {
  std::ostringstream failures;
  setenv("KQM_DATA", (dir + "/root").c_str(), 1);
  WalCheckpointSettings settings;
  settings.threshold_frames = 25;
  settings.bound_factor = 4;  // a WAL bound of 100 frames: a reserve of about 5.8 MB
  settings.interval = std::chrono::milliseconds(20);
  SetWalCheckpointSettings(settings);
  Status s = CreateQueueManager("QMF", CreateOptions());
  if (!s.ok()) return "create: " + s.ToString();
  Session session{&failures};
  if (!session.Connect()) return failures.str();
  // A message that asks for a confirmation of delivery, on a queue of its own.
  MQHOBJ reports = MQHO_UNUSABLE_HOBJ;
  {
    MQOD od = {MQOD_DEFAULT};
    SetField(od.ObjectName, "KORVANE.OUT");
    MQLONG cc, rc;
    MQOPEN(session.hconn, &od, MQOO_OUTPUT | MQOO_INPUT_SHARED, &reports, &cc, &rc);
    if (!session.Check("MQOPEN KORVANE.OUT", cc, rc)) return failures.str();
    MQMD md = {MQMD_DEFAULT};
    md.Report = MQRO_COD;
    SetField(md.ReplyToQ, "KORVANE.OUT");
    MQPMO pmo = {MQPMO_DEFAULT};
    pmo.Options = MQPMO_NO_SYNCPOINT;
    char data[] = "deliver and confirm";
    MQPUT(session.hconn, reports, &md, &pmo, sizeof data, data, &cc, &rc);
    if (!session.Check("MQPUT with MQRO_COD", cc, rc)) return failures.str();
  }

  // Puts until the reserve is reached: the refusal is 2056 with its cause in the error log.
  int put = 0;
  MQLONG rc = MQRC_NONE;
  while (put < 100000 && (rc = session.Put(put)) == MQRC_NONE) put++;
  if (rc != MQRC_Q_SPACE_NOT_AVAILABLE) failures << "the put that found the disk full: rc " << rc << "\n";
  if (put < 200) failures << "only " << put << " puts before the disk was full\n";
  if (LastCallCause().find("file system full") == std::string::npos) {
    failures << "cause of the refused put: '" << LastCallCause() << "'\n";
  }

  // With the reserve left, the get of the message that asks for a COD works: the report, which the
  // full disk refuses as it refuses every put, is discarded (with its cause in the error log).
  {
    MQMD md = {MQMD_DEFAULT};
    MQGMO gmo = {MQGMO_DEFAULT};
    gmo.Options = MQGMO_NO_SYNCPOINT;
    char buffer[64];
    MQLONG length = 0, cc, rc;
    MQGET(session.hconn, reports, &md, &gmo, sizeof buffer, buffer, &length, &cc, &rc);
    session.Check("MQGET of the message that asks for a COD, below the reserve", cc, rc);
    MQGET(session.hconn, reports, &md, &gmo, sizeof buffer, buffer, &length, &cc, &rc);
    if (rc != MQRC_NO_MSG_AVAILABLE) failures << "after the COD message: rc " << rc << "\n";
    MQCLOSE(session.hconn, &reports, MQCO_NONE, &cc, &rc);
    std::ifstream log(dir + "/root/QMF/errors.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    if (text.find("message for KORVANE.OUT discarded") == std::string::npos) {
      failures << "no cause of the discarded report in the error log:\n" << text;
    }
  }

  // With the reserve left, a unit of work of gets backs out (the messages come back in their
  // order), and half the messages are got.
  int got = 0;
  for (int i = 0; i < 20; i++) session.Get(i, MQGMO_SYNCPOINT);
  session.Backout();
  while (got < put / 2 && session.Get(got)) got++;
  if (got < put / 2) failures << "got only " << got << " of " << put << " with the reserve\n";

  // A process dies with a message got in its unit of work; then another program takes every
  // byte left: MQCONN still works (its backout of the dead process's work may have to wait for
  // space); a get either works or fails with 2056 and changes nothing.
  session.Disconnect();
  pid_t dying = fork();
  if (dying == 0) {
    Session own{&failures};
    if (!own.Connect() || !own.Get(got, MQGMO_SYNCPOINT)) _exit(1);
    _exit(0);  // no MQBACK, no MQDISC
  }
  int status = 0;
  if (waitpid(dying, &status, 0) != dying || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    failures << "the process that dies with a unit of work: status " << status << "\n";
  }
  std::string filler = FillUp(dir);
  MQCHAR48 name = {};
  memcpy(name, "QMF", 3);
  MQLONG cc;
  MQCONN(name, &session.hconn, &cc, &rc);
  if (!session.Check("MQCONN on the full disk", cc, rc)) return failures.str();
  bool opened = session.OpenQueues(true) == MQRC_NONE;
  for (int tries = 0; opened && got < put && tries < 100; tries++) {
    MQMD md = {MQMD_DEFAULT};
    MQGMO gmo = {MQGMO_DEFAULT};
    gmo.Options = MQGMO_NO_SYNCPOINT;
    std::string buffer(kMessageBytes, '\0');
    MQLONG length = 0, cc, rc;
    MQGET(session.hconn, session.in, &md, &gmo, static_cast<MQLONG>(buffer.size()), buffer.data(),
          &length, &cc, &rc);
    if (rc == MQRC_Q_SPACE_NOT_AVAILABLE) break;
    if (rc != MQRC_NONE || buffer.substr(0, static_cast<size_t>(length)) != Body(got)) {
      failures << "get on the full disk: rc " << rc << " for message " << got << "\n";
      break;
    }
    got++;
  }

  // Space returns: every message is there in its order, and puts work again.
  unlink(filler.c_str());
  if (!opened && session.OpenQueues() != MQRC_NONE) return failures.str();
  while (got < put && session.Get(got)) got++;
  if (got != put) failures << "got " << got << " of " << put << " messages\n";
  if ((rc = session.Put(put)) != MQRC_NONE) failures << "put once space returned: rc " << rc << "\n";
  if (session.Get(put)) got++;
  session.Disconnect();

  std::unique_ptr<Database> db;
  if (!(s = Database::Open(QueueManagerDbPath("QMF"), false, &db)).ok()) {
    failures << "open for the check: " << s.ToString() << "\n";
  } else {
    Statement* st = db->Prepare("PRAGMA integrity_check", &s);
    if (!st || st->Step() != SQLITE_ROW || st->Text(0) != "ok") failures << "integrity check failed\n";
  }
  return failures.str();
}

TEST(DiskFullTest, PutsStopEarlyAndConnGetBackKeepWorkingWithoutLosingMessages) {
  char tmpl[] = "/tmp/kqm-full-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string dir = tmpl;
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    close(pipe_fds[0]);
    alarm(120);
    if (!MountSmallFileSystem(dir, "12m")) _exit(kSkipped);
    std::string report = DiskFullScenario(dir);
    if (write(pipe_fds[1], report.data(), report.size()) < 0) _exit(2);
    umount2(dir.c_str(), MNT_DETACH);
    _exit(report.empty() ? 0 : 1);
  }
  close(pipe_fds[1]);
  std::string report;
  char buf[4096];
  for (ssize_t n; (n = read(pipe_fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
  close(pipe_fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  rmdir(dir.c_str());
  if (WIFEXITED(status) && WEXITSTATUS(status) == kSkipped) {
    GTEST_SKIP() << "no mount namespace for a small file system here";
  }
  EXPECT_EQ(report, "");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
}

}  // namespace
}  // namespace kqm
