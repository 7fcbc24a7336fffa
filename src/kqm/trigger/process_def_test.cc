// Tests of process definitions in the store and of the upgrade of a store without triggering.
#include "kqm/trigger/process_def.h"

#include <gtest/gtest.h>

#include <memory>

#include "kqm/store/data_root.h"
#include "kqm/store/queue_managers.h"
#include "kqm/store/store.h"
#include "kqm/testing/format4_store.h"
#include "kqm/testing/temp_data_root.h"

namespace kqm {
namespace {

// Runs process definitions against a real store. The fixture creates queue manager QM1, and each
// test then opens the store itself. One test follows a definition through define, refusal,
// replacement, read and delete, checking the reason code of each refusal. The other strips the
// triggering columns and the processes table from the database before the first open, so that
// Store::Open has to bring them back.
class ProcessDefTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CreateQueueManager("QM1", CreateOptions()).ok()); }
  // Constructed with the fixture, so it exists before SetUp creates QM1, and destroyed only after
  // the stores local to a test body.
  TempDataRoot root_;
};

TEST_F(ProcessDefTest, DefineReadAndRefuse) {
  std::unique_ptr<Store> store;
  ASSERT_TRUE(Store::Open("QM1", &store).ok());
  ProcessDef def;
  def.name = "APP.P";
  def.applicid = "/opt/app";
  ASSERT_TRUE(DefineProcess(store.get(), def, false).ok());
  EXPECT_EQ(DefineProcess(store.get(), def, false).reason(), MQRC_OBJECT_ALREADY_EXISTS);
  EXPECT_TRUE(DefineProcess(store.get(), def, true).ok());
  ProcessDef read;
  ASSERT_TRUE(GetProcess(store.get(), "APP.P", &read).ok());
  EXPECT_EQ(read.applicid, "/opt/app");
  EXPECT_EQ(read.appltype, MQAT_UNIX);
  struct Bad {
    const char* what;
    void (*change)(ProcessDef*);
  } bad[] = {
      {"name", [](ProcessDef* d) { d->name = "bad name"; }},
      {"APPLICID", [](ProcessDef* d) { d->applicid.assign(257, 'a'); }},
      {"ENVRDATA", [](ProcessDef* d) { d->envrdata.assign(129, 'e'); }},
      {"USERDATA", [](ProcessDef* d) { d->userdata.assign(129, 'u'); }},
      {"DESCR", [](ProcessDef* d) { d->descr.assign(65, 'd'); }},
      {"APPLTYPE", [](ProcessDef* d) { d->appltype = -2; }},
  };
  for (const Bad& b : bad) {
    // Each case spoils one attribute of a valid definition, for example APPLICID with 257
    // characters against a limit of 256. Passing `replace` as true rules out a refusal because
    // APP.P exists.
    ProcessDef wrong = def;
    b.change(&wrong);
    EXPECT_EQ(DefineProcess(store.get(), wrong, true).reason(), MQRC_OPTIONS_ERROR) << b.what;
  }
  EXPECT_EQ(AlterProcess(store.get(), ProcessDef{"NONE", "", MQAT_UNIX, "", "", ""}).reason(),
            MQRC_UNKNOWN_OBJECT_NAME);
  EXPECT_TRUE(DeleteProcess(store.get(), "APP.P").ok());
  EXPECT_EQ(DeleteProcess(store.get(), "APP.P").reason(), MQRC_UNKNOWN_OBJECT_NAME);
}

TEST_F(ProcessDefTest, FormatTwoDatabaseGainsTriggeringWhenOpened) {
  // Make the database what a queue manager of format 2 was: no trigger columns, no
  // process table.
  const char* downgrade =
      "ALTER TABLE queues DROP COLUMN trigctl; ALTER TABLE queues DROP COLUMN trigtype;"
      "ALTER TABLE queues DROP COLUMN trigdpth; ALTER TABLE queues DROP COLUMN trigmpri;"
      "ALTER TABLE queues DROP COLUMN trigdata; ALTER TABLE queues DROP COLUMN initq;"
      "ALTER TABLE queues DROP COLUMN process; ALTER TABLE queues DROP COLUMN propctl;"
      "DROP TABLE processes;"
      "UPDATE meta SET value = '2' WHERE key = 'format';";
  // The rewrite has to come before Store::Open, because opening is what upgrades the database.
  ASSERT_EQ(RewriteAsFormat4(QueueManagerDbPath("QM1"), downgrade), "");

  std::unique_ptr<Store> store;
  Status s = Store::Open("QM1", &store);
  ASSERT_TRUE(s.ok()) << s.ToString();
  QueueDef in;
  ASSERT_TRUE(store->GetQueue("KORVANE.IN", &in).ok());
  // The trigger columns were dropped with their contents, so these values can only be defaults
  // supplied by the upgrade.
  EXPECT_FALSE(in.trigger);
  EXPECT_EQ(in.trigtype, MQTT_FIRST);
  EXPECT_EQ(in.trigdpth, 1);
  ProcessDef def;
  def.name = "APP.P";
  EXPECT_TRUE(DefineProcess(store.get(), def, false).ok());
  // Closes the first store, so that the second open meets a database already upgraded and must not
  // upgrade it again.
  store.reset();
  ASSERT_TRUE(Store::Open("QM1", &store).ok()) << "the upgraded database opens as it is";
}

}  // namespace
}  // namespace kqm
