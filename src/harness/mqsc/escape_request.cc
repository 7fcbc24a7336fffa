// Covered by escape_request_test.cc.
#include "harness/mqsc/escape_request.h"

#include <cmqcfc.h>

#include <cstring>

namespace korvane {
namespace {

// Lays out three structures back to back in one cleared area: the header, the escape type and the
// text. The lengths are worked out first, since they give the area's size and the StrucLength
// written into it.
constexpr std::int64_t kFixedPart = MQCFH_STRUC_LENGTH + MQCFIN_STRUC_LENGTH;

// Copies the bytes, so the offset need not be aligned for an MQLONG.
void PutLong(std::vector<MQBYTE>& area, std::int64_t offset, MQLONG value) {
  std::memcpy(area.data() + offset, &value, sizeof value);
}

}  // namespace

std::int64_t EscapeStringStrucLength(std::int64_t text_len) {
  // Adding 3 before the division rounds up: 13 characters give (20 + 13 + 3) / 4 * 4 = 36.
  return (MQCFST_STRUC_LENGTH_FIXED + text_len + 3) / 4 * 4;
}

std::int64_t EscapeRequestLength(std::int64_t text_len) { return kFixedPart + EscapeStringStrucLength(text_len); }

std::int64_t EscapeRequestAreaSize(std::int64_t request_len) { return ((request_len + 16) / 16 + 1) * 16; }

std::int64_t BuildEscapeRequest(std::string_view text, std::vector<MQBYTE>& area) {
  const std::int64_t text_len = static_cast<std::int64_t>(text.size());
  const std::int64_t length = EscapeRequestLength(text_len);
  // Clearing the whole area also supplies the nulls that pad the text.
  area.assign(static_cast<std::size_t>(EscapeRequestAreaSize(length)), 0);

  const MQCFH header = {MQCFT_COMMAND, MQCFH_STRUC_LENGTH, MQCFH_VERSION_1, MQCMD_ESCAPE, 1, MQCFC_LAST,
                        MQCC_OK, MQRC_NONE, 2};
  std::memcpy(area.data(), &header, sizeof header);
  const MQCFIN type = {MQCFT_INTEGER, MQCFIN_STRUC_LENGTH, MQIACF_ESCAPE_TYPE, MQET_MQSC};
  std::memcpy(area.data() + MQCFH_STRUC_LENGTH, &type, sizeof type);

  const std::int64_t at = kFixedPart;
  PutLong(area, at + 0, MQCFT_STRING);
  PutLong(area, at + 4, static_cast<MQLONG>(EscapeStringStrucLength(text_len)));
  PutLong(area, at + 8, MQCACF_ESCAPE_TEXT);
  PutLong(area, at + 12, MQCCSI_DEFAULT);
  // StringLength is the true text length, without padding.
  PutLong(area, at + 16, static_cast<MQLONG>(text_len));
  if (text_len > 0) std::memcpy(area.data() + at + MQCFST_STRUC_LENGTH_FIXED, text.data(), text.size());
  return length;
}

}  // namespace korvane
