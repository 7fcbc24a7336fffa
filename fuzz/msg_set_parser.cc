// Feeds random bytes to the message-set reader as the text of one MSGSET file, with a fresh MCB each
// time, and prepares the set when it parsed. Nothing may crash, leak or hang; every outcome must be
// one of the defined ones (0 or -1).
#include <cstdint>
#include <string_view>

#include "harness/msgset/msg_set.h"
#include "harness/msgset/msg_set_parser.h"
#include "harness/msgset/msg_set_prepare.h"
#include "quiet_run.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 65536) return 0;
  QuietRun run;
  MsgSetHdr* set = FindOrCreateMsgSet(run.mcb, "FuzzSet");
  FuzzCheck(set != nullptr);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  int rc = ParseMsgSetText(run.mcb, *set, text);
  FuzzCheck(rc == 0 || rc == -1);
  if (rc == 0) {
    int prepared = PrepareMsgSet(run.mcb, *set);
    FuzzCheck(prepared == 0 || prepared == -1);
  }
  return 0;
}
