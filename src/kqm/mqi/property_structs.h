// Reading the arguments of the property calls: the small version-1 option structures (MQCMHO,
// MQDMHO, MQSMPO, MQIMPO, MQDMPO, MQPD, MQMHBO, MQBMHO) and the variable-length strings (MQCHARV)
// that name properties.
#ifndef KQM_MQI_PROPERTY_STRUCTS_H_
#define KQM_MQI_PROPERTY_STRUCTS_H_

#include <cmqc.h>

#include <cstring>
#include <string>

namespace kqm {

/// Copies the caller's structure `p` of StrucId `id` into `*out`; `error` when `p` is null or its
/// StrucId or Version (1 is the only one) is wrong.
template <typename T>
MQLONG ReadOptions(const void* p, const char* id, T* out, MQLONG error) {
  if (!p || memcmp(p, id, 4) != 0) return error;
  memcpy(out, p, sizeof *out);
  return out->Version == 1 ? MQRC_NONE : error;
}

/// The string `v` describes: VSLength bytes (or up to a NUL for MQVS_NULL_TERMINATED) at VSPtr,
/// or at VSOffset from `base` (the start of the structure that holds `v`) when VSPtr is null.
/// Returns MQRC_PROPERTY_NAME_LENGTH_ERR for a length that is not valid (at most `max`) and
/// MQRC_PROPERTY_NAME_ERROR for a string with no address.
MQLONG ReadCharv(const MQCHARV& v, const void* base, size_t max, std::string* out);

/// The property name the caller's MQCHARV `name` (a parameter of its own) gives; as ReadCharv,
/// and MQRC_PROPERTY_NAME_ERROR when `name` is null.
MQLONG ReadPropertyName(const void* name, std::string* out);

/// Where the caller wants a string returned through `v` (VSPtr, else VSOffset from `base`), or
/// null when it gave no buffer.
char* CharvBuffer(const MQCHARV& v, void* base);

}  // namespace kqm

#endif  // KQM_MQI_PROPERTY_STRUCTS_H_
