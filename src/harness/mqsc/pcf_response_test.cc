// Reading response headers and parameters, with every length checked against the bytes received.
#include "harness/mqsc/pcf_response.h"

#include <cmqcfc.h>
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace korvane {
namespace {

// Checks ReadPcfHeader and ReadPcfParameter against responses built in memory. Longs lays out each
// MQLONG in the machine's own byte order, four bytes apart, with optional zero bytes behind them
// as room for text. The tests then vary the length fields and the number of bytes handed over, so
// that a structure claiming more than was received, or less than its fixed part, has to be
// refused.
std::vector<MQBYTE> Longs(std::initializer_list<MQLONG> values, std::size_t extra = 0) {
  std::vector<MQBYTE> bytes(values.size() * 4 + extra, 0);
  std::size_t at = 0;
  for (MQLONG v : values) {
    std::memcpy(bytes.data() + at, &v, 4);
    at += 4;
  }
  return bytes;
}

TEST(PcfResponse, HeaderNeedsAWholeMqcfhWithinTheResponse) {
  // Nine values of 4 bytes make exactly the 36 bytes that the second value states as the
  // structure's length.
  const std::vector<MQBYTE> good = Longs({MQCFT_RESPONSE, 36, 1, MQCMD_ESCAPE, 1, MQCFC_NOT_LAST, 2, 3008, 1});
  PcfHeader header;
  ASSERT_TRUE(ReadPcfHeader(good.data(), 36, header));
  EXPECT_EQ(header.control, MQCFC_NOT_LAST);
  EXPECT_EQ(header.comp_code, 2);
  EXPECT_EQ(header.reason, 3008);
  EXPECT_EQ(header.parameter_count, 1);
  EXPECT_EQ(header.struc_length, 36);

  struct Case {
    MQLONG struc_length;
    std::int64_t length;
  };
  // {36, 35} lacks one received byte; 35, 0 and -1 state less than a whole header; {40, 36} runs 4
  // bytes past the end.
  const Case bad[] = {{36, 35}, {36, 0}, {35, 36}, {0, 36}, {-1, 36}, {40, 36}};
  for (const Case& c : bad) {
    SCOPED_TRACE(testing::Message() << c.struc_length << "/" << c.length);
    std::vector<MQBYTE> bytes = Longs({MQCFT_RESPONSE, c.struc_length, 1, MQCMD_ESCAPE, 1, MQCFC_LAST, 0, 0, 0});
    EXPECT_FALSE(ReadPcfHeader(bytes.data(), c.length, header));
  }
  EXPECT_FALSE(ReadPcfHeader(nullptr, 36, header));
}

TEST(PcfResponse, ParametersAreReadOnlyWhenTheyFit) {
  struct Case {
    const char* what;
    std::vector<MQBYTE> bytes;
    bool ok;
    MQLONG type;
    MQLONG struc_length;
  };
  // A string has 20 fixed bytes, so a structure of 24 leaves 4 for text: length 3 fits with a byte
  // of padding, length 5 does not.
  const Case cases[] = {
      {"integer", Longs({MQCFT_INTEGER, 16, MQIACF_ESCAPE_TYPE, MQET_MQSC}), true, MQCFT_INTEGER, 16},
      {"string", Longs({MQCFT_STRING, 24, MQCACF_ESCAPE_TEXT, 0, 3}, 4), true, MQCFT_STRING, 24},
      {"empty string", Longs({MQCFT_STRING, 20, MQCACF_ESCAPE_TEXT, 0, 0}), true, MQCFT_STRING, 20},
      {"other type", Longs({99, 12, 0}), true, 99, 12},
      {"string longer than its structure", Longs({MQCFT_STRING, 24, MQCACF_ESCAPE_TEXT, 0, 5}, 4), false,
       MQCFT_STRING, 24},
      {"negative string length", Longs({MQCFT_STRING, 20, MQCACF_ESCAPE_TEXT, 0, -1}), false, MQCFT_STRING, 20},
      {"string below its fixed part", Longs({MQCFT_STRING, 16, 0, 0}), false, MQCFT_STRING, 16},
      {"integer below its fixed part", Longs({MQCFT_INTEGER, 12, 0}), false, MQCFT_INTEGER, 12},
      {"structure past the end", Longs({MQCFT_INTEGER, 20, 0, 0}), false, MQCFT_INTEGER, 20},
      {"zero length never moves on", Longs({MQCFT_INTEGER, 0, 0, 0}), false, MQCFT_INTEGER, 0},
      {"no room for type and length", Longs({MQCFT_INTEGER}), false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PcfParameter parm;
    EXPECT_EQ(ReadPcfParameter(c.bytes.data(), static_cast<std::int64_t>(c.bytes.size()), 0, parm), c.ok);
    // Type and length are expected after a refusal too, once 8 bytes are there to read them from;
    // with only 4 bytes both stay 0.
    EXPECT_EQ(parm.type, c.type);
    EXPECT_EQ(parm.struc_length, c.struc_length);
  }
}

TEST(PcfResponse, ParameterFieldsAndOffsets) {
  // The structure starts at offset 8, behind two filler values, and its 20 fixed bytes put the
  // text at 8 + 20 = 28.
  std::vector<MQBYTE> bytes = Longs({0, 0, MQCFT_STRING, 24, MQCACF_ESCAPE_TEXT, 0, 3}, 4);
  std::memcpy(bytes.data() + 28, "abc", 3);
  PcfParameter parm;
  ASSERT_TRUE(ReadPcfParameter(bytes.data(), static_cast<std::int64_t>(bytes.size()), 8, parm));
  EXPECT_EQ(parm.parameter, MQCACF_ESCAPE_TEXT);
  EXPECT_EQ(parm.string_offset, 28);
  EXPECT_EQ(parm.string_length, 3);
  EXPECT_FALSE(ReadPcfParameter(bytes.data(), static_cast<std::int64_t>(bytes.size()), -4, parm));
  // The 32 bytes end at offset 32, which leaves no type or length to read.
  EXPECT_FALSE(ReadPcfParameter(bytes.data(), static_cast<std::int64_t>(bytes.size()), 32, parm));

  const std::vector<MQBYTE> integer = Longs({MQCFT_INTEGER, 16, 1234, -5});
  ASSERT_TRUE(ReadPcfParameter(integer.data(), 16, 0, parm));
  EXPECT_EQ(parm.parameter, 1234);
  EXPECT_EQ(parm.value, -5);
}

}  // namespace
}  // namespace korvane
