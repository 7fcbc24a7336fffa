// Tests of the admin API on a temporary data root.
#include "kqm/admin/admin.h"

#include <gtest/gtest.h>

#include <cmqc.h>

#include "kqm/testing/temp_data_root.h"

namespace kqm::admin {
namespace {

// Creates QM.B before QM.A and expects the list the other way round, so it checks that the listing
// is sorted by name and not by age, and that the default flag stays with QM.A.
TEST(Admin, CreateListDelete) {
  TempDataRoot root;
  ASSERT_TRUE(CreateQueueManager("QM.B", 1208, false).ok());
  ASSERT_TRUE(CreateQueueManager("QM.A", 819, true).ok());
  // The name alone decides this clash: the CCSID and the default flag differ from the first call
  // for QM.A.
  EXPECT_EQ(CreateQueueManager("QM.A", 1208, false).reason(), MQRC_OBJECT_ALREADY_EXISTS);
  EXPECT_EQ(CreateQueueManager("BAD NAME", 1208, false).reason(), MQRC_Q_MGR_NAME_ERROR);
  std::vector<QueueManagerInfo> managers;
  ASSERT_TRUE(ListQueueManagers(&managers).ok());
  ASSERT_EQ(managers.size(), 2u);
  EXPECT_EQ(managers[0].name, "QM.A");
  EXPECT_TRUE(managers[0].is_default);
  EXPECT_EQ(managers[1].name, "QM.B");
  EXPECT_FALSE(managers[1].is_default);
  EXPECT_EQ(MqscLines("QM.A", "DISPLAY QMGR CCSID"),
            (std::vector<std::string>{"KQM8003I: Queue manager details.", "   QMNAME(QM.A)", "   CCSID(819)"}));

  ASSERT_TRUE(DeleteQueueManager("QM.A").ok());
  EXPECT_EQ(DeleteQueueManager("QM.A").reason(), MQRC_Q_MGR_NAME_ERROR);
  ASSERT_TRUE(ListQueueManagers(&managers).ok());
  ASSERT_EQ(managers.size(), 1u);
  EXPECT_EQ(managers[0].name, "QM.B");
}

TEST(Admin, RunMqscGoesOnAfterAFailedCommand) {
  TempDataRoot root;
  ASSERT_TRUE(CreateQueueManager("QM1", 1208, false).ok());
  const char* script =
      "* set-up of the test queues\n"
      "DEFINE QLOCAL(APP.IN) +\n"
      "       MAXDEPTH(20)\n"
      "\n"
      "DEFINE QLOCAL(APP.IN)\n"
      "DISPLAY QLOCAL(APP.IN) MAXDEPTH\n";
  std::vector<MqscResult> results;
  // The call as a whole succeeds although the second DEFINE fails; a command's failure shows in
  // its own responses.
  ASSERT_TRUE(RunMqsc("QM1", script, &results).ok());
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].line, 2);
  EXPECT_EQ(results[0].command, "DEFINE QLOCAL(APP.IN) MAXDEPTH(20)");
  EXPECT_TRUE(mqsc::AllOk(results[0].responses));
  EXPECT_EQ(results[1].line, 5);
  EXPECT_FALSE(mqsc::AllOk(results[1].responses));
  EXPECT_EQ(results[2].line, 6);
  // MAXDEPTH(20) shows that the failed second DEFINE left the queue as it was.
  EXPECT_EQ(MqscLines("QM1", "DISPLAY QLOCAL(APP.IN) MAXDEPTH\nDELETE QLOCAL(APP.IN)\nDELETE QLOCAL(APP.IN)"),
            (std::vector<std::string>{"KQM8010I: Queue details.", "   QUEUE(APP.IN)", "   TYPE(QLOCAL)",
                                      "   MAXDEPTH(20)", "KQM8008I: Queue deleted.",
                                      "KQM8100E: Queue 'APP.IN' not found."}));
}

TEST(Admin, UnknownQueueManager) {
  TempDataRoot root;
  std::vector<MqscResult> results;
  EXPECT_EQ(RunMqsc("NOPE", "PING QMGR", &results).reason(), MQRC_Q_MGR_NAME_ERROR);
  std::vector<std::string> lines = MqscLines("NOPE", "PING QMGR");
  ASSERT_EQ(lines.size(), 1u);
  // rfind from position 0 can match at the start alone, so this is a prefix test that leaves the
  // wording after the colon open.
  EXPECT_EQ(lines[0].rfind("MQRC_Q_MGR_NAME_ERROR (2058): ", 0), 0u) << lines[0];
}

}  // namespace
}  // namespace kqm::admin
