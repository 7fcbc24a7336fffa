// MQINQMP: the value of a property of a message handle, by name or by a name ending in "%" that
// selects several (MQIMPO_INQ_FIRST / _INQ_NEXT walk them with the property cursor), converted
// to another type or CCSID and encoding when asked. Tests: mqi/message_properties_test.cc.
#include <algorithm>

#include "kqm/mqi/message_handles.h"
#include "kqm/mqi/property_structs.h"
#include "kqm/mqi/structs.h"
#include "kqm/mqi/text_conversion.h"

namespace kqm {
namespace {

// Looks up one property of a message handle and returns its value, type, name and descriptor to
// the caller. After the arguments are checked, Select picks the property and hands back a copy,
// which is then converted in type, converted in value, and written out. The cursor kept in the
// message handle links successive calls: Select both reads and moves it. Conversions work on the
// copy, so the stored property keeps its own type and encoding.
constexpr MQLONG kAllImpoOptions = MQIMPO_CONVERT_TYPE | MQIMPO_QUERY_LENGTH | MQIMPO_INQ_NEXT |
                                   MQIMPO_INQ_PROP_UNDER_CURSOR | MQIMPO_CONVERT_VALUE;

// Finds the property the inquiry is for, moving the cursor unless only the length is asked for.
MQLONG Select(MessageHandle* m, const MQIMPO& impo, const std::string& pattern, Property* out) {
  // Stays empty for a "%" pattern, which PropertySelected has to match by the pattern instead.
  std::string full;
  if (!pattern.ends_with('%')) {
    MQLONG r = FullPropertyName(pattern, m->validate, &full);
    if (r != MQRC_NONE) return r;
  }
  int at = -1;
  if (impo.Options & MQIMPO_INQ_PROP_UNDER_CURSOR) {
    if (m->cursor < 0 || m->cursor_deleted) return MQRC_PROPERTY_NOT_AVAILABLE;
    at = m->cursor;
  } else {
    // INQ_NEXT continues after the cursor only while the same name is asked for.
    size_t from = (impo.Options & MQIMPO_INQ_NEXT) && m->cursor_name == pattern
                      ? static_cast<size_t>(m->cursor + 1)
                      : 0;
    // With the cursor on 2 and the same pattern, INQ_NEXT starts at 3; with a different pattern it
    // starts at 0 again. Stopping at the first match keeps stored order, and when nothing is left
    // the cursor stays where it was.
    for (size_t i = from; i < m->props.size() && at < 0; i++) {
      if (PropertySelected(m->props[i], pattern, full)) at = static_cast<int>(i);
    }
    if (at < 0) return MQRC_PROPERTY_NOT_AVAILABLE;
  }
  // A length query leaves the cursor alone, so the same INQ_NEXT can be repeated with a large
  // enough buffer and still find this property.
  if (!(impo.Options & MQIMPO_QUERY_LENGTH)) {
    m->cursor = at;
    m->cursor_deleted = false;
    m->cursor_name = pattern;
  }
  *out = m->props[static_cast<size_t>(at)];
  return MQRC_NONE;
}

// Converts the value for MQIMPO_CONVERT_VALUE; returns the warning (0 when none).
MQLONG ConvertValue(const MQIMPO& impo, Property* p, MQLONG* encoding) {
  if (p->type == MQTYPE_STRING) {
    // A requested CCSID that is zero or negative means UTF-8, 1208.
    MQLONG want = impo.RequestedCCSID == MQCCSI_APPL || impo.RequestedCCSID <= 0
                      ? 1208
                      : impo.RequestedCCSID;
    std::string converted;
    if (want != p->ccsid) {
      // On failure the value and its CCSID are both left as they were, so ReturnedCCSID still
      // describes the bytes the caller gets.
      if (!ConvertText(p->value, p->ccsid, want, &converted)) return MQRC_PROP_VALUE_NOT_CONVERTED;
      p->value = std::move(converted);
      p->ccsid = want;
    }
    return MQRC_NONE;
  }
  // Swapping a copy keeps p whole when the swap fails; *encoding then stays at the native value
  // the caller preset.
  std::string swapped = p->value;
  if (!SwapForEncoding(p->type, impo.RequestedEncoding, &swapped)) {
    return MQRC_PROP_VALUE_NOT_CONVERTED;
  }
  p->value = std::move(swapped);
  *encoding = impo.RequestedEncoding;
  return MQRC_NONE;
}

// Returns the property's short name through ReturnedName, when the caller gave a buffer.
MQLONG ReturnName(const Property& p, MQIMPO* impo, void* base) {
  std::string name = ShortPropertyName(p.name);
  // The full length is set before the buffer is looked at, so a caller with no buffer or a short
  // one learns the size needed. A 12-byte name with VSBufSize 8 gives VSLength 12 and copies
  // nothing.
  impo->ReturnedName.VSLength = static_cast<MQLONG>(name.size());
  impo->ReturnedName.VSCCSID = 1208;
  char* buffer = CharvBuffer(impo->ReturnedName, base);
  if (!buffer) return MQRC_NONE;
  if (impo->ReturnedName.VSBufSize < static_cast<MQLONG>(name.size())) {
    return MQRC_PROPERTY_NAME_TOO_BIG;
  }
  memcpy(buffer, name.data(), name.size());
  return MQRC_NONE;
}

}  // namespace
}  // namespace kqm

