// Covered by var_cmd_test.cc and math_cmd_test.cc.
#include "harness/exec/step_details.h"

#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/log/catalogue.h"
#include "harness/run/step_protocol.h"
#include "harness/values/variable.h"

namespace korvane {

// Only information lines look at no_log; ErrorDetail has no such test and hands its text to LogMsg
// in every case.
void InfoDetail(MCB& mcb, const TestInfoBlk& test, std::string_view text) {
  if (!mcb.no_log) LogMsg(mcb, kTestInfoDetail, test.number, text);
}

void ErrorDetail(MCB& mcb, const TestInfoBlk& test, std::string_view text) {
  LogMsg(mcb, kTestErrorDetail, test.number, text);
}

// The detail goes out first, so the reason stands ahead of anything FailCommand reports.
std::int32_t FailWithDetail(MCB& mcb, TestInfoBlk& test, CommandBlk& command, std::int32_t rc,
                            std::string_view text) {
  ErrorDetail(mcb, test, text);
  return FailCommand(mcb, test, command, rc);
}

std::string VarRef(const VarInfoBlk& var) { return "%" + var.name + "%"; }

std::string Quoted(std::string_view text) {
  std::string q;
  // Two more characters for the quotes; quotes within the text are copied unescaped.
  q.reserve(text.size() + 2);
  q += '"';
  q += text;
  q += '"';
  return q;
}

}  // namespace korvane
