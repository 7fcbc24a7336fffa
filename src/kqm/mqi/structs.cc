// Checked copies of the caller's MQI structures.
#include "kqm/mqi/structs.h"

#include <cstddef>
#include <cstring>

#include "kqm/store/message_context.h"

namespace kqm {
namespace {

bool HasId(const void* p, const char* id) { return memcmp(p, id, 4) == 0; }

MQLONG VersionOf(const void* p) {
  MQLONG v;
  memcpy(&v, static_cast<const char*>(p) + 4, sizeof v);
  return v;
}

}  // namespace

MQLONG ReadMd(const void* p, MQMD* md, MQLONG* version) {
  if (!p || !HasId(p, MQMD_STRUC_ID)) return MQRC_MD_ERROR;
  MQLONG v = VersionOf(p);
  if (v != MQMD_VERSION_1 && v != MQMD_VERSION_2) return MQRC_MD_ERROR;
  static const MQMD kDefault = {MQMD_DEFAULT};
  *md = kDefault;
  memcpy(md, p, v == MQMD_VERSION_1 ? MQMD_LENGTH_1 : MQMD_LENGTH_2);
  *version = v;
  return MQRC_NONE;
}

void WriteMd(void* p, const MQMD& md, MQLONG version) {
  MQMD out = md;
  out.Version = version;
  memcpy(p, &out, version == MQMD_VERSION_1 ? MQMD_LENGTH_1 : MQMD_LENGTH_2);
}

MQLONG ReadOd(const void* p, MQOD* od, MQLONG* version) {
  if (!p || !HasId(p, MQOD_STRUC_ID)) return MQRC_OD_ERROR;
  MQLONG v = VersionOf(p);
  if (v < MQOD_VERSION_1 || v > 4) return MQRC_OD_ERROR;
  static const MQOD kDefault = {MQOD_DEFAULT};
  *od = kDefault;
  size_t size = v == 1 ? MQOD_LENGTH_1 : v == 2 ? MQOD_LENGTH_2 : MQOD_LENGTH_3;
  memcpy(od, p, size);
  *version = v;
  return MQRC_NONE;
}

void WriteOdOutputs(void* p, const MQOD& od, MQLONG version) {
  char* out = static_cast<char*>(p);
  memcpy(out + offsetof(MQOD, ObjectName), od.ObjectName, sizeof od.ObjectName);
  if (version >= MQOD_VERSION_3) {
    memcpy(out + offsetof(MQOD, ResolvedQName), od.ResolvedQName, sizeof od.ResolvedQName);
    memcpy(out + offsetof(MQOD, ResolvedQMgrName), od.ResolvedQMgrName, sizeof od.ResolvedQMgrName);
  }
}

MQLONG ReadPmo(const void* p, MQPMO* pmo, MQLONG* version) {
  if (!p || !HasId(p, MQPMO_STRUC_ID)) return MQRC_PMO_ERROR;
  MQLONG v = VersionOf(p);
  if (v < MQPMO_VERSION_1 || v > 3) return MQRC_PMO_ERROR;
  memcpy(pmo, p, sizeof *pmo);
  *version = v;
  return MQRC_NONE;
}

void WritePmoOutputs(void* p, const MQPMO& pmo) {
  char* out = static_cast<char*>(p);
  memcpy(out + offsetof(MQPMO, ResolvedQName), pmo.ResolvedQName, sizeof pmo.ResolvedQName);
  memcpy(out + offsetof(MQPMO, ResolvedQMgrName), pmo.ResolvedQMgrName, sizeof pmo.ResolvedQMgrName);
}

MQLONG ReadGmo(const void* p, MQGMO* gmo, MQLONG* version) {
  if (!p || !HasId(p, MQGMO_STRUC_ID)) return MQRC_GMO_ERROR;
  MQLONG v = VersionOf(p);
  if (v < MQGMO_VERSION_1 || v > 4) return MQRC_GMO_ERROR;
  static const MQGMO kDefault = {MQGMO_DEFAULT};
  *gmo = kDefault;
  memcpy(gmo, p, v == MQGMO_VERSION_1 ? MQGMO_LENGTH_1 : MQGMO_LENGTH_2);
  *version = v;
  return MQRC_NONE;
}

void WriteGmoOutputs(void* p, const MQGMO& gmo, MQLONG version) {
  char* out = static_cast<char*>(p);
  memcpy(out + offsetof(MQGMO, ResolvedQName), gmo.ResolvedQName, sizeof gmo.ResolvedQName);
  if (version >= MQGMO_VERSION_2) {
    memcpy(out + offsetof(MQGMO, GroupStatus), &gmo.GroupStatus, 4);
  }
}

std::string NameOf(const char* field, size_t size) { return FieldText(field, size); }

}  // namespace kqm
