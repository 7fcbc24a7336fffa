// MQSETMP and MQDLTMP: setting and deleting the properties of a message handle, at the position
// the options say (the first of that name, the property cursor that MQINQMP left, or the end).
// Tests: mqi/message_properties_test.cc.
#include "kqm/mqi/message_handles.h"
#include "kqm/mqi/property_structs.h"
#include "kqm/mqi/structs.h"

namespace kqm {
namespace {

// Changes the ordered property list of a message handle. MQSETMP first turns the caller's
// structures, name and value into a checked Property, and only then enters the handle through
// UseMessageHandle, where the name is made full and Place stores the result. MQDLTMP takes the
// same route but finds one entry, by cursor or by name, and erases it. Both keep the handle's
// cursor index in step with the list as entries shift, and a refused call leaves the list as it
// was.
constexpr MQLONG kCursorOptions = MQSMPO_SET_PROP_UNDER_CURSOR | MQSMPO_SET_PROP_AFTER_CURSOR |
                                  MQSMPO_SET_PROP_BEFORE_CURSOR;

// The property MQSETMP describes, checked. The name is checked later, against the handle's rules.
MQLONG ReadNewProperty(const MQSMPO& smpo, const MQPD& pd, MQLONG type, MQLONG length,
                       const void* value, Property* p) {
  if (pd.Context != MQPD_NO_CONTEXT && pd.Context != MQPD_USER_CONTEXT) return MQRC_PD_ERROR;
  int size = PropertyValueSize(type);
  // PropertyValueSize gives -2 for a type it does not know and -1 for one of variable length,
  // which the length check below lets through.
  if (size == -2 || type == MQTYPE_AS_SET) return MQRC_PROPERTY_TYPE_ERROR;
  // Only a string may be null-terminated. For other types the marker, a negative number, goes on
  // to fail the length check.
  if (length == MQVL_NULL_TERMINATED && type == MQTYPE_STRING) {
    if (!value) return MQRC_BUFFER_ERROR;
    length = static_cast<MQLONG>(strlen(static_cast<const char*>(value)));
  }
  // A fixed-size type needs its exact length: MQTYPE_INT32 with length 8 is refused, while a
  // string may have any length from 0 up.
  if (length < 0 || (size >= 0 && length != size)) return MQRC_BUFFER_LENGTH_ERROR;
  if (length > 0 && !value) return MQRC_BUFFER_ERROR;
  p->type = type;
  p->value.assign(static_cast<const char*>(value), static_cast<size_t>(length));
  // Big-endian numbers are reversed here, once, so that the stored value has the byte order in
  // which ReadInteger and ReadFloat copy it out.
  if (!SwapForEncoding(type, smpo.ValueEncoding, &p->value)) return MQRC_SOURCE_INTEGER_ENC_ERROR;
  // MQCCSI_APPL, zero and negative values all mean UTF-8 here, so a stored ccsid is positive.
  p->ccsid = smpo.ValueCCSID == MQCCSI_APPL || smpo.ValueCCSID <= 0 ? 1208 : smpo.ValueCCSID;
  p->support = pd.Support;
  p->context = pd.Context;
  p->copy_options = pd.CopyOptions;
  return MQRC_NONE;
}

// Places `p` in the handle as `options` say.
MQLONG Place(MessageHandle* m, MQLONG options, Property p) {
  auto& props = m->props;
  // The cursor can be -1, for instance after MQDLTMP erased the first property, so it must be
  // checked before it serves as an index.
  bool cursor = m->cursor >= 0 && m->cursor < static_cast<int>(props.size());
  if (options & kCursorOptions) {
    // Replacing needs the property itself to be there still. Inserting needs only a position, so a
    // deleted property under the cursor does not prevent it.
    if (!cursor || ((options & MQSMPO_SET_PROP_UNDER_CURSOR) && m->cursor_deleted)) {
      return MQRC_PROPERTY_NOT_AVAILABLE;
    }
    if (options & MQSMPO_SET_PROP_UNDER_CURSOR) {
      // The whole property is replaced, its name included; the old and new names are not compared.
      props[static_cast<size_t>(m->cursor)] = std::move(p);
    } else if (options & MQSMPO_SET_PROP_AFTER_CURSOR) {
      props.insert(props.begin() + m->cursor + 1, std::move(p));
    } else {
      props.insert(props.begin() + m->cursor, std::move(p));
      // Keeps the cursor on the same property: with the cursor at 2, the new one takes index 2 and
      // the old one moves to 3.
      m->cursor++;
    }
    return MQRC_NONE;
  }
  // Appending skips this search, so a handle can hold several properties of one name; only the
  // first of them is replaced here.
  if (!(options & MQSMPO_APPEND_PROPERTY)) {
    for (Property& q : props) {
      if (q.name == p.name) {
        q = std::move(p);
        return MQRC_NONE;
      }
    }
  }
  props.push_back(std::move(p));
  return MQRC_NONE;
}

}  // namespace
}  // namespace kqm

using namespace kqm;

