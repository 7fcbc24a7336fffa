// The PCF escape request that carries one MQSC command text to a command server.
//
// Layout (native integers): an MQCFH (Type MQCFT_COMMAND, StrucLength 36, Version 1, Command
// MQCMD_ESCAPE, MsgSeqNumber 1, Control MQCFC_LAST, CompCode 0, Reason 0, ParameterCount 2), an MQCFIN
// MQIACF_ESCAPE_TYPE = MQET_MQSC, and an MQCFST MQCACF_ESCAPE_TEXT (CodedCharSetId MQCCSI_DEFAULT)
// holding the text without a terminating null, padded with nulls to a multiple of 4 bytes.
#pragma once

#include <cmqc.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace korvane {

/// StrucLength of the MQCFST for a text of `text_len` bytes: 20 + the text, rounded up to 4.
std::int64_t EscapeStringStrucLength(std::int64_t text_len);

/// Length of the whole request: MQCFH + MQCFIN (52 bytes) + the MQCFST.
std::int64_t EscapeRequestLength(std::int64_t text_len);

/// Bytes of the cleared area the request is built in: ((length + 16) / 16 + 1) * 16.
std::int64_t EscapeRequestAreaSize(std::int64_t request_len);

/// Writes the request for `text` into `area` (cleared, EscapeRequestAreaSize bytes at least) and
/// returns its length. Throws std::bad_alloc when the area cannot be had.
std::int64_t BuildEscapeRequest(std::string_view text, std::vector<MQBYTE>& area);

}  // namespace korvane
