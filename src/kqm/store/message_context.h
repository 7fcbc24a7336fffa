// Identifiers and context that a put gives a message: unique MsgIds and CorrelIds, and the
// default context (put date and time in GMT, application type and name, user). Thread-safe.
#ifndef KQM_STORE_MESSAGE_CONTEXT_H_
#define KQM_STORE_MESSAGE_CONTEXT_H_

#include <cmqc.h>

#include <string>
#include <string_view>

namespace kqm {

/// A new 24-byte identifier, unique across processes and restarts: "KQM", a per-process random
/// nonce (new after fork) and a counter.
void NewMessageId(MQBYTE24 id);

/// Fills PutDate (YYYYMMDD) and PutTime (HHMMSSTH) with the current GMT time.
void SetPutDateTime(MQCHAR8 date, MQCHAR8 time);
/// Sets the identity and origin context of a put with default context.
void SetDefaultContext(MQMD* md);
/// Blanks every context field (MQPMO_NO_CONTEXT).
void ClearContext(MQMD* md);
/// Sets the origin context only (MQPMO_SET_IDENTITY_CONTEXT keeps the identity fields).
void SetOriginContext(MQMD* md);

/// Copies `text` into the fixed field `field` of `size` bytes, blank-padded (truncated if longer).
void SetField(char* field, size_t size, std::string_view text);
/// A fixed field as text: stops at the first NUL, trailing blanks removed.
std::string FieldText(const char* field, size_t size);

template <size_t N>
void SetField(char (&field)[N], std::string_view text) {
  SetField(field, N, text);
}
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return FieldText(field, N);
}

/// True when all `size` bytes are zero.
bool AllZero(const void* bytes, size_t size);

}  // namespace kqm

#endif  // KQM_STORE_MESSAGE_CONTEXT_H_
