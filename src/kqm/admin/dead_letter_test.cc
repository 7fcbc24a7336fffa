/*
 * Checks that MakeDeadLetter moves the original Format, Encoding and CodedCharSetId into the
 * header, puts the payload unchanged behind it, and leaves a descriptor that describes the header
 * instead.
 */
#include "kqm/admin/dead_letter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kqm {
namespace {

TEST(MakeDeadLetter, HeaderRecordsTheOriginalMessage) {
  MQMD md = {MQMD_DEFAULT};
  std::memcpy(md.Format, MQFMT_STRING, sizeof md.Format);
  md.CodedCharSetId = 819;
  md.Encoding = 273;
  std::string letter = MakeDeadLetter(MQRC_Q_FULL, "APP.Q", "QM1", &md, "payload");
  ASSERT_EQ(letter.size(), static_cast<size_t>(MQDLH_LENGTH_1) + 7);
  MQDLH dlh;
  // Copied out rather than cast, as a string's buffer need not be aligned for an MQDLH.
  std::memcpy(&dlh, letter.data(), sizeof dlh);
  EXPECT_EQ(std::string(dlh.StrucId, 4), "DLH ");
  EXPECT_EQ(dlh.Version, MQDLH_VERSION_1);
  EXPECT_EQ(dlh.Reason, MQRC_Q_FULL);
  EXPECT_EQ(std::string(dlh.DestQName, 48), "APP.Q" + std::string(43, ' '));
  EXPECT_EQ(std::string(dlh.DestQMgrName, 48), "QM1" + std::string(45, ' '));
  EXPECT_EQ(std::string(dlh.Format, 8), "MQSTR   ");
  EXPECT_EQ(dlh.CodedCharSetId, 819);
  EXPECT_EQ(dlh.Encoding, 273);
  EXPECT_EQ(dlh.PutApplType, MQAT_UNIX);
  // The time comes from the clock, so the test can check for digits but not for a fixed value.
  for (char c : std::string(dlh.PutDate, 8) + std::string(dlh.PutTime, 8)) EXPECT_TRUE(c >= '0' && c <= '9');
  EXPECT_EQ(letter.substr(MQDLH_LENGTH_1), "payload");
  EXPECT_EQ(std::string(md.Format, 8), "MQDEAD  ");
  EXPECT_EQ(md.Encoding, MQENC_NATIVE);
  EXPECT_EQ(md.CodedCharSetId, 819);  // describes the header's characters: kept
}

}  // namespace
}  // namespace kqm