using namespace kqm;

extern "C" void MQINQMP(MQHCONN Hconn, MQHMSG Hmsg, PMQVOID pInqPropOpts, PMQVOID pName,
                        PMQVOID pPropDesc, PMQLONG pType, MQLONG ValueLength, PMQVOID pValue,
                        PMQLONG pDataLength, PMQLONG pCompCode, PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    MQLONG reason = CheckPropertyHconn(Hconn);
    if (reason != MQRC_NONE) return SetReason(pCompCode, pReason, reason);
    MQIMPO impo;
    MQPD pd;
    if ((reason = ReadOptions(pInqPropOpts, MQIMPO_STRUC_ID, &impo, MQRC_IMPO_ERROR)) != 0 ||
        (reason = ReadOptions(pPropDesc, MQPD_STRUC_ID, &pd, MQRC_PD_ERROR)) != 0) {
      return SetReason(pCompCode, pReason, reason);
    }
    MQLONG o = impo.Options;
    // INQ_NEXT and INQ_PROP_UNDER_CURSOR name different properties, so together they are refused,
    // as is any bit outside kAllImpoOptions.
    if ((o & ~kAllImpoOptions) ||
        ((o & MQIMPO_INQ_NEXT) && (o & MQIMPO_INQ_PROP_UNDER_CURSOR))) {
      return SetReason(pCompCode, pReason, MQRC_OPTIONS_ERROR);
    }
    if (!pType) return SetReason(pCompCode, pReason, MQRC_PROPERTY_TYPE_ERROR);
    MQLONG wanted = *pType;
    if ((o & MQIMPO_CONVERT_TYPE) && wanted != MQTYPE_AS_SET &&
        (PropertyValueSize(wanted) == -2 || wanted == MQTYPE_NULL)) {
      return SetReason(pCompCode, pReason, MQRC_PROPERTY_TYPE_ERROR);
    }
    if (ValueLength < 0) return SetReason(pCompCode, pReason, MQRC_BUFFER_LENGTH_ERROR);
    if (ValueLength > 0 && !pValue) return SetReason(pCompCode, pReason, MQRC_BUFFER_ERROR);
    if (!pDataLength) return SetReason(pCompCode, pReason, MQRC_DATA_LENGTH_ERROR);
    std::string pattern;
    if ((reason = ReadPropertyName(pName, &pattern)) != MQRC_NONE) {
      return SetReason(pCompCode, pReason, reason);
    }
    Property p;
    reason = UseMessageHandle(Hmsg, Hconn, [&](MessageHandle* m) {
      return Select(m, impo, pattern, &p);
    });
    if (reason != MQRC_NONE) return SetReason(pCompCode, pReason, reason);
    // The type is converted before the value because ConvertValue branches on the resulting type:
    // an integer turned into a string needs its CCSID handled, not its bytes swapped.
    if ((o & MQIMPO_CONVERT_TYPE) && wanted != MQTYPE_AS_SET) {
      Property converted;
      if ((reason = ConvertPropertyType(p, wanted, &converted)) != MQRC_NONE) {
        return SetReason(pCompCode, pReason, reason);
      }
      p = std::move(converted);
    }
    MQLONG warning = MQRC_NONE;
    MQLONG encoding = MQENC_NATIVE;
    if (o & MQIMPO_CONVERT_VALUE) warning = ConvertValue(impo, &p, &encoding);
    impo.ReturnedEncoding = encoding;
    impo.ReturnedCCSID = p.type == MQTYPE_STRING ? p.ccsid : 0;
    if ((reason = ReturnName(p, &impo, pInqPropOpts)) != MQRC_NONE) {
      // The options go back even on this failure, since they carry the VSLength the caller needs
      // for a larger name buffer.
      memcpy(pInqPropOpts, &impo, sizeof impo);
      return SetReason(pCompCode, pReason, reason);
    }
    memcpy(pInqPropOpts, &impo, sizeof impo);
    pd.Support = p.support;
    pd.Context = p.context;
    pd.CopyOptions = p.copy_options;
    memcpy(pPropDesc, &pd, sizeof pd);
    *pType = p.type;
    // Measured after both conversions, so it is the length of what is returned and not of what is
    // stored.
    MQLONG length = static_cast<MQLONG>(p.value.size());
    *pDataLength = length;
    if (!(o & MQIMPO_QUERY_LENGTH)) {
      // A value that is too long is cut, not withheld: 20 bytes into a ValueLength of 8 copies 8
      // and reports a data length of 20.
      if (length > 0 && ValueLength > 0) {
        memcpy(pValue, p.value.data(), static_cast<size_t>(std::min(length, ValueLength)));
      }
      // A conversion warning takes precedence over truncation; the caller can still see the cut by
      // comparing *pDataLength with ValueLength.
      if (length > ValueLength && warning == MQRC_NONE) warning = MQRC_PROPERTY_VALUE_TOO_BIG;
    }
    SetCodes(pCompCode, pReason, warning ? MQCC_WARNING : MQCC_OK, warning);
  });
}
