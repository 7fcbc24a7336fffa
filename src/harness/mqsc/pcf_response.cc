// Covered by pcf_response_test.cc.
#include "harness/mqsc/pcf_response.h"

#include <cmqcfc.h>

#include <cstring>

namespace korvane {
namespace {

// Copies the bytes because `offset` need not be aligned for an MQLONG. The caller must have
// checked that four bytes are there.
MQLONG LongAt(const MQBYTE* data, std::int64_t offset) {
  MQLONG value = 0;
  std::memcpy(&value, data + offset, sizeof value);
  return value;
}

constexpr std::int64_t kTypeAndLength = 8;

}  // namespace

bool ReadPcfHeader(const MQBYTE* data, std::int64_t length, PcfHeader& header) {
  // Clears values left from an earlier response, since the caller may reuse the object.
  header = PcfHeader{};
  if (data == nullptr || length < MQCFH_STRUC_LENGTH) return false;
  MQCFH cfh;
  std::memcpy(&cfh, data, sizeof cfh);
  header.type = cfh.Type;
  header.struc_length = cfh.StrucLength;
  header.control = cfh.Control;
  header.comp_code = cfh.CompCode;
  header.reason = cfh.Reason;
  header.parameter_count = cfh.ParameterCount;
  // The fields are filled before this check, so on false they may hold values that must not be
  // relied on.
  return cfh.StrucLength >= MQCFH_STRUC_LENGTH && cfh.StrucLength <= length;
}

bool ReadPcfParameter(const MQBYTE* data, std::int64_t length, std::int64_t offset, PcfParameter& out) {
  out = PcfParameter{};
  if (data == nullptr || offset < 0 || offset + kTypeAndLength > length) return false;
  out.type = LongAt(data, offset);
  out.struc_length = LongAt(data, offset + 4);
  // Compares with the bytes left from `offset`, so a structure ending exactly at the end is
  // accepted.
  if (out.struc_length < kTypeAndLength || out.struc_length > length - offset) return false;
  switch (out.type) {
    case MQCFT_INTEGER:
      if (out.struc_length < MQCFIN_STRUC_LENGTH) return false;
      out.parameter = LongAt(data, offset + 8);
      out.value = LongAt(data, offset + 12);
      return true;
    case MQCFT_STRING:
      if (out.struc_length < MQCFST_STRUC_LENGTH_FIXED) return false;
      out.parameter = LongAt(data, offset + 8);
      out.string_length = LongAt(data, offset + 16);
      out.string_offset = offset + MQCFST_STRUC_LENGTH_FIXED;
      // With a StrucLength of 32, StringLength may be 0 to 12.
      return out.string_length >= 0 && out.string_length <= out.struc_length - MQCFST_STRUC_LENGTH_FIXED;
    // Other types are accepted so that the caller can step over them by StrucLength.
    default: return true;
  }
}

}  // namespace korvane
