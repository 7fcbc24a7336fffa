/*
 * Checks header removal on hand-built buffers and the conversion warnings through captured log
 * lines. The removal tests lay a header and a short body end to end, call the remover, then look
 * at the remaining length, the moved body and the fields that reached the MQMD. Short input is
 * covered for both paths: a remover must change nothing, and the warnings must stop after the
 * MQMD.
 */
#include "harness/msg/received_headers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "harness/values/values_test_fixture.h"

namespace korvane {
namespace {

// The slack behind the body is filled with 0xEE and not counted in the length a test passes, so
// the buffer is larger than the message it holds.
std::vector<unsigned char> Bytes(const void* header, std::size_t size, std::string_view body, std::size_t slack = 8) {
  std::vector<unsigned char> data(size + body.size() + slack, 0xEE);
  std::memcpy(data.data(), header, size);
  std::memcpy(data.data() + size, body.data(), body.size());
  return data;
}

TEST(ReceivedHeaders, DeadLetterHeaderGivesItsFormatAndComesOff) {
  MQDLH dlh = {MQDLH_DEFAULT};
  dlh.Encoding = 273;
  dlh.CodedCharSetId = 819;
  std::memcpy(dlh.Format, "MQSTR   ", 8);
  std::vector<unsigned char> data = Bytes(&dlh, sizeof dlh, "body");
  auto len = static_cast<std::int32_t>(sizeof dlh + 4);
  MQMD md = {MQMD_DEFAULT};
  std::memcpy(md.Format, "MQDEAD  ", 8);

  EXPECT_EQ(RemoveDeadLetterHeader(md, data.data(), len), HeaderStrip::kRemoved);
  EXPECT_EQ(len, 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data.data()), 4), "body");
  // The body now fills bytes 0 to 3, and clearing starts at byte 4, which held part of the header
  // before the move.
  EXPECT_EQ(data[4], 0) << "the freed tail is cleared";
  EXPECT_EQ(md.Encoding, 273);
  EXPECT_EQ(md.CodedCharSetId, 819);
  EXPECT_TRUE(FormatIs(md.Format, "MQSTR   "));
}

TEST(ReceivedHeaders, TransmitHeaderAndExtensionRestoreTheOriginalDescriptor) {
  MQXQH xqh = {MQXQH_DEFAULT};
  std::memcpy(xqh.MsgDesc.Format, "MQHMDE  ", 8);
  std::memcpy(xqh.MsgDesc.ReplyToQ, "REPLY.Q", 7);
  xqh.MsgDesc.Priority = 7;
  MQMDE mde = {MQMDE_DEFAULT};
  std::memcpy(mde.Format, "MQSTR   ", 8);
  std::memcpy(mde.GroupId, "GROUP-1", 7);
  mde.MsgSeqNumber = 3;
  mde.MsgFlags = MQMF_MSG_IN_GROUP;
  std::vector<unsigned char> data(sizeof xqh + sizeof mde + 5 + 8, 0);
  std::memcpy(data.data(), &xqh, sizeof xqh);
  std::memcpy(data.data() + sizeof xqh, &mde, sizeof mde);
  std::memcpy(data.data() + sizeof xqh + sizeof mde, "hello", 5);
  auto len = static_cast<std::int32_t>(sizeof xqh + sizeof mde + 5);

  MQMD md = {MQMD_DEFAULT};
  // The default MQXQH embeds a version-1 descriptor, so version 2 here shows that the copy does
  // not lower the caller's value.
  md.Version = MQMD_VERSION_2;
  std::memcpy(md.Format, "MQXMIT  ", 8);
  ASSERT_EQ(RemoveTransmitHeader(md, data.data(), len), HeaderStrip::kRemoved);
  EXPECT_EQ(md.Version, MQMD_VERSION_2) << "the caller's version is kept";
  EXPECT_EQ(md.Priority, 7);
  EXPECT_EQ(std::string(md.ReplyToQ, 7), "REPLY.Q");
  // The embedded descriptor's Format announces the MQMDE that is now at the front; without this
  // the next call would read the wrong bytes as an extension.
  ASSERT_TRUE(FormatIs(md.Format, kFormatMdExtension));
  ASSERT_EQ(RemoveMdExtension(md, data.data(), len), HeaderStrip::kRemoved);
  EXPECT_EQ(len, 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data.data()), 5), "hello");
  EXPECT_TRUE(FormatIs(md.Format, "MQSTR   "));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(md.GroupId), 7), "GROUP-1");
  EXPECT_EQ(md.MsgSeqNumber, 3);
  EXPECT_EQ(md.MsgFlags, MQMF_MSG_IN_GROUP);
}

