// Tests of the PCF request decoder and the response encoder.
#include <gtest/gtest.h>

#include <cmqcfc.h>

#include <functional>

#include "kqm/cmdserver/pcf_bytes.h"
#include "kqm/cmdserver/pcf_request.h"
#include "kqm/cmdserver/pcf_response.h"

namespace kqm {
namespace {

// Overwrites one 32-bit field in place in native byte order. The copy needs no alignment, but
// there is no bounds check: offset + 4 must not exceed the message size.
void SetLong(std::string* message, size_t offset, int32_t value) {
  std::memcpy(message->data() + offset, &value, sizeof value);
}

// Pins the exact bytes of a request, so that an encoder change cannot hide behind a decoder that
// changed with it. The 88 bytes are 36 for the MQCFH, 16 for the MQCFIN and 36 for the MQCFST.
TEST(EncodeEscapeRequest, LayoutAndLengths) {
  std::string request = EncodeEscapeRequest("DISPLAY QMGR.");  // 13 characters
  ASSERT_EQ(request.size(), 88u);
  // Nine integers of the MQCFH, four of the MQCFIN and five of the MQCFST. The last StrucLength is
  // 36 because 20 + 13 = 33 is rounded up, while StringLength stays 13.
  const int32_t expected[] = {1, 36, 1, 38, 1, 1, 0, 0, 2, 3, 16, 1017, 1, 4, 36, 3014, 0, 13};
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(pcf::ReadLong(request, i * 4), expected[i]) << i;
  // The text starts right after the 18 integers, at 18 * 4 = 72, and the three nulls checked next
  // fill bytes 85 to 87.
  EXPECT_EQ(request.substr(72, 13), "DISPLAY QMGR.");
  EXPECT_EQ(request.substr(85), std::string(3, '\0'));
  // Twelve characters already fill a multiple of 4, so nothing is padded: 72 + 12 = 84. An empty
  // text leaves just the fixed parts.
  EXPECT_EQ(EncodeEscapeRequest("DISPLAY QMGR").size(), 84u);
  EXPECT_EQ(EncodeEscapeRequest("").size(), 72u);
}

// Each case alters a good request in a way the decoder has to tolerate, and names the text that
// must still come out.
TEST(DecodeEscapeRequest, WellFormedRequests) {
  struct Case {
    std::function<void(std::string*)> change;
    // In the null case byte 76 is 72 + 4, the blank after PING, so the text ends there although
    // StringLength still says 9.
    const char* text;
  } cases[] = {
      {[](std::string*) {}, "PING QMGR"},
      {[](std::string* m) { SetLong(m, 8, 3); }, "PING QMGR"},                 // MQCFH version 3
      {[](std::string* m) { SetLong(m, 68, 4); }, "PING"},                     // StringLength shorter
      {[](std::string* m) { (*m)[76] = '\0'; }, "PING"},                       // cut at a null
      {[](std::string* m) { m->append("trailing bytes"); }, "PING QMGR"},      // ignored after the count
  };
  for (const Case& c : cases) {
    // A fresh request for each case keeps one change from leaking into the next.
    std::string message = EncodeEscapeRequest("PING QMGR");
    c.change(&message);
    std::string text;
    int32_t command = 0;
    PcfFault fault;
    ASSERT_TRUE(DecodeEscapeRequest(message, &text, &command, &fault)) << fault.why;
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(command, MQCMD_ESCAPE);
  }
}

// Each case breaks a good request in one respect and pins both the reason code and the exact
// wording, so rewording a fault message means changing this table too.
TEST(DecodeEscapeRequest, EveryMalformationHasItsReason) {
  // Offsets: MQCFH 0-35, MQCFIN 36-51, MQCFST 52-71, text from 72 ("PING QMGR" padded to 84 bytes).
  struct Case {
    // Labels the case in failure output, since all cases share one loop.
    const char* what;
    std::function<void(std::string*)> change;
    int32_t reason;
    const char* why;
  } cases[] = {
      {"empty", [](std::string* m) { m->clear(); }, MQRCCF_CFH_LENGTH_ERROR,
       "the message of 0 bytes is shorter than an MQCFH (36 bytes)"},
      {"short header", [](std::string* m) { m->resize(35); }, MQRCCF_CFH_LENGTH_ERROR,
       "the message of 35 bytes is shorter than an MQCFH (36 bytes)"},
      {"type", [](std::string* m) { SetLong(m, 0, MQCFT_RESPONSE); }, MQRCCF_CFH_TYPE_ERROR, "MQCFH Type is 2, not 1"},
      {"header length", [](std::string* m) { SetLong(m, 4, 40); }, MQRCCF_CFH_LENGTH_ERROR,
       "MQCFH StrucLength is 40, not 36"},
      {"version 0", [](std::string* m) { SetLong(m, 8, 0); }, MQRCCF_CFH_VERSION_ERROR,
       "MQCFH Version is 0, not 1 to 3"},
      {"version 4", [](std::string* m) { SetLong(m, 8, 4); }, MQRCCF_CFH_VERSION_ERROR,
       "MQCFH Version is 4, not 1 to 3"},
      {"command", [](std::string* m) { SetLong(m, 12, 1); }, MQRCCF_CFH_COMMAND_ERROR,
       "MQCFH Command is 1, not MQCMD_ESCAPE (38)"},
      {"negative count", [](std::string* m) { SetLong(m, 32, -1); }, MQRCCF_CFH_PARM_COUNT_ERROR,
       "MQCFH ParameterCount is -1"},
      {"count 0", [](std::string* m) { SetLong(m, 32, 0); }, MQRCCF_PARM_COUNT_TOO_SMALL,
       "the request lacks MQIACF_ESCAPE_TYPE and MQCACF_ESCAPE_TEXT"},
      {"count 1", [](std::string* m) { SetLong(m, 32, 1); }, MQRCCF_PARM_COUNT_TOO_SMALL,
       "the request lacks MQCACF_ESCAPE_TEXT"},
      {"count 3", [](std::string* m) { SetLong(m, 32, 3); }, MQRCCF_CFH_PARM_COUNT_ERROR,
       "MQCFH ParameterCount is 3, the message holds 2 parameters"},
      {"huge count", [](std::string* m) { SetLong(m, 32, 0x7fffffff); }, MQRCCF_CFH_PARM_COUNT_ERROR,
       "MQCFH ParameterCount is 2147483647, the message holds 2 parameters"},
      {"no parameters", [](std::string* m) { m->resize(36); }, MQRCCF_CFH_PARM_COUNT_ERROR,
       "MQCFH ParameterCount is 2, the message holds 0 parameters"},
      {"integer length", [](std::string* m) { SetLong(m, 40, 20); }, MQRCCF_CFIN_LENGTH_ERROR,
       "parameter 1: MQCFIN StrucLength is 20, not 16"},
      {"integer cut", [](std::string* m) { m->resize(48); }, MQRCCF_CFIN_LENGTH_ERROR,
       "parameter 1: the MQCFIN runs past the message end"},
      {"integer id", [](std::string* m) { SetLong(m, 44, 1018); }, MQRCCF_CFH_PARM_COUNT_ERROR,
       "parameter 1: integer parameter 1018 is not MQIACF_ESCAPE_TYPE (1017)"},
      {"escape type", [](std::string* m) { SetLong(m, 48, 2); }, MQRCCF_ESCAPE_TYPE_ERROR,
       "MQIACF_ESCAPE_TYPE is 2, not MQET_MQSC (1)"},
      {"unknown structure", [](std::string* m) { SetLong(m, 52, 5); }, MQRCCF_CFH_PARM_COUNT_ERROR,
       "parameter 2: structure type 5 is neither MQCFT_INTEGER nor MQCFT_STRING"},
      {"string length small", [](std::string* m) { SetLong(m, 56, 16); }, MQRCCF_CFST_LENGTH_ERROR,
       "parameter 2: MQCFST StrucLength 16 is below 20, not a multiple of 4 or past the message end"},
      {"string length odd", [](std::string* m) { SetLong(m, 56, 30); }, MQRCCF_CFST_LENGTH_ERROR,
       "parameter 2: MQCFST StrucLength 30 is below 20, not a multiple of 4 or past the message end"},
      {"string past end", [](std::string* m) { SetLong(m, 56, 1 << 30); }, MQRCCF_CFST_LENGTH_ERROR,
       "parameter 2: MQCFST StrucLength 1073741824 is below 20, not a multiple of 4 or past the message end"},
      {"message cut in string", [](std::string* m) { m->resize(80); }, MQRCCF_CFST_LENGTH_ERROR,
       "parameter 2: MQCFST StrucLength 32 is below 20, not a multiple of 4 or past the message end"},
      {"string length negative", [](std::string* m) { SetLong(m, 68, -5); }, MQRCCF_CFST_LENGTH_ERROR,
       "parameter 2: MQCFST StringLength -5 does not fit StrucLength 32"},
      {"string length too big", [](std::string* m) { SetLong(m, 68, 13); }, MQRCCF_CFST_LENGTH_ERROR,
       "parameter 2: MQCFST StringLength 13 does not fit StrucLength 32"},
      {"string id", [](std::string* m) { SetLong(m, 60, 2015); }, MQRCCF_CFH_PARM_COUNT_ERROR,
       "parameter 2: string parameter 2015 is not MQCACF_ESCAPE_TEXT (3014)"},
      {"integer twice",
       [](std::string* m) {
         // Copies the MQCFIN at bytes 36 to 51 and inserts it at 52, which moves the MQCFST to 68.
         // The repeated integer thereby becomes parameter 2.
         std::string integer = m->substr(36, 16);
         m->insert(52, integer);
         // Raises ParameterCount to match, because bytes beyond the counted parameters are
         // ignored.
         SetLong(m, 32, 3);
       },
       MQRCCF_CFH_PARM_COUNT_ERROR, "parameter 2: integer parameter 1017 repeated"},
      {"string twice",
       [](std::string* m) {
         // Everything from 52 on is the 32-byte MQCFST, so the message grows from 84 to 116 bytes
         // and its copy is parameter 3.
         m->append(m->substr(52));
         SetLong(m, 32, 3);
       },
       MQRCCF_CFH_PARM_COUNT_ERROR, "parameter 3: string parameter 3014 repeated"},
      {"string only",
       [](std::string* m) {
         // Without the 16 bytes of the MQCFIN the string structure moves up to offset 36. The
         // count of 1 then agrees with the contents, leaving the absent escape type as the sole
         // fault.
         m->erase(36, 16);
         SetLong(m, 32, 1);
       },
       MQRCCF_PARM_COUNT_TOO_SMALL, "the request lacks MQIACF_ESCAPE_TYPE"},
  };
  for (const Case& c : cases) {
    std::string message = EncodeEscapeRequest("PING QMGR");
    c.change(&message);
    std::string text;
    int32_t command = 0;
    PcfFault fault;
    EXPECT_FALSE(DecodeEscapeRequest(message, &text, &command, &fault)) << c.what;
    EXPECT_EQ(fault.reason, c.reason) << c.what;
    EXPECT_EQ(fault.why, c.why) << c.what;
  }
}

// The 20-character text needs no padding, so the request has 92 bytes and sizes 0 to 91 are tried.
// Even losing the last byte must be refused.
TEST(DecodeEscapeRequest, EveryTruncationIsRefused) {
  std::string whole = EncodeEscapeRequest("DISPLAY QUEUE(*) ALL");
  for (size_t size = 0; size < whole.size(); ++size) {
    std::string text;
    int32_t command = 0;
    PcfFault fault;
    EXPECT_FALSE(DecodeEscapeRequest(whole.substr(0, size), &text, &command, &fault)) << size;
    // Zero is the initial value of PcfFault, so this proves that the decoder set a reason.
    EXPECT_NE(fault.reason, 0) << size;
  }
}

// Checks the first message byte by byte and the second through DecodeResponse, which covers both
// the layout and the round trip.
TEST(EncodeResponses, SequenceControlAndText) {
  std::vector<mqsc::Response> responses = {
      {0, 0, {"KQM8010I: Queue details.", "   QUEUE(A)"}},
      {2, MQRCCF_COMMAND_FAILED, {"KQM8100E: Queue 'B' not found."}},
  };
  std::vector<std::string> messages = EncodeResponses(responses, MQCMD_ESCAPE);
  ASSERT_EQ(messages.size(), 2u);
  std::string text = "KQM8010I: Queue details.\n   QUEUE(A)\n";  // 37 characters
  // The 37 characters are padded to 40 behind a 36-byte header and a 20-byte fixed string part.
  ASSERT_EQ(messages[0].size(), 36u + 20u + 40u);
  // Nine header integers, then five of the string structure, whose 60 is 20 + 37 + 3 while its
  // length field keeps 37.
  const int32_t header[] = {MQCFT_RESPONSE, 36, 1, MQCMD_ESCAPE, 1, MQCFC_NOT_LAST, 0, 0, 1,
                            MQCFT_STRING,   60, MQCACF_ESCAPE_TEXT, 0, 37};
  for (size_t i = 0; i < std::size(header); ++i) EXPECT_EQ(pcf::ReadLong(messages[0], i * 4), header[i]) << i;
  EXPECT_EQ(messages[0].substr(56, 37), text);
  EXPECT_EQ(messages[0].substr(93), std::string(3, '\0'));

  PcfResponse second;
  ASSERT_TRUE(DecodeResponse(messages[1], &second));
  EXPECT_EQ(second.type, MQCFT_RESPONSE);
  EXPECT_EQ(second.sequence, 2);
  EXPECT_EQ(second.control, MQCFC_LAST);
  EXPECT_EQ(second.comp_code, 2);
  // The response was built with MQRCCF_COMMAND_FAILED; the literal also pins the value of that
  // constant.
  EXPECT_EQ(second.reason, 3008);
  EXPECT_EQ(second.parameter_count, 1);
  // The line feed added by the encoder stays in the decoded text.
  EXPECT_EQ(second.text, "KQM8100E: Queue 'B' not found.\n");
  EXPECT_EQ(messages[1].size() % 4, 0u);
}

// The text "x" and its line feed make a structure of 24 bytes and a message of 60. Cuts below 36
// bytes fail the header check, and longer ones fail in the parameter walk. The loop covers sizes 0
// to 56.
TEST(DecodeResponse, RefusesMalformedMessages) {
  std::string good = EncodeResponses({{0, 0, {"x"}}}, MQCMD_ESCAPE)[0];
  PcfResponse response;
  EXPECT_TRUE(DecodeResponse(good, &response));
  for (size_t size = 0; size < good.size() - 3; ++size) {
    EXPECT_FALSE(DecodeResponse(good.substr(0, size), &response)) << size;
  }
}

}  // namespace
}  // namespace kqm
