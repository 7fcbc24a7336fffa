// Encoding of PCF responses (tested by pcf_test.cc).
#include "kqm/cmdserver/pcf_response.h"

#include <cmqcfc.h>

#include <cstring>

#include "kqm/cmdserver/pcf_bytes.h"

namespace kqm {
namespace {

using pcf::AppendLong;
using pcf::ReadLong;

// Builds one complete message: a 36-byte header announcing one parameter, then the string
// structure. Two lines totalling 37 bytes with their line feeds give a structure of 60 bytes and a
// message of 96.
std::string Encode(const mqsc::Response& response, int32_t command, int32_t sequence, bool last) {
  std::string text;
  for (const std::string& line : response.lines) text.append(line).push_back('\n');
  int32_t string_length = static_cast<int32_t>(text.size());
  // Adding 3 before the integer division rounds up to a multiple of 4: text of 37 or 40 bytes
  // gives 60, text of 41 gives 64.
  int32_t struc_length = (MQCFST_STRUC_LENGTH_FIXED + string_length + 3) / 4 * 4;

  std::string out;
  out.reserve(MQCFH_STRUC_LENGTH + struc_length);
  AppendLong(&out, MQCFT_RESPONSE);
  AppendLong(&out, MQCFH_STRUC_LENGTH);
  AppendLong(&out, MQCFH_VERSION_1);
  AppendLong(&out, command);
  AppendLong(&out, sequence);
  AppendLong(&out, last ? MQCFC_LAST : MQCFC_NOT_LAST);
  AppendLong(&out, response.comp_code);
  AppendLong(&out, response.reason);
  AppendLong(&out, 1);
  AppendLong(&out, MQCFT_STRING);
  AppendLong(&out, struc_length);
  AppendLong(&out, MQCACF_ESCAPE_TEXT);
  AppendLong(&out, MQCCSI_DEFAULT);
  // Counts the text without its padding, which lets a reader leave the nulls out.
  AppendLong(&out, string_length);
  out.append(text);
  out.append(static_cast<size_t>(struc_length - MQCFST_STRUC_LENGTH_FIXED - string_length), '\0');
  return out;
}

}  // namespace

// Clears the result first, so nothing from an earlier message survives. After a false return, the
// fields read up to the failure stay set.
bool DecodeResponse(std::string_view message, PcfResponse* response) {
  *response = PcfResponse{};
  if (message.size() < MQCFH_STRUC_LENGTH || ReadLong(message, 4) != MQCFH_STRUC_LENGTH) return false;
  response->type = ReadLong(message, 0);
  response->command = ReadLong(message, 12);
  response->sequence = ReadLong(message, 16);
  response->control = ReadLong(message, 20);
  response->comp_code = ReadLong(message, 24);
  response->reason = ReadLong(message, 28);
  response->parameter_count = ReadLong(message, 32);
  size_t offset = MQCFH_STRUC_LENGTH;
  for (int32_t i = 0; i < response->parameter_count; ++i) {
    // The offset never passes the message size, so this unsigned subtraction cannot wrap.
    if (message.size() - offset < 8) return false;
    int32_t type = ReadLong(message, offset);
    int32_t length = ReadLong(message, offset + 4);
    // The minimum of 8 makes each pass advance, and the upper bound keeps the next offset inside
    // the message.
    if (length < 8 || static_cast<size_t>(length) > message.size() - offset) return false;
    if (type == MQCFT_STRING) {
      // StringLength lies at bytes 16 to 19 of the structure, so the fixed part must be present
      // before it is read.
      if (length < MQCFST_STRUC_LENGTH_FIXED) return false;
      int32_t string_length = ReadLong(message, offset + 16);
      if (string_length < 0 || string_length > length - MQCFST_STRUC_LENGTH_FIXED) return false;
      if (ReadLong(message, offset + 8) == MQCACF_ESCAPE_TEXT) {
        response->text.append(message.substr(offset + MQCFST_STRUC_LENGTH_FIXED, string_length));
      }
    }
    offset += static_cast<size_t>(length);
  }
  return true;
}

std::vector<std::string> EncodeResponses(const std::vector<mqsc::Response>& responses, int32_t command) {
  std::vector<std::string> messages;
  for (size_t i = 0; i < responses.size(); ++i) {
    messages.push_back(Encode(responses[i], command, static_cast<int32_t>(i + 1), i + 1 == responses.size()));
  }
  return messages;
}

}  // namespace kqm
