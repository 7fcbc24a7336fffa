// Tests of the MQTM a trigger event makes and of its character form MQTMC2.
#include "kqm/trigger/trigger_message.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kqm/store/message_context.h"

namespace kqm {
namespace {

TEST(TriggerMessage, Tmc2IsOneBlankPaddedStringOfTheTriggerMessage) {
  QueueDef queue = QueueDef::Defaults("APP.Q", QueueType::kLocal);
  queue.trigdata = "td";
  ProcessDef process;
  process.name = "APP.P";
  process.applicid = "/opt/app/server";
  process.envrdata = "env";
  process.userdata = "user";
  MQTM tm = BuildTriggerMessage(queue, process);
  ASSERT_TRUE(IsTriggerMessage(&tm, sizeof tm));
  EXPECT_FALSE(IsTriggerMessage(&tm, sizeof tm - 1));
  MQTMC2 tmc = BuildTmc2(tm, "QM1");
  std::string text(reinterpret_cast<const char*>(&tmc), sizeof tmc);
  ASSERT_EQ(text.size(), static_cast<size_t>(MQTMC2_LENGTH_2));
  EXPECT_EQ(text.find('\0'), std::string::npos) << "one C string, fit for an argument";
  EXPECT_EQ(text.substr(0, 8), "TMC    2");
  EXPECT_EQ(FieldText(tmc.QName), "APP.Q");
  EXPECT_EQ(FieldText(tmc.ProcessName), "APP.P");
  EXPECT_EQ(FieldText(tmc.TriggerData), "td");
  EXPECT_EQ(std::string(tmc.ApplType, 4), "    ") << "blanks, whatever the MQTM says";
  EXPECT_EQ(FieldText(tmc.ApplId), "/opt/app/server");
  EXPECT_EQ(FieldText(tmc.EnvData), "env");
  EXPECT_EQ(FieldText(tmc.UserData), "user");
  EXPECT_EQ(FieldText(tmc.QMgrName), "QM1");
  EXPECT_EQ(text.substr(MQTMC2_LENGTH_1, 3), "QM1");

  // NULs in a trigger message put by someone else end the field: the rest becomes blanks.
  memcpy(tm.ApplId, "/bin/x\0junk", 11);
  tmc = BuildTmc2(tm, "QM1");
  text.assign(reinterpret_cast<const char*>(&tmc), sizeof tmc);
  EXPECT_EQ(text.find('\0'), std::string::npos);
  EXPECT_EQ(FieldText(tmc.ApplId), "/bin/x");
}

}  // namespace
}  // namespace kqm
