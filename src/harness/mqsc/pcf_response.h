// Reading the PCF responses of a command server: the MQCFH and the parameters behind it.
//
// Every length is checked against the bytes received, so a short or damaged response is reported
// as malformed instead of being read past its end.
#pragma once

#include <cmqc.h>

#include <cstdint>

namespace korvane {

/// The MQCFH fields that the response loop uses.
struct PcfHeader {
  MQLONG type = 0;
  MQLONG struc_length = 0;
  MQLONG control = 0;
  MQLONG comp_code = 0;
  MQLONG reason = 0;
  MQLONG parameter_count = 0;
};

/// Reads the MQCFH at the start of `data`. False when the response is shorter than an MQCFH or its
/// StrucLength is below 36 or beyond the response.
bool ReadPcfHeader(const MQBYTE* data, std::int64_t length, PcfHeader& header);

/// One parameter structure. For MQCFT_INTEGER `parameter` and `value` are set; for MQCFT_STRING
/// `parameter`, `string_offset` and `string_length`.
struct PcfParameter {
  MQLONG type = 0;
  MQLONG struc_length = 0;
  MQLONG parameter = 0;
  MQLONG value = 0;
  std::int64_t string_offset = 0;
  MQLONG string_length = 0;
};

/// Reads the parameter at `offset`. False when its Type and StrucLength do not fit in the response,
/// StrucLength is below 8 (it could never move on) or runs past the end, or an integer or string
/// parameter is shorter than its fixed part or holds a StringLength outside its structure; `out`
/// then holds what could be read (Type and StrucLength, or zeros).
bool ReadPcfParameter(const MQBYTE* data, std::int64_t length, std::int64_t offset, PcfParameter& out);

}  // namespace korvane
