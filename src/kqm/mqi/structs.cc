// Checked copies of the caller's MQI structures.
#include "kqm/mqi/structs.h"

#include <cstddef>
#include <cstring>

#include "kqm/store/message_context.h"

namespace kqm {
namespace {

bool HasId(const void* p, const char* id) { return memcmp(p, id, 4) == 0; }

// The version is the MQLONG straight after the four-character StrucId. It is copied out with
// memcpy, so the caller's pointer need not be aligned, and it is read only after the StrucId has
// matched.
MQLONG VersionOf(const void* p) {
  MQLONG v;
  memcpy(&v, static_cast<const char*>(p) + 4, sizeof v);
  return v;
}

}  // namespace

// Nothing is written to md or version until both the StrucId and the version are accepted, so a
// failed call leaves them unchanged.
MQLONG ReadMd(const void* p, MQMD* md, MQLONG* version) {
  if (!p || !HasId(p, MQMD_STRUC_ID)) return MQRC_MD_ERROR;
  MQLONG v = VersionOf(p);
  if (v != MQMD_VERSION_1 && v != MQMD_VERSION_2) return MQRC_MD_ERROR;
  static const MQMD kDefault = {MQMD_DEFAULT};
  *md = kDefault;
  // The caller's bytes are laid over the defaults only as far as its version reaches. For version
  // 1 the copy stops at MQMD_LENGTH_1, and the later fields keep their default values.
  memcpy(md, p, v == MQMD_VERSION_1 ? MQMD_LENGTH_1 : MQMD_LENGTH_2);
  *version = v;
  return MQRC_NONE;
}

// The version is set on a local copy, so the caller gets back the version it declared whatever
// md.Version holds, and no more bytes than that version has.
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
  static const size_t kSizes[] = {MQOD_LENGTH_1, MQOD_LENGTH_2, MQOD_LENGTH_3, MQOD_LENGTH_4};
  // The range check above keeps the index inside kSizes: version 1 picks entry 0 and version 4
  // picks entry 3.
  memcpy(od, p, kSizes[v - 1]);
  *version = v;
  return MQRC_NONE;
}

// Only output fields are copied back, each at its own offset, so the caller's input fields stay as
// they were. The resolved names lie beyond the end of a version-1 or version-2 structure, hence
// the version test.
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
  if (v < MQPMO_VERSION_1 || v > MQPMO_VERSION_3) return MQRC_PMO_ERROR;
  static const MQPMO kDefault = {MQPMO_DEFAULT};
  static const size_t kSizes[] = {MQPMO_LENGTH_1, MQPMO_LENGTH_2, MQPMO_LENGTH_3};
  *pmo = kDefault;
  memcpy(pmo, p, kSizes[v - 1]);
  *version = v;
  return MQRC_NONE;
}

// No version is needed here because both resolved names belong to the version-1 part, which every
// accepted MQPMO has.
void WritePmoOutputs(void* p, const MQPMO& pmo) {
  char* out = static_cast<char*>(p);
  memcpy(out + offsetof(MQPMO, ResolvedQName), pmo.ResolvedQName, sizeof pmo.ResolvedQName);
  memcpy(out + offsetof(MQPMO, ResolvedQMgrName), pmo.ResolvedQMgrName, sizeof pmo.ResolvedQMgrName);
}

MQLONG ReadGmo(const void* p, MQGMO* gmo, MQLONG* version) {
  if (!p || !HasId(p, MQGMO_STRUC_ID)) return MQRC_GMO_ERROR;
  MQLONG v = VersionOf(p);
  if (v < MQGMO_VERSION_1 || v > MQGMO_VERSION_4) return MQRC_GMO_ERROR;
  static const MQGMO kDefault = {MQGMO_DEFAULT};
  static const size_t kSizes[] = {MQGMO_LENGTH_1, MQGMO_LENGTH_2, MQGMO_LENGTH_3, MQGMO_LENGTH_4};
  *gmo = kDefault;
  memcpy(gmo, p, kSizes[v - 1]);
  *version = v;
  return MQRC_NONE;
}

void WriteGmoOutputs(void* p, const MQGMO& gmo, MQLONG version) {
  char* out = static_cast<char*>(p);
  memcpy(out + offsetof(MQGMO, ResolvedQName), gmo.ResolvedQName, sizeof gmo.ResolvedQName);
  if (version >= MQGMO_VERSION_2) {
    // The four bytes start at GroupStatus, a single character, and run on over the one-character
    // fields that follow it in MQGMO.
    memcpy(out + offsetof(MQGMO, GroupStatus), &gmo.GroupStatus, 4);
  }
  if (version >= MQGMO_VERSION_3) {
    memcpy(out + offsetof(MQGMO, MsgToken), gmo.MsgToken, sizeof gmo.MsgToken);
    memcpy(out + offsetof(MQGMO, ReturnedLength), &gmo.ReturnedLength, sizeof gmo.ReturnedLength);
  }
}

// A field without a NUL is already full and stays unchanged. In the 8-byte Format, "ABC" followed
// by a NUL and leftover bytes becomes "ABC" and five blanks.
void BlankPadNames(MQMD* md) {
  auto pad = [](char* field, size_t size) {
    char* nul = static_cast<char*>(memchr(field, '\0', size));
    if (nul) memset(nul, ' ', size - static_cast<size_t>(nul - field));
  };
  pad(md->Format, sizeof md->Format);
  pad(md->ReplyToQ, sizeof md->ReplyToQ);
  pad(md->ReplyToQMgr, sizeof md->ReplyToQMgr);
  pad(md->UserIdentifier, sizeof md->UserIdentifier);
  pad(md->ApplIdentityData, sizeof md->ApplIdentityData);
  pad(md->PutApplName, sizeof md->PutApplName);
  pad(md->PutDate, sizeof md->PutDate);
  pad(md->PutTime, sizeof md->PutTime);
  pad(md->ApplOriginData, sizeof md->ApplOriginData);
}

std::string NameOf(const char* field, size_t size) { return FieldText(field, size); }

}  // namespace kqm
