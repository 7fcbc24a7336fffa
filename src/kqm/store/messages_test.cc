// Message rows: the get order is the order of the keys, the id matches are served by indexes (or
// by the key an own MsgId carries) and CURDEPTH is kept by triggers, so a put, a get by MsgId or
// CorrelId, and every browse step cost the same on a deep queue as on a shallow one.
#include "kqm/store/messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "kqm/store/database.h"
#include "kqm/store/message_keys.h"
#include "kqm/store/queue_managers.h"
#include "kqm/store/queue_rows.h"
#include "kqm/store/store.h"
#include "kqm/testing/temp_data_root.h"

namespace kqm {
namespace {

class DeepQueueTest : public ::testing::Test {
 protected:
  static constexpr int kDepth = 3000;

  void SetUp() override {
    ASSERT_TRUE(CreateQueueManager("QMDEEP", CreateOptions()).ok());
    ASSERT_TRUE(Store::Open("QMDEEP", &store_).ok());
    db_ = store_->db();
    Status s;
    QueueRow row;
    ASSERT_TRUE(ReadQueueRow(db_, "KORVANE.IN", &row, &s));
    queue_ = row;
    Transaction txn(db_);
    ASSERT_TRUE(txn.Begin(true).ok());
    for (int i = 0; i < kDepth; i++) {
      MQMD md = {MQMD_DEFAULT};
      memcpy(md.MsgId, &i, sizeof i);
      memcpy(md.CorrelId, &i, sizeof i);
      md.MsgId[20] = md.CorrelId[20] = 1;
      ASSERT_TRUE(InsertMessage(db_, queue_, i % 10, false, md, "x", 0).ok());
    }
    ASSERT_TRUE(txn.Commit().ok());
  }

  // Virtual-machine steps of the last find statements since the previous call: a scan of the
  // queue would take thousands.
  int StepsOfFinds() {
    int steps = 0;
    for (sqlite3_stmt* st = sqlite3_next_stmt(db_->raw(), nullptr); st;
         st = sqlite3_next_stmt(db_->raw(), st)) {
      if (strstr(sqlite3_sql(st), "FROM messages WHERE seq BETWEEN ?1 AND ?8")) {
        steps += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 1);
      }
    }
    return steps;
  }

  TempDataRoot root_;
  std::unique_ptr<Store> store_;
  Database* db_ = nullptr;
  QueueRow queue_;
};

TEST_F(DeepQueueTest, MatchesByIdUseTheirIndexes) {
  StepsOfFinds();
  for (bool by_msgid : {true, false}) {
    MessageMatch m;
    int wanted = 1234;
    if (by_msgid) {
      m.msg_id = true;
      memcpy(m.msg_id_value, &wanted, sizeof wanted);
      m.msg_id_value[20] = 1;
    } else {
      m.correl_id = true;
      memcpy(m.correl_id_value, &wanted, sizeof wanted);
      m.correl_id_value[20] = 1;
    }
    StoredMessage msg;
    Status s;
    ASSERT_TRUE(FindMessage(db_, queue_, m, &msg, &s)) << s.ToString();
    int got;
    memcpy(&got, msg.md.MsgId, sizeof got);
    EXPECT_EQ(got, wanted);
    EXPECT_LT(StepsOfFinds(), 200) << (by_msgid ? "MsgId" : "CorrelId") << " match scanned the queue";
  }
}

TEST_F(DeepQueueTest, DepthIsKeptNotCounted) {
  int32_t depth = 0;
  ASSERT_TRUE(QueueDepth(db_, queue_.id, &depth).ok());
  EXPECT_EQ(depth, kDepth);
  int steps = 0;
  for (sqlite3_stmt* st = sqlite3_next_stmt(db_->raw(), nullptr); st;
       st = sqlite3_next_stmt(db_->raw(), st)) {
    if (strstr(sqlite3_sql(st), "depth")) steps += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 1);
  }
  EXPECT_LT(steps, 100) << "CURDEPTH must not count the queue (every put checks MAXDEPTH)";
  // Deletes of every kind keep it: one message, a whole unit of work's, a queue's.
  StoredMessage msg;
  Status s;
  ASSERT_TRUE(FindMessage(db_, queue_, MessageMatch(), &msg, &s));
  ASSERT_TRUE(DeleteMessage(db_, msg.seq).ok());
  ASSERT_TRUE(QueueDepth(db_, queue_.id, &depth).ok());
  EXPECT_EQ(depth, kDepth - 1);
  ASSERT_TRUE(store_->ClearQueue("KORVANE.IN").ok());
  ASSERT_TRUE(QueueDepth(db_, queue_.id, &depth).ok());
  EXPECT_EQ(depth, 0);
}

