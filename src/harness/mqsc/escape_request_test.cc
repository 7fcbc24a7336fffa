// The escape request's lengths and bytes.
#include "harness/mqsc/escape_request.h"

#include <cmqcfc.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace korvane {
namespace {

// Checks the request twice: its computed lengths for texts around the 4-byte boundaries, then
// every integer and padding byte of one built request. Integers are read in native order, as they
// are written.
MQLONG LongAt(const std::vector<MQBYTE>& area, std::size_t offset) {
  MQLONG value = 0;
  std::memcpy(&value, area.data() + offset, sizeof value);
  return value;
}

TEST(EscapeRequest, LengthsFollowTheTextRoundedUpToFourBytes) {
  struct Case {
    std::size_t text_len;
    std::int64_t string_struc_len;
    std::int64_t request_len;
    std::int64_t area_size;
  };
  // For 13 characters the string structure takes 36 bytes, the request 52 + 36 = 88, and the area
  // (104 / 16 + 1) * 16 = 112.
  const Case cases[] = {
      {0, 20, 72, 96},    // no text: the MQCFST's fixed part alone
      {1, 24, 76, 96},
      {12, 32, 84, 112},  // "DISPLAY QMGR"
      {13, 36, 88, 112},
      {16, 36, 88, 112},  // already a multiple of 4: no padding
      {17, 40, 92, 112},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text_len);
    EXPECT_EQ(EscapeStringStrucLength(static_cast<std::int64_t>(c.text_len)), c.string_struc_len);
    EXPECT_EQ(EscapeRequestLength(static_cast<std::int64_t>(c.text_len)), c.request_len);
    EXPECT_EQ(EscapeRequestAreaSize(c.request_len), c.area_size);
    std::vector<MQBYTE> area;
    EXPECT_EQ(BuildEscapeRequest(std::string(c.text_len, 'X'), area), c.request_len);
    EXPECT_EQ(static_cast<std::int64_t>(area.size()), c.area_size);
  }
}

TEST(EscapeRequest, EveryFieldHasItsValueAndThePaddingIsNulls) {
  // Larger than needed and filled with a non-zero byte, so anything left uncleared shows.
  std::vector<MQBYTE> area(200, 0xEE);  // stale bytes must not survive
  const std::string text = "DISPLAY QMGR ";  // 13 characters
  ASSERT_EQ(BuildEscapeRequest(text, area), 88);
  const MQLONG expected[] = {
      MQCFT_COMMAND, 36, 1, MQCMD_ESCAPE, 1, MQCFC_LAST, 0, 0, 2,  // MQCFH
      MQCFT_INTEGER, 16, MQIACF_ESCAPE_TYPE, MQET_MQSC,            // MQCFIN
      MQCFT_STRING, 36, MQCACF_ESCAPE_TEXT, 0, 13,                 // MQCFST before its string
  };
  // The 18 integers lie without gaps from offset 0 to 71.
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(LongAt(area, i * 4), expected[i]) << "offset " << i * 4;
  }
  // The text starts behind 52 + 20 bytes.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(area.data() + 72), 13), text);
  // Covers both the padding up to 88 and the rest of the area.
  for (std::size_t i = 72 + 13; i < area.size(); ++i) EXPECT_EQ(area[i], 0) << "offset " << i;
}

}  // namespace
}  // namespace korvane
