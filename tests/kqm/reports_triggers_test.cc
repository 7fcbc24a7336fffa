// Reports and trigger messages across processes: a report caused by one process's get reaches the
// process that put the message, waiting on its reply queue; a put in one process triggers while a
// monitor in another process holds the initiation queue open.
#include <gtest/gtest.h>

#include "kqm/store/queue_managers.h"
#include "kqm/store/store.h"
#include "kqm/testing/temp_data_root.h"
#include "kqm/trigger/process_def.h"
#include "process_helpers.h"

namespace kqm {
namespace {

// Follows messages that the queue manager itself generates, from the process that causes them to
// the one that receives them. The fixture opens the store directly beside the parent's MQI
// connection: the store defines queues and processes, while messages move through the MQI. In both
// tests the parent waits on a queue while a forked child, on its own connection, gets or puts the
// message that brings the report or trigger message about.
class ReportsTriggersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateQueueManager("QMP", CreateOptions()).ok());
    ASSERT_TRUE(Store::Open("QMP", &store_).ok());
    ASSERT_TRUE(parent_.Connect("QMP"));
  }
  void TearDown() override { parent_.Disconnect(); }
  TempDataRoot root_;
  std::unique_ptr<Store> store_;
  Client parent_;
};

TEST_F(ReportsTriggersTest, ConfirmOnDeliveryReachesThePutterInAnotherProcess) {
  ASSERT_TRUE(store_->DefineQueue(QueueDef::Defaults("APP.REPLY", QueueType::kLocal), false).ok());
  MQHOBJ reply = parent_.Open("APP.REPLY", MQOO_INPUT_SHARED);
  MQHOBJ out = parent_.Open("KORVANE.IN", MQOO_OUTPUT);
  MQMD md = {MQMD_DEFAULT};
  md.Report = MQRO_COA | MQRO_COD;
  SetField(md.ReplyToQ, "APP.REPLY");
  MQPMO pmo = {MQPMO_DEFAULT};
  char text[] = "confirm me";
  // Calls MQPUT directly because Client::Put has no way to set the report options or reply queue,
  // and because the MsgId returned in md is needed below. The length leaves out the terminating
  // NUL: 10 bytes.
  MQPUT(parent_.hconn, out, &md, &pmo, sizeof text - 1, text, &parent_.cc, &parent_.rc);
  ASSERT_EQ(parent_.cc, MQCC_OK);
  std::string data;
  MQMD report;
  ASSERT_TRUE(parent_.Get(reply, &data, MQGMO_WAIT, 5000, &report));
  EXPECT_EQ(report.Feedback, MQFB_COA);

  // Another process gets the message under syncpoint: its COD comes with its commit.
  pid_t child = Spawn([] {
    Client c;
    if (!c.Connect("QMP")) return 10;
    MQHOBJ in = c.Open("KORVANE.IN", MQOO_INPUT_SHARED);
    std::string got;
    if (!c.Get(in, &got, MQGMO_SYNCPOINT)) return 11;
    // Keeps the unit of work open long enough for the parent to look at the reply queue before the
    // commit.
    usleep(300 * 1000);
    if (!c.Commit()) return 12;
    c.Disconnect();
    return 0;
  });
  // The arrival report has already been taken, so an empty queue here means that the uncommitted
  // get has produced no delivery report.
  ASSERT_FALSE(parent_.Get(reply, &data, MQGMO_NO_WAIT, 0)) << "no COD before the getter commits";
  ASSERT_TRUE(parent_.Get(reply, &data, MQGMO_WAIT, 10000, &report));
  EXPECT_EQ(report.Feedback, MQFB_COD);
  // A report carries the original message's MsgId as its CorrelId by default, which ties it to
  // this put.
  EXPECT_EQ(memcmp(report.CorrelId, md.MsgId, sizeof md.MsgId), 0);
  EXPECT_EQ(Reap(child), 0);
}

TEST_F(ReportsTriggersTest, PutInOneProcessTriggersForAMonitorInAnother) {
  QueueDef initq = QueueDef::Defaults("APP.INITQ", QueueType::kLocal);
  ASSERT_TRUE(store_->DefineQueue(initq, false).ok());
  ProcessDef process;
  process.name = "APP.PROCESS";
  process.applicid = "/bin/true";
  ASSERT_TRUE(DefineProcess(store_.get(), process, false).ok());
  QueueDef app = QueueDef::Defaults("APP.Q", QueueType::kLocal);
  app.trigger = true;
  // FIRST triggers when the depth goes from 0 to 1. Nobody gets from APP.Q, so of the three puts
  // only the first does that.
  app.trigtype = MQTT_FIRST;
  app.initq = "APP.INITQ";
  app.process = "APP.PROCESS";
  ASSERT_TRUE(store_->DefineQueue(app, false).ok());

  // Must be open before the child puts: a trigger message is generated only while some program has
  // the initiation queue open for input.
  MQHOBJ monitor = parent_.Open("APP.INITQ", MQOO_INPUT_SHARED);
  pid_t child = Spawn([] {
    Client c;
    if (!c.Connect("QMP")) return 10;
    MQHOBJ out = c.Open("APP.Q", MQOO_OUTPUT);
    for (int i = 0; i < 3; i++) {
      if (!c.Put(out, "work")) return 11;
    }
    c.Disconnect();
    return 0;
  });
  std::string data;
  MQMD md;
  ASSERT_TRUE(parent_.Get(monitor, &data, MQGMO_WAIT, 10000, &md));
  // Once the child has ended, all three puts are done, so the last check below cannot run too
  // early.
  EXPECT_EQ(Reap(child), 0);
  // The size must match exactly before the bytes are copied into the structure.
  ASSERT_EQ(data.size(), sizeof(MQTM));
  MQTM tm;
  memcpy(&tm, data.data(), sizeof tm);
  EXPECT_EQ(FieldText(tm.QName), "APP.Q");
  EXPECT_FALSE(parent_.Get(monitor, &data, MQGMO_NO_WAIT, 0)) << "FIRST: one trigger message for three";
}

}  // namespace
}  // namespace kqm
