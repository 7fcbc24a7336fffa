// MQCHARV access for the property calls.
#include "kqm/mqi/property_structs.h"

namespace kqm {

MQLONG ReadCharv(const MQCHARV& v, const void* base, size_t max, std::string* out) {
  const char* at = static_cast<const char*>(v.VSPtr);
  // An offset of zero or less counts as no address, because offset zero would be the start of the
  // holding structure itself.
  if (!at && v.VSOffset > 0) at = static_cast<const char*>(base) + v.VSOffset;
  if (v.VSLength == MQVS_NULL_TERMINATED) {
    if (!at) return MQRC_PROPERTY_NAME_ERROR;
    // Looking one byte past max tells a string of exactly max bytes from a longer one: with max 4,
    // "abcd" gives 4 and passes, "abcde" gives 5 and is refused.
    size_t n = strnlen(at, max + 1);
    if (n == 0 || n > max) return MQRC_PROPERTY_NAME_LENGTH_ERR;
    out->assign(at, n);
    return MQRC_NONE;
  }
  // The sign is tested before the cast, since a negative length would become a huge size_t.
  if (v.VSLength <= 0 || static_cast<size_t>(v.VSLength) > max) {
    return MQRC_PROPERTY_NAME_LENGTH_ERR;
  }
  if (!at) return MQRC_PROPERTY_NAME_ERROR;
  out->assign(at, static_cast<size_t>(v.VSLength));
  return MQRC_NONE;
}

MQLONG ReadPropertyName(const void* name, std::string* out) {
  if (!name) return MQRC_PROPERTY_NAME_ERROR;
  const auto* v = static_cast<const MQCHARV*>(name);
  return ReadCharv(*v, v, MQ_MAX_PROPERTY_NAME_LENGTH, out);
}

char* CharvBuffer(const MQCHARV& v, void* base) {
  if (v.VSPtr) return static_cast<char*>(v.VSPtr);
  if (v.VSOffset > 0) return static_cast<char*>(base) + v.VSOffset;
  return nullptr;
}

}  // namespace kqm
