// Reading and writing the caller's MQI structures safely: each is checked (StrucId, Version) and
// copied into a full-size local structure; only the part the caller's Version declares is read or
// written back, so a caller's version-1 structure is never overrun. Plus the completion-code
// helpers every call uses.
#ifndef KQM_MQI_STRUCTS_H_
#define KQM_MQI_STRUCTS_H_

#include <cmqc.h>

#include <new>
#include <string>

#include "kqm/store/error_log.h"

namespace kqm {

/// Reads an MQMD of version 1 or 2 (2026 otherwise). Version-2 fields of a version-1 caller get
/// their defaults.
MQLONG ReadMd(const void* p, MQMD* md, MQLONG* version);
void WriteMd(void* p, const MQMD& md, MQLONG version);
/// Reads an MQOD of version 1 to 4 (2044 otherwise); fields past version 3 are not read.
MQLONG ReadOd(const void* p, MQOD* od, MQLONG* version);
/// Writes back ObjectName and, from version 3, ResolvedQName and ResolvedQMgrName.
void WriteOdOutputs(void* p, const MQOD& od, MQLONG version);
/// Reads an MQPMO of version 1 to 3 (2173 otherwise); the version-1 fields are used.
MQLONG ReadPmo(const void* p, MQPMO* pmo, MQLONG* version);
void WritePmoOutputs(void* p, const MQPMO& pmo);
/// Reads an MQGMO of version 1 to 4 (2186 otherwise); version-2 fields of a version-1 caller get
/// their defaults.
MQLONG ReadGmo(const void* p, MQGMO* gmo, MQLONG* version);
void WriteGmoOutputs(void* p, const MQGMO& gmo, MQLONG version);

/// Makes the character fields of `md` blank-padded: a NUL and what follows it become blanks.
void BlankPadNames(MQMD* md);

/// The text of a fixed name field (up to its first NUL, trailing blanks removed).
std::string NameOf(const char* field, size_t size);

/// Sets the caller's completion and reason codes (either pointer may be null).
inline void SetCodes(PMQLONG cc, PMQLONG rc, MQLONG comp, MQLONG reason) {
  if (cc) *cc = comp;
  if (rc) *rc = reason;
}
/// CC 0 for reason 0, else CC 2 (failed).
inline void SetReason(PMQLONG cc, PMQLONG rc, MQLONG reason) {
  SetCodes(cc, rc, reason == 0 ? MQCC_OK : MQCC_FAILED, reason);
}

/// Runs `body` and turns any exception (memory exhaustion, in practice) into a failed call, so
/// that nothing escapes the library. `call` (the calling MQI function's name) is what the error
/// log records for failures inside `body`.
template <typename Body>
void Guarded(PMQLONG cc, PMQLONG rc, Body body, const char* call = __builtin_FUNCTION()) {
  CallScope scope(call);
  try {
    body();
  } catch (const std::bad_alloc&) {
    SetReason(cc, rc, MQRC_STORAGE_NOT_AVAILABLE);
  } catch (...) {
    SetReason(cc, rc, MQRC_UNEXPECTED_ERROR);
  }
}

}  // namespace kqm

#endif  // KQM_MQI_STRUCTS_H_
