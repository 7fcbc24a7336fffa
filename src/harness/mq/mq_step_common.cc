// Covered by wait_depth_cmd_test.cc and unit_of_work_cmd_test.cc.
#include "harness/mq/mq_step_common.h"

#include "harness/core/mcb.h"
#include "harness/log/catalogue.h"
#include "harness/mq/connection_lookup.h"
#include "harness/values/resolve.h"

namespace korvane {

// A miss is logged but no completion or reason code is set here, as the function has no test to
// set it on.
ConnectionDefBlk* FindCommandConnection(MCB& mcb, std::string_view name) {
  ConnectionDefBlk* connection = FindConnection(mcb.connections, name);
  if (connection == nullptr) LogMsg(mcb, 194, name);
  return connection;
}

// An empty optional means failure alone: a text that resolves to nothing comes back as an empty
// string, so callers must test the optional and not the length.
std::optional<std::string> ResolveCommandValue(MCB& mcb, TestInfoBlk& test, const SettingText& text) {
  std::optional<std::string> out;
  if (ResolveValue(mcb, test, out, text.value_or(""), true) != 0) return std::nullopt;
  return out.value_or("");
}

std::string QueueDetail(std::string_view q, std::string_view qmgr, std::string_view conn_qmgr) {
  std::string text = "TargQ=\"";
  text += q;
  text += "\" TargQMgr=\"";
  text += qmgr;
  text += "\" ConnQMgr=\"";
  text += conn_qmgr;
  text += '"';
  return text;
}

}  // namespace korvane
