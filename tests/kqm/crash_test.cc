// Crash recovery: children moving messages from one queue to another in units of work are killed
// with SIGKILL at random moments, many times. Afterwards nothing committed is lost, nothing
// uncommitted is visible, and nothing is duplicated.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>

#include "kqm/store/queue_managers.h"
#include "kqm/store/store.h"
#include "kqm/testing/temp_data_root.h"
#include "process_helpers.h"

namespace kqm {
namespace {

constexpr int kMessages = 300;
constexpr int kRounds = 15;

// The child: moves messages from KORVANE.IN to KORVANE.OUT, one unit of work each, and reports
// each committed move on `fd` until it is killed or the input is empty.
int Mover(int fd) {
  Client c;
  if (!c.Connect("QMC")) return 10;
  MQHOBJ in = c.Open("KORVANE.IN", MQOO_INPUT_SHARED);
  MQHOBJ out = c.Open("KORVANE.OUT", MQOO_OUTPUT);
  // A temporary dynamic queue that must vanish with the process.
  MQOD od = {MQOD_DEFAULT};
  SetField(od.ObjectName, "SYSTEM.DEFAULT.MODEL.QUEUE");
  SetField(od.DynamicQName, "CRASH.*");
  MQHOBJ temp;
  MQOPEN(c.hconn, &od, MQOO_OUTPUT, &temp, &c.cc, &c.rc);
  if (c.cc != MQCC_OK || !c.Put(temp, "lost with the process")) return 13;
  std::string data;
  MQMD md;
  while (c.Get(in, &data, MQGMO_SYNCPOINT, 0, &md)) {
    if (!c.Put(out, data, MQPMO_SYNCPOINT, md.Persistence)) return 11;
    if (!c.Commit()) return 12;
    std::string line = data + "\n";
    if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 14;
  }
  return c.rc == MQRC_NO_MSG_AVAILABLE ? 0 : 15;
}

std::string ReadAll(int fd) {
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  return text;
}

TEST(CrashTest, KilledUnitsOfWorkLoseAndDuplicateNothing) {
  TempDataRoot root;
  ASSERT_TRUE(CreateQueueManager("QMC", CreateOptions()).ok());
  {
    Client setup;
    ASSERT_TRUE(setup.Connect("QMC"));
    MQHOBJ out = setup.Open("KORVANE.IN", MQOO_OUTPUT);
    for (int i = 0; i < kMessages; i++) {
      ASSERT_TRUE(setup.Put(out, "m" + std::to_string(i), MQPMO_NO_SYNCPOINT,
                            i % 2 ? MQPER_PERSISTENT : MQPER_NOT_PERSISTENT));
    }
    setup.Disconnect();
  }
  std::mt19937 random(12345);
  std::set<std::string> reported;
  int killed = 0;
  for (int round = 0; round < kRounds; round++) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = Spawn([&] {
      close(fds[0]);
      return Mover(fds[1]);
    });
    close(fds[1]);
    usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(2000, 40000)(random)));
    kill(child, SIGKILL);
    int status = Reap(child);
    EXPECT_TRUE(status == 128 + SIGKILL || status == 0) << "child status " << status;
    if (status == 128 + SIGKILL) killed++;
    std::istringstream lines(ReadAll(fds[0]));
    close(fds[0]);
    std::string line;
    while (std::getline(lines, line)) EXPECT_TRUE(reported.insert(line).second) << line;
  }
  EXPECT_GT(killed, 0);
  printf("%d of %d movers killed, %zu moves reported\n", killed, kRounds, reported.size());

  // The next connection backs out what the dead processes left.
  std::unique_ptr<Store> store;
  ASSERT_TRUE(Store::Open("QMC", &store).ok());
  QueueStatus in_status, out_status;
  ASSERT_TRUE(store->GetQueueStatus("KORVANE.IN", &in_status).ok());
  ASSERT_TRUE(store->GetQueueStatus("KORVANE.OUT", &out_status).ok());
  EXPECT_EQ(in_status.uncommitted, 0);
  EXPECT_EQ(out_status.uncommitted, 0);
  EXPECT_EQ(in_status.ipprocs + in_status.opprocs + out_status.opprocs, 0);
  EXPECT_EQ(in_status.curdepth + out_status.curdepth, kMessages);
  std::vector<QueueDef> queues;
  ASSERT_TRUE(store->ListQueues(&queues).ok());
  for (const QueueDef& q : queues) EXPECT_NE(q.name.substr(0, 6), "CRASH.") << q.name;

  Client check;
  ASSERT_TRUE(check.Connect("QMC"));
  std::map<std::string, int> in_counts, out_counts;
  for (const char* queue : {"KORVANE.IN", "KORVANE.OUT"}) {
    MQHOBJ h = check.Open(queue, MQOO_INPUT_SHARED);
    std::string data;
    while (check.Get(h, &data)) (queue[8] == 'I' ? in_counts : out_counts)[data]++;
    EXPECT_EQ(check.rc, MQRC_NO_MSG_AVAILABLE);
  }
  for (int i = 0; i < kMessages; i++) {
    std::string m = "m" + std::to_string(i);
    EXPECT_EQ(in_counts[m] + out_counts[m], 1) << m << " must exist exactly once";
  }
  for (const std::string& m : reported) EXPECT_EQ(out_counts[m], 1) << m << " was committed";
  check.Disconnect();
}

}  // namespace
}  // namespace kqm
