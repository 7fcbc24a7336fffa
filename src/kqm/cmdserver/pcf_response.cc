// Encoding of PCF responses (tested by pcf_test.cc).
#include "kqm/cmdserver/pcf_response.h"

#include <cmqcfc.h>

#include <cstring>

namespace kqm {
namespace {

void AppendLong(std::string* out, int32_t value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  out->append(bytes, sizeof value);
}

std::string Encode(const mqsc::Response& response, int32_t command, int32_t sequence, bool last) {
  std::string text;
  for (const std::string& line : response.lines) text.append(line).push_back('\n');
  int32_t string_length = static_cast<int32_t>(text.size());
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
  AppendLong(&out, string_length);
  out.append(text);
  out.append(static_cast<size_t>(struc_length - MQCFST_STRUC_LENGTH_FIXED - string_length), '\0');
  return out;
}

}  // namespace

std::vector<std::string> EncodeResponses(const std::vector<mqsc::Response>& responses, int32_t command) {
  std::vector<std::string> messages;
  for (size_t i = 0; i < responses.size(); ++i) {
    messages.push_back(Encode(responses[i], command, static_cast<int32_t>(i + 1), i + 1 == responses.size()));
  }
  return messages;
}

}  // namespace kqm