TEST(ReceivedHeaders, AMessageShorterThanItsHeaderIsLeftAsItIs) {
  struct Case {
    const char* name;
    HeaderStrip (*remove)(MQMD&, unsigned char*, std::int32_t&);
    std::int32_t header;
  };
  const Case cases[] = {{"MQDLH", RemoveDeadLetterHeader, kDlhLength},
                        {"MQXQH", RemoveTransmitHeader, kXqhLength},
                        {"MQMDE", RemoveMdExtension, kMdeLength}};
  for (const Case& c : cases) {
    std::vector<unsigned char> data(static_cast<std::size_t>(c.header) + 8, 'x');
    // One byte less than the header, such as 171 for the MQDLH, is the largest length that must be
    // refused. The buffer itself is longer, so only the length can cause the refusal.
    std::int32_t len = c.header - 1;
    MQMD md = {MQMD_DEFAULT};
    const MQMD before = md;
    EXPECT_EQ(c.remove(md, data.data(), len), HeaderStrip::kTooShort) << c.name;
    EXPECT_EQ(len, c.header - 1) << c.name;
    // Comparing the whole descriptor shows that the length check comes before the first field is
    // copied.
    EXPECT_EQ(std::memcmp(&md, &before, sizeof md), 0) << c.name;
  }
}

TEST(ReceivedHeaders, TakeOffFrontIsBoundedByTheData) {
  unsigned char data[8] = {'a', 'b', 'c', 'd', 0, 0, 0, 0};
  std::int32_t len = 4;
  // Asking for 10 of 4 bytes removes just the 4; the array's other bytes are not part of the data.
  TakeOffFront(data, len, 10);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(data[0], 0);
}

class ConversionWarningsTest : public ValuesTest {};

TEST_F(ConversionWarningsTest, NamesTheMqmdAndTheRfh2InTheMessagesEncoding) {
  MQRFH2 rfh2 = {MQRFH2_DEFAULT};
  // Three nulls pad the name to eight bytes, so the last byte is a null and W111 is expected for
  // the RFH2 but not for the blank-padded MQMD format.
  std::memcpy(rfh2.Format, "MQSTR\0\0\0", 8);
  rfh2.CodedCharSetId = 0x01000000;  // 1 written big-endian
  // On a little-endian host this is stored as 00 00 01 11, which read big-endian is 0x111, or 273.
  rfh2.Encoding = 0x11010000;        // 273 written big-endian
  MQMD md = {MQMD_DEFAULT};
  md.Encoding = 273;
  md.CodedCharSetId = 500;
  std::memcpy(md.Format, "MQHRF2  ", 8);
  ReportConversionWarnings(mcb, 1, 2110, md, reinterpret_cast<const unsigned char*>(&rfh2), sizeof rfh2);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            "W110 MQGET conversion error CC=1 RC=2110 Format=\"MQHRF2  \" ControlBlock=\"MQMD\" "
                            "CCSID=500 Encoding=0x00000111.",
                            "W110 MQGET conversion error CC=1 RC=2110 Format=\"MQSTR\" ControlBlock=\"RFH2\" "
                            "CCSID=1 Encoding=0x00000111.",
                            "W111 Format=\"MQSTR\" in ControlBlock=\"RFH2\" contains nulls.",
                        }));
}

// Four bytes are fewer than the RFH2 fixed part, so only the MQMD line is logged although the
// Format names an RFH2.
TEST_F(ConversionWarningsTest, AShortRfh2IsNotRead) {
  MQMD md = {MQMD_DEFAULT};
  std::memcpy(md.Format, "MQHRF2  ", 8);
  const unsigned char data[4] = {'R', 'F', 'H', ' '};
  ReportConversionWarnings(mcb, 1, 2119, md, data, 4);
  ASSERT_EQ(LogLines().size(), 1U);
}

}  // namespace
}  // namespace korvane
