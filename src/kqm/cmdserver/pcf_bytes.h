// Reading and writing the 32-bit integers of PCF structures in the native encoding, at any offset
// (PCF data in a message buffer need not be aligned).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kqm::pcf {

/// The integer at `offset`; the caller checks that 4 bytes are there.
inline int32_t ReadLong(std::string_view data, size_t offset) {
  int32_t value;
  std::memcpy(&value, data.data() + offset, sizeof value);
  return value;
}

inline void AppendLong(std::string* out, int32_t value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  out->append(bytes, sizeof value);
}

}  // namespace kqm::pcf
