// Decoding of command-server requests: a PCF escape request is an MQCFH (Type MQCFT_COMMAND, Command
// MQCMD_ESCAPE) followed by an MQCFIN MQIACF_ESCAPE_TYPE (MQET_MQSC) and an MQCFST MQCACF_ESCAPE_TEXT
// holding one MQSC command, all integers in the native encoding. Every malformation is refused with
// the fitting MQRCCF reason and a text naming the field; the decoder reads only inside the message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kqm {

struct PcfFault {
  int32_t reason = 0;  ///< MQRCCF_*
  std::string why;     ///< e.g. "MQCFH StrucLength is 40, not 36"
};

/// Decodes `message`; returns true with the MQSC text (cut at its first null), or false with `fault`.
/// `command` receives the request's MQCFH Command when the header could be read (else MQCMD_ESCAPE).
bool DecodeEscapeRequest(std::string_view message, std::string* text, int32_t* command, PcfFault* fault);

/// The escape request for MQSC command `text`: MQCFH, MQCFIN, MQCFST padded with nulls to a multiple
/// of 4 bytes (a 13-character text gives 88 bytes).
std::string EncodeEscapeRequest(std::string_view text);

}  // namespace kqm
