// For the tests of this folder: the step-function fixture (an MCB with a log read back, a fake clock,
// test number 7) on a real kqm queue manager "QMT" in a temporary data root, connected as "DefConn".
#pragma once

#include <cmqc.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "harness/core/connection_def_blk.h"
#include "harness/exec/exec_test_fixture.h"
#include "harness/mq/mqi_fields.h"
#include "harness/run/test_end.h"
#include "kqm/admin/admin.h"
#include "kqm/testing/temp_data_root.h"

namespace korvane {

/// Passes when `lines` is one line that begins with `prefix` (for messages whose reason code is the
/// queue manager's choice).
inline ::testing::AssertionResult OneLineStartingWith(const std::vector<std::string>& lines, std::string_view prefix) {
  if (lines.size() != 1) return ::testing::AssertionFailure() << lines.size() << " lines";
  if (lines[0].rfind(prefix, 0) != 0) return ::testing::AssertionFailure() << lines[0];
  return ::testing::AssertionSuccess();
}

class MqTest : public ExecTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kqm::admin::CreateQueueManager("QMT", 819, false).ok());
    MQCHAR48 name;
    SetMqField(name, "QMT");
    MQLONG cc = 0;
    MQLONG rc = 0;
    MQCONN(name, &hconn_, &cc, &rc);
    ASSERT_EQ(rc, MQRC_NONE);
    auto connection = std::make_unique<ConnectionDefBlk>();
    connection->name = "DefConn";
    connection->qmgr = "QMT";
    connection->hconn = hconn_;
    connection->connected = true;
    conn_ = connection.get();
    mcb.connections.push_back(std::move(connection));
  }

  void TearDown() override {
    CloseTestQueues(mcb, test);
    MQLONG cc = 0;
    MQLONG rc = 0;
    MQBACK(hconn_, &cc, &rc);
    MQDISC(&hconn_, &cc, &rc);
  }

  /// Runs MQSC commands on QMT (queue definitions for a test).
  static void Mqsc(const std::string& script) {
    for (const std::string& line : kqm::admin::MqscLines("QMT", script)) {
      EXPECT_FALSE(line.rfind("KQM", 0) == 0 && line.size() > 7 && line[7] == 'E') << line;
    }
  }

  /// Puts `count` messages to `queue` with MQPUT1 (under syncpoint when asked).
  MQLONG Put(const std::string& queue, int count = 1, bool syncpoint = false) {
    MQLONG rc = MQRC_NONE;
    for (int i = 0; i < count && rc == MQRC_NONE; ++i) {
      MQOD od = {MQOD_DEFAULT};
      SetMqField(od.ObjectName, queue);
      MQMD md = {MQMD_DEFAULT};
      MQPMO pmo = {MQPMO_DEFAULT};
      pmo.Options = syncpoint ? MQPMO_SYNCPOINT : MQPMO_NO_SYNCPOINT;
      char data[] = "message";
      MQLONG cc = 0;
      MQPUT1(hconn_, &od, &md, &pmo, 7, data, &cc, &rc);
    }
    return rc;
  }

  /// The current depth of `queue`, or -1 when it cannot be inquired.
  MQLONG Depth(const std::string& queue) {
    MQOD od = {MQOD_DEFAULT};
    SetMqField(od.ObjectName, queue);
    MQHOBJ hobj = MQHO_UNUSABLE_HOBJ;
    MQLONG cc = 0;
    MQLONG rc = 0;
    MQOPEN(hconn_, &od, MQOO_INQUIRE, &hobj, &cc, &rc);
    if (rc != MQRC_NONE) return -1;
    MQLONG selector = MQIA_CURRENT_Q_DEPTH;
    MQLONG depth = -1;
    MQINQ(hconn_, hobj, 1, &selector, 1, &depth, 0, nullptr, &cc, &rc);
    MQCLOSE(hconn_, &hobj, MQCO_NONE, &cc, &rc);
    return depth;
  }

  kqm::TempDataRoot root_;
  MQHCONN hconn_ = MQHC_UNUSABLE_HCONN;
  ConnectionDefBlk* conn_ = nullptr;
};

}  // namespace korvane
