// EndRun against the real queue manager library: a unit of work left open is backed out, never
// committed, and the connection is released.
#include <cmqc.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "harness/core/mcb.h"
#include "harness/driver/phases.h"
#include "harness/log/console_capture.h"
#include "kqm/testing/mqi_fixture.h"

namespace korvane {
namespace {

class EndRunMqiTest : public kqm::MqiTest {};

std::string ReadFile(const std::string& path) {
  std::string text;
  if (std::FILE* file = std::fopen(path.c_str(), "r")) {
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
  }
  return text;
}

// MQDISC on its own commits work still pending on the connection, so a final depth of 0 depends on
// MQBACK running first. The check also needs the queue to be empty before the put.
TEST_F(EndRunMqiTest, BacksOutAnOpenUnitOfWorkAndDisconnects) {
  const std::string queue = "SYSTEM.DEFAULT.LOCAL.QUEUE";
  ASSERT_EQ(Put1(queue, "uncommitted", nullptr, MQPMO_SYNCPOINT), kqm::kOk);

  FakeClock clock;
  // The fake time is in seconds since midnight: 32400 + 2460 + 7 = 34867, which the log shows as
  // 09:41:07.
  clock.SetNow(9 * 3600 + 41 * 60 + 7);
  MCB mcb;
  mcb.clock = &clock;
  mcb.control = std::make_unique<ControlInfoBlk>();
  const std::string log_path = root_.path() + "/end.log";
  mcb.control->log_stream.reset(std::fopen(log_path.c_str(), "w+"));
  ASSERT_TRUE(mcb.control->log_stream);
  auto connection = std::make_unique<ConnectionDefBlk>();
  connection->name = "DefConn";
  connection->qmgr = "QMT";
  connection->hconn = hconn_;
  connection->connected = true;
  mcb.connections.push_back(std::move(connection));

  ConsoleCapture console;
  EndRun(mcb);
  // EndRun clears only the handle in the connection block. The fixture's own copy still holds the
  // old value and must not be used again.
  hconn_ = MQHC_UNUSABLE_HCONN;  // released by EndRun

  // The log can be read back by path here because EndRun has flushed and closed the stream.
  EXPECT_EQ(ReadFile(log_path),
            "09:41:07 I196 MQBACK from ConnQMgr=\"QMT\" successful, CC=0, RC=0\n"
            "09:41:07 I042 MQDISC from ConnQMgr=\"QMT\" successful, CC=0, RC=0.\n"
            "09:41:07 **** KorvaneS V1.3.0 Finished at 09:41:07. ****\n");
  EXPECT_EQ(Depth(queue), 0);
  EXPECT_TRUE(mcb.connections.empty());
}

}  // namespace
}  // namespace korvane