extern "C" void MQSETMP(MQHCONN Hconn, MQHMSG Hmsg, PMQVOID pSetPropOpts, PMQVOID pName,
                        PMQVOID pPropDesc, MQLONG Type, MQLONG ValueLength, PMQVOID pValue,
                        PMQLONG pCompCode, PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    MQLONG reason = CheckPropertyHconn(Hconn);
    if (reason != MQRC_NONE) return SetReason(pCompCode, pReason, reason);
    MQSMPO smpo;
    MQPD pd;
    if ((reason = ReadOptions(pSetPropOpts, MQSMPO_STRUC_ID, &smpo, MQRC_SMPO_ERROR)) != 0 ||
        (reason = ReadOptions(pPropDesc, MQPD_STRUC_ID, &pd, MQRC_PD_ERROR)) != 0) {
      return SetReason(pCompCode, pReason, reason);
    }
    MQLONG o = smpo.Options;
    // The options exclude each other, so at most one bit may be set. Zero is valid and means
    // replace the first of that name or add at the end.
    if ((o & ~(kCursorOptions | MQSMPO_APPEND_PROPERTY)) ||
        __builtin_popcount(static_cast<unsigned>(o)) > 1) {
      return SetReason(pCompCode, pReason, MQRC_OPTIONS_ERROR);
    }
    std::string name;
    if ((reason = ReadPropertyName(pName, &name)) != MQRC_NONE) {
      return SetReason(pCompCode, pReason, reason);
    }
    Property p;
    if ((reason = ReadNewProperty(smpo, pd, Type, ValueLength, pValue, &p)) != MQRC_NONE) {
      return SetReason(pCompCode, pReason, reason);
    }
    reason = UseMessageHandle(Hmsg, Hconn, [&](MessageHandle* m) {
      // The percent sign is the wildcard of PropertySelected, so it is refused in a name even when
      // the handle does not validate names.
      if (name.find('%') != std::string::npos) return MQRC_PROPERTY_NAME_ERROR;
      MQLONG r = FullPropertyName(name, m->validate, &p.name);
      if (r != MQRC_NONE) return r;
      MQLONG jms_type = JmsPropertyType(p.name);
      // A JMS property has one fixed type, so JMSPriority must be MQTYPE_INT32. A null value
      // passes for any of them, and other names give 0 and are not restricted.
      if (jms_type && jms_type != p.type && p.type != MQTYPE_NULL) return MQRC_PROPERTY_TYPE_ERROR;
      return Place(m, o, std::move(p));
    });
    SetReason(pCompCode, pReason, reason);
  });
}

extern "C" void MQDLTMP(MQHCONN Hconn, MQHMSG Hmsg, PMQVOID pDltPropOpts, PMQVOID pName,
                        PMQLONG pCompCode, PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    MQLONG reason = CheckPropertyHconn(Hconn);
    if (reason != MQRC_NONE) return SetReason(pCompCode, pReason, reason);
    MQDMPO dmpo;
    if ((reason = ReadOptions(pDltPropOpts, MQDMPO_STRUC_ID, &dmpo, MQRC_DMPO_ERROR)) != 0) {
      return SetReason(pCompCode, pReason, reason);
    }
    if (dmpo.Options & ~MQDMPO_DEL_PROP_UNDER_CURSOR) {
      return SetReason(pCompCode, pReason, MQRC_OPTIONS_ERROR);
    }
    bool under_cursor = dmpo.Options & MQDMPO_DEL_PROP_UNDER_CURSOR;
    std::string name;
    // With the cursor option the name is never read, so whatever the caller passes there does not
    // matter.
    if (!under_cursor && (reason = ReadPropertyName(pName, &name)) != MQRC_NONE) {
      return SetReason(pCompCode, pReason, reason);
    }
    // One reason code serves two outcomes: no property under the cursor is a failure, but a name
    // that is not found is a warning. The callback therefore reports the completion code through
    // this variable.
    MQLONG cc = MQCC_FAILED;
    reason = UseMessageHandle(Hmsg, Hconn, [&](MessageHandle* m) {
      int at = -1;
      if (under_cursor) {
        if (m->cursor < 0 || m->cursor_deleted) return MQRC_PROPERTY_NOT_AVAILABLE;
        at = m->cursor;
      } else {
        std::string full;
        if (name.find('%') != std::string::npos) return MQRC_PROPERTY_NAME_ERROR;
        MQLONG r = FullPropertyName(name, m->validate, &full);
        if (r != MQRC_NONE) return r;
        for (size_t i = 0; i < m->props.size() && at < 0; i++) {
          if (m->props[i].name == full) at = static_cast<int>(i);
        }
        if (at < 0) {
          cc = MQCC_WARNING;  // nothing to delete
          return MQRC_PROPERTY_NOT_AVAILABLE;
        }
      }
      m->props.erase(m->props.begin() + at);
      // Entries after the erased one move down. Erasing 1 with the cursor at 3 moves it to 2,
      // still on the same property. Erasing the one under the cursor steps back and sets the flag,
      // so the position after the cursor is the property that followed.
      if (at <= m->cursor) {
        if (at == m->cursor) m->cursor_deleted = true;
        m->cursor--;
      }
      cc = MQCC_OK;
      return MQRC_NONE;
    });
    SetCodes(pCompCode, pReason, reason == MQRC_NONE ? MQCC_OK : cc, reason);
  });
}
