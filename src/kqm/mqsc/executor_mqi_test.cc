// The executor against queues in use by MQI handles: open queues and units of work.
#include <gtest/gtest.h>

#include <cmqc.h>

#include "kqm/mqsc/executor.h"
#include "kqm/testing/mqi_fixture.h"

namespace kqm::mqsc {
namespace {

// Checks that the executor respects queues in use through MQI handles. The base fixture supplies
// the connection hconn_ and the Open, Put and Close helpers; SetUp runs it first and then opens a
// separate Store on the same queue manager, QMT. Commands go through that store, so the tests show
// that it sees handles and units of work belonging to the connection.
class ExecutorMqiTest : public MqiTest {
 protected:
  void SetUp() override {
    MqiTest::SetUp();
    ASSERT_TRUE(Store::Open("QMT", &store_).ok());
  }

  /// The lines of every response of `text`, the failed ones prefixed "E:".
  std::string Run(const std::string& text) {
    std::string out;
    for (const Response& r : ExecuteText(store_.get(), text)) {
      for (const std::string& line : r.lines) out += (r.comp_code != 0 ? "E:" : "") + line + "\n";
    }
    return out;
  }

  std::unique_ptr<Store> store_;
};

TEST_F(ExecutorMqiTest, OpenQueuesAndUnitsOfWork) {
  ASSERT_EQ(Run("DEFINE QLOCAL(APP.Q)"), "KQM8006I: Queue created.\n");
  MQHOBJ input = Open("APP.Q", MQOO_INPUT_AS_Q_DEF);
  MQHOBJ output = Open("APP.Q", MQOO_OUTPUT);
  EXPECT_EQ(Run("DISPLAY QSTATUS(APP.Q) IPPROCS OPPROCS"),
            "KQM8011I: Queue status details.\n   QUEUE(APP.Q)\n   TYPE(QUEUE)\n   IPPROCS(1)\n   OPPROCS(1)\n");
  EXPECT_EQ(Run("DELETE QLOCAL(APP.Q)"), "E:KQM8105E: Queue 'APP.Q' is open (IPPROCS 1, OPPROCS 1).\n");
  EXPECT_EQ(Run("CLEAR QLOCAL(APP.Q)"), "E:KQM8105E: Queue 'APP.Q' is open (IPPROCS 1, OPPROCS 1).\n");
  Close(&input);

  ASSERT_EQ(Put(output, "in a unit of work", nullptr, MQPMO_SYNCPOINT), kOk);
  // With both handles closed, the uncommitted message is the one thing left to block the commands
  // below.
  Close(&output);
  // The depth already includes the uncommitted message.
  EXPECT_EQ(Run("DISPLAY QLOCAL(APP.Q) CURDEPTH"),
            "KQM8010I: Queue details.\n   QUEUE(APP.Q)\n   TYPE(QLOCAL)\n   CURDEPTH(1)\n");
  EXPECT_EQ(Run("CLEAR QLOCAL(APP.Q)"), "E:KQM8106E: Queue 'APP.Q' has messages in an open unit of work.\n");
  // PURGE is needed to get past the depth check and reach this one.
  EXPECT_EQ(Run("DELETE QLOCAL(APP.Q) PURGE"), "E:KQM8106E: Queue 'APP.Q' has messages in an open unit of work.\n");
  Codes c;
  // After the commit the message no longer blocks CLEAR, and the emptied queue can be deleted
  // without PURGE.
  MQCMIT(hconn_, &c.cc, &c.rc);
  ASSERT_EQ(c, kOk);
  EXPECT_EQ(Run("CLEAR QLOCAL(APP.Q)"), "KQM8009I: Queue cleared.\n");
  EXPECT_EQ(Run("DELETE QLOCAL(APP.Q)"), "KQM8008I: Queue deleted.\n");
}

TEST_F(ExecutorMqiTest, DynamicQueuesShowTheirDefType) {
  MQOD od = {MQOD_DEFAULT};
  SetField(od.ObjectName, "SYSTEM.DEFAULT.MODEL.QUEUE");
  SetField(od.DynamicQName, "APP.TEMP.*");
  MQHOBJ h = MQHO_UNUSABLE_HOBJ;
  Codes c;
  MQOPEN(hconn_, &od, MQOO_INPUT_AS_Q_DEF, &h, &c.cc, &c.rc);
  ASSERT_EQ(c, kOk);
  // A generic name is used because the queue manager completes the name from the pattern in
  // DynamicQName.
  std::vector<Response> r = ExecuteText(store_.get(), "DISPLAY QLOCAL(APP.TEMP.*) DEFTYPE");
  ASSERT_EQ(r.size(), 1u);
  ASSERT_EQ(r[0].lines.size(), 4u);
  // Index 3 follows the heading, QUEUE and TYPE lines.
  EXPECT_EQ(r[0].lines[3], "   DEFTYPE(TEMPDYN)");
  Close(&h);
  // Closing the handle that created a temporary dynamic queue deletes it, so nothing matches any
  // more.
  EXPECT_EQ(Run("DISPLAY QLOCAL(APP.TEMP.*)"), "E:KQM8101E: No queue matches 'APP.TEMP.*'.\n");
}

}  // namespace
}  // namespace kqm::mqsc