TEST_F(DeepQueueTest, BrowseStepsDoNotRescanTheQueue) {
  MessageMatch m;
  StoredMessage msg;
  Status s;
  ASSERT_TRUE(FindMessage(db_, queue_, m, &msg, &s));
  StepsOfFinds();
  // Walk to the lowest priority: every step starts after the cursor.
  int walked = 0, worst = 0;
  while (walked < 500) {
    m.after_seq = msg.seq;
    if (!FindMessage(db_, queue_, m, &msg, &s)) break;
    worst = std::max(worst, StepsOfFinds());
    walked++;
  }
  EXPECT_EQ(walked, 500);
  EXPECT_LT(worst, 200);
}

// A MsgId the queue manager made is found by the key it carries, one an application set through
// the index; when an application gives a message the MsgId another already has, a get by that
// MsgId takes them in get order either way round.
TEST(OwnMessageIdTest, CopiesOfAnOwnMsgIdComeInGetOrder) {
  struct Case {
    MQLONG own_priority, copy_priority;
    const char* order;
  };
  const Case cases[] = {{5, 5, "own copy "}, {0, 9, "copy own "}, {9, 0, "own copy "}};
  TempDataRoot root;
  ASSERT_TRUE(CreateQueueManager("QMIDS", CreateOptions()).ok());
  std::unique_ptr<Store> store;
  ASSERT_TRUE(Store::Open("QMIDS", &store).ok());
  for (const Case& c : cases) {
    MQMD own = {MQMD_DEFAULT};
    own.Priority = c.own_priority;
    ASSERT_TRUE(store->PutMessage("KORVANE.IN", &own, "own").ok());
    ASSERT_NE(KeyOfMessageId(own.MsgId), 0);
    MQMD other = {MQMD_DEFAULT};
    ASSERT_TRUE(store->PutMessage("KORVANE.IN", &other, "other").ok());
    MQMD copy = {MQMD_DEFAULT};
    copy.Priority = c.copy_priority;
    memcpy(copy.MsgId, own.MsgId, sizeof copy.MsgId);
    ASSERT_TRUE(store->PutMessage("KORVANE.IN", &copy, "copy").ok());
    ASSERT_EQ(memcmp(copy.MsgId, own.MsgId, sizeof own.MsgId), 0);

    Status s;
    QueueRow row;
    ASSERT_TRUE(ReadQueueRow(store->db(), "KORVANE.IN", &row, &s));
    MessageMatch m;
    m.msg_id = true;
    memcpy(m.msg_id_value, own.MsgId, sizeof own.MsgId);
    std::string order;
    StoredMessage msg;
    while (FindMessage(store->db(), row, m, &msg, &s)) {
      order += msg.data + " ";
      ASSERT_TRUE(DeleteMessage(store->db(), msg.seq).ok());
    }
    EXPECT_EQ(order, c.order) << c.own_priority << " " << c.copy_priority;
    ASSERT_TRUE(store->ClearQueue("KORVANE.IN").ok());
  }
}

}  // namespace
}  // namespace kqm
