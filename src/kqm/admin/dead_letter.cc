// Building dead letters (tested by dead_letter_test.cc).
#include "kqm/admin/dead_letter.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace kqm {
namespace {

/// Copies `text` into a fixed MQ character field, blank-padded.
void SetField(char* field, size_t size, std::string_view text) {
  // Blanks first, then the text over them: "QM1" in a 48-byte field is followed by 45 blanks.
  // Longer text is cut at the field's size, and no null is added.
  std::memset(field, ' ', size);
  std::memcpy(field, text.data(), std::min(size, text.size()));
}

}  // namespace

std::string MakeDeadLetter(int32_t reason, std::string_view dest_q, std::string_view dest_qmgr, MQMD* md,
                           std::string_view data) {
  MQDLH dlh = {MQDLH_DEFAULT};
  dlh.Reason = reason;
  SetField(dlh.DestQName, sizeof dlh.DestQName, dest_q);
  SetField(dlh.DestQMgrName, sizeof dlh.DestQMgrName, dest_qmgr);
  // These three must be read before md is changed below, or the header would describe itself
  // instead of the original data.
  dlh.Encoding = md->Encoding;
  dlh.CodedCharSetId = md->CodedCharSetId;
  std::memcpy(dlh.Format, md->Format, sizeof dlh.Format);
  dlh.PutApplType = MQAT_UNIX;
  SetField(dlh.PutApplName, sizeof dlh.PutApplName, "kqm");
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &utc);
  // The stamp is 14 digits, date then time: the first 8 fill PutDate, the other 6 start PutTime,
  // whose last two digits are hundredths, which time() does not give.
  std::memcpy(dlh.PutDate, stamp, 8);
  std::memcpy(dlh.PutTime, stamp + 8, 6);
  std::memcpy(dlh.PutTime + 6, "00", 2);

  std::memcpy(md->Format, MQFMT_DEAD_LETTER_HEADER, sizeof md->Format);
  md->Encoding = MQENC_NATIVE;
  std::string out(reinterpret_cast<const char*>(&dlh), sizeof dlh);
  out.append(data);
  return out;
}

}  // namespace kqm
