// For the tests of PutMsg and GetMsg: the MQ step fixture (an MCB with a log read back line by line, a
// fake clock, test 7, a real kqm queue manager "QMT" connected as "DefConn") with the test's built-ins,
// and helpers that add commands to the test's command list as the parser would.
#pragma once

#include <cmqc.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "harness/commands/message_commands.h"
#include "harness/core/connection_def_blk.h"
#include "harness/core/control_info_blk.h"
#include "harness/data/buff_info_blk.h"
#include "harness/mq/mq_test_fixture.h"
#include "harness/values/builtins.h"

namespace korvane {

class MsgTest : public MqTest {
 protected:
  void SetUp() override {
    MqTest::SetUp();
    ASSERT_EQ(CreateTestBuiltinVars(mcb, test), 0);
    clock.SetNow(1000);
    ClearLog();
  }

  /// A PutMsg as PrepareTests leaves it: the built-in defaults filled in.
  PutMsgBlk& AddPut(std::string q = "KORVANE.IN") {
    auto blk = std::make_unique<PutMsgBlk>();
    blk->buffer = "TestBuff";
    blk->q = std::move(q);
    blk->qmgr = "";
    blk->pmo_options = "";
    blk->mqmd = "TestMQMD";
    blk->rfh2 = "TestRFH2";
    blk->connection = "DefConn";
    return static_cast<PutMsgBlk&>(*AppendCommand(test.commands, std::move(blk)));
  }

  /// A GetMsg as PrepareTests leaves it.
  GetMsgBlk& AddGet(std::string q = "KORVANE.IN") {
    auto blk = std::make_unique<GetMsgBlk>();
    blk->buffer = "TestBuff";
    blk->q = std::move(q);
    blk->cmd_max_wait = "-1";
    blk->gmo_wait = "0";
    blk->gmo_options = "";
    blk->gmo_match_options = "";
    blk->mqmd = "TestMQMD";
    blk->rfh2 = "TestRFH2";
    blk->connection = "DefConn";
    return static_cast<GetMsgBlk&>(*AppendCommand(test.commands, std::move(blk)));
  }

  /// A buffer of the test holding `data`.
  BuffInfoBlk& Buffer(const std::string& name, std::string_view data) {
    BuffInfoBlk* b = LocateOrCreateBuffer(mcb, test, name);
    b->buff_len = static_cast<std::int32_t>(FittedBuffLen(static_cast<std::int64_t>(data.size())));
    b->data = AllocateArea(b->buff_len);
    std::memcpy(b->data.get(), data.data(), data.size());
    b->data_len = static_cast<std::int32_t>(data.size());
    return *b;
  }

  /// Steps `command` as the scheduler does, as the test's current command.
  Steps Step(StepFunction step, CommandBlk& command) {
    test.current_command = command.position;
    return Run(step, command);
  }

  /// Opens `queue` for the checks of a test (input, browse, output, inquire).
  MQHOBJ OpenForCheck(const std::string& queue) {
    MQOD od = {MQOD_DEFAULT};
    std::memcpy(od.ObjectName, queue.data(), queue.size());
    MQHOBJ h = MQHO_UNUSABLE_HOBJ;
    MQLONG cc = 0, rc = 0;
    MQOPEN(hconn_, &od, MQOO_INPUT_SHARED | MQOO_OUTPUT | MQOO_BROWSE | MQOO_INQUIRE, &h, &cc, &rc);
    EXPECT_EQ(rc, MQRC_NONE) << queue;
    return h;
  }

  /// Puts `data` to `queue` with `md` (a default MQMD when none).
  MQLONG RawPut(const std::string& queue, std::string_view data, MQMD* md = nullptr) {
    MQMD local = {MQMD_DEFAULT};
    if (md == nullptr) md = &local;
    md->Version = MQMD_VERSION_2;
    MQPMO pmo = {MQPMO_DEFAULT};
    pmo.Options = MQPMO_NO_SYNCPOINT;
    MQHOBJ h = OpenForCheck(queue);
    MQLONG cc = 0, rc = 0;
    MQPUT(hconn_, h, md, &pmo, static_cast<MQLONG>(data.size()), const_cast<char*>(data.data()), &cc, &rc);
    MQLONG cc2 = 0, rc2 = 0;
    MQCLOSE(hconn_, &h, MQCO_NONE, &cc2, &rc2);
    return rc;
  }

  /// Gets the next message of `queue` (none: an empty text and rc 2033).
  std::string RawGet(const std::string& queue, MQMD* md = nullptr, MQLONG* rc_out = nullptr) {
    MQMD local = {MQMD_DEFAULT};
    if (md == nullptr) md = &local;
    md->Version = MQMD_VERSION_2;
    MQGMO gmo = {MQGMO_DEFAULT};
    gmo.Options = MQGMO_NO_SYNCPOINT;
    std::vector<char> buffer(1 << 20);
    MQLONG len = 0, cc = 0, rc = 0;
    MQHOBJ h = OpenForCheck(queue);
    MQGET(hconn_, h, md, &gmo, static_cast<MQLONG>(buffer.size()), buffer.data(), &len, &cc, &rc);
    MQLONG cc2 = 0, rc2 = 0;
    MQCLOSE(hconn_, &h, MQCO_NONE, &cc2, &rc2);
    if (rc_out != nullptr) *rc_out = rc;
    return rc == MQRC_NONE ? std::string(buffer.data(), static_cast<std::size_t>(len)) : std::string();
  }

  /// The first log line that begins with `prefix`, or "<none>".
  std::string LineStarting(std::string_view prefix) {
    for (const std::string& line : LogLines()) {
      if (line.starts_with(prefix)) return line;
    }
    return "<none>";
  }
};

}  // namespace korvane
