// Property names, values and their conversions. Tests: mqi/properties_test.cc.
#include "kqm/mqi/properties.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "kqm/mqi/text_conversion.h"

namespace kqm {
namespace {

// The folders properties travel in; a name beginning with one of them and a "." is already full.
struct PropertyFolder {
  std::string_view name;
  bool compatibility;  // see IsCompatibilityProperty
};
constexpr PropertyFolder kPropertyFolders[] = {
    {"usr", true}, {"mcd", true}, {"jms", true}, {"mqext", true}, {"mqps", false},
};

// Takes the bare folder name without its dot and compares it exactly, so "USR" is not found. Null
// means that the name is no folder.
const PropertyFolder* FindFolder(std::string_view name) {
  for (const PropertyFolder& f : kPropertyFolders) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// One row ties the name an application uses to the full name stored in the handle and to the only
// type the property may have. The table is searched in both directions, so neither column may hold
// a duplicate.
struct JmsName {
  std::string_view jms, full;
  MQLONG type;
};
constexpr JmsName kJmsNames[] = {
    {"JMSCorrelationID", "jms.Cid", MQTYPE_STRING}, {"JMSDeliveryMode", "jms.Dlv", MQTYPE_INT32},
    {"JMSDestination", "jms.Dst", MQTYPE_STRING},   {"JMSExpiration", "jms.Exp", MQTYPE_INT64},
    {"JMSPriority", "jms.Pri", MQTYPE_INT32},       {"JMSReplyTo", "jms.Rto", MQTYPE_STRING},
    {"JMSTimestamp", "jms.Tms", MQTYPE_INT64},      {"JMSType", "mcd.Type", MQTYPE_STRING},
    {"JMSXGroupID", "jms.Gid", MQTYPE_STRING},      {"JMSXGroupSeq", "jms.Seq", MQTYPE_INT32},
};

// Words of the message-selector language, which no property may be named.
constexpr std::string_view kKeywords[] = {"NULL", "TRUE", "FALSE", "NOT",  "AND",   "OR",
                                          "BETWEEN", "LIKE", "IN", "IS", "ESCAPE"};

// Folds ASCII letters by hand, so the result does not depend on the locale and bytes of multibyte
// characters must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

bool IsNameByte(unsigned char c) {
  // Bytes from 0x80 up belong to multibyte UTF-8 characters; they are accepted without being
  // decoded.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c >= 0x80;
}

// Each part between dots is not empty, does not begin with a digit and holds name characters only.
bool PartsValid(std::string_view name) {
  size_t start = 0;
  for (;;) {
    size_t dot = name.find('.', start);
    // For the last part dot is npos, and substr then takes the rest. In "a..b" the second part is
    // empty, and in "a." the last one is; both names are refused.
    std::string_view part = name.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (part.empty() || (part[0] >= '0' && part[0] <= '9')) return false;
    for (char c : part) {
      if (!IsNameByte(static_cast<unsigned char>(c))) return false;
    }
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

// Runs only for handles that validate names, after FullPropertyName has dealt with the known JMS
// names.
MQLONG CheckName(std::string_view name) {
  if (!PartsValid(name)) return MQRC_PROPERTY_NAME_ERROR;
  // The folder prefix is dropped for the keyword and JMS checks, since "usr.null" and "null" name
  // the same property.
  std::string_view bare = name.starts_with("usr.") ? name.substr(4) : name;
  for (std::string_view k : kKeywords) {
    if (EqualsIgnoringCase(bare, k)) return MQRC_PROPERTY_NAME_ERROR;
  }
  if (name.starts_with("Body") || name.starts_with("Root")) return MQRC_PROPERTY_NAME_ERROR;
  if (bare.starts_with("JMS")) return MQRC_PROPERTY_NAME_ERROR;  // not one of the JMS names
  // Names beginning with "mq" in any case may hold one dot but not two: "mq.a" passes and "MQ.a.b"
  // is refused, while "mq_usr.a.b" is exempt.
  if (name.size() >= 2 && EqualsIgnoringCase(name.substr(0, 2), "mq") &&
      !name.starts_with("mq_usr")) {
    size_t first = name.find('.');
    if (first != std::string_view::npos && name.find('.', first + 1) != std::string_view::npos) {
      return MQRC_PROPERTY_NAME_ERROR;
    }
  }
  return MQRC_NONE;
}

// Widens a boolean or integer value to 64 bits, and returns false for other types. It does not
// check the length: the value must already hold as many bytes as PropertyValueSize gives for its
// type.
bool ReadInteger(const Property& p, int64_t* v) {
  const char* b = p.value.data();
  switch (p.type) {
    case MQTYPE_BOOLEAN:
    case MQTYPE_INT32: {
      int32_t x;
      // Copied and not cast, because the bytes of a string need not be aligned for an integer.
      memcpy(&x, b, 4);
      *v = p.type == MQTYPE_BOOLEAN ? (x != 0) : x;
      return true;
    }
    case MQTYPE_INT8: *v = static_cast<int8_t>(b[0]); return true;
    case MQTYPE_INT16: {
      int16_t x;
      memcpy(&x, b, 2);
      *v = x;
      return true;
    }
    case MQTYPE_INT64: memcpy(v, b, 8); return true;
    default: return false;
  }
}

// Widening a 32-bit float to double is exact, so no precision is lost here.
bool ReadFloat(const Property& p, double* v) {
  if (p.type == MQTYPE_FLOAT32) {
    float f;
    memcpy(&f, p.value.data(), 4);
    *v = f;
    return true;
  }
  if (p.type == MQTYPE_FLOAT64) {
    memcpy(v, p.value.data(), 8);
    return true;
  }
  return false;
}

// Stores integer `v` as `type`; false when it does not fit.
bool StoreInteger(int64_t v, MQLONG type, Property* out) {
  // The number of bytes stored follows from the argument's type, so the casts below decide the
  // width of the value.
  auto put = [out](auto x) { out->value.assign(reinterpret_cast<const char*>(&x), sizeof x); };
  switch (type) {
    case MQTYPE_BOOLEAN: put(static_cast<MQBOOL>(v != 0)); return true;
    case MQTYPE_INT8:
      // For example, 200 does not fit in MQTYPE_INT8: the result is false and the value stays
      // untouched. Only the value is written here; setting the type is up to the caller.
      if (v < INT8_MIN || v > INT8_MAX) return false;
      put(static_cast<int8_t>(v));
      return true;
    case MQTYPE_INT16:
      if (v < INT16_MIN || v > INT16_MAX) return false;
      put(static_cast<int16_t>(v));
      return true;
    case MQTYPE_INT32:
      if (v < INT32_MIN || v > INT32_MAX) return false;
      put(static_cast<int32_t>(v));
      return true;
    case MQTYPE_INT64: put(v); return true;
    // Each 64-bit integer lies within the range of a float, so there is no range check, but large
    // ones are rounded: 16777217 is stored as 16777216.
    case MQTYPE_FLOAT32: put(static_cast<float>(v)); return true;
    case MQTYPE_FLOAT64: put(static_cast<double>(v)); return true;
    default: return false;
  }
}

// Boolean is left out on purpose of its callers' branches: each of them names it separately where
// it is handled like an integer.
bool IsInteger(MQLONG type) {
  return type == MQTYPE_INT8 || type == MQTYPE_INT16 || type == MQTYPE_INT32 ||
         type == MQTYPE_INT64;
}

// The whole text must be the number: "12x" fails because parsing stops before its end, and a
// leading space fails too. One plus sign is removed first, since from_chars does not accept it.
template <typename T>
bool ParseNumber(std::string_view text, T* v) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *v);
  return ec == std::errc() && end == text.data() + text.size();
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value as UTF-8. A value with no positive ccsid, or one that cannot be converted, comes back
// with its bytes unchanged, so callers get no sign of a failed conversion.
std::string Utf8Value(const Property& p) {
  std::string out;
  if (p.ccsid != 1208 && p.ccsid > 0 && ConvertText(p.value, p.ccsid, 1208, &out)) return out;
  return p.value;
}

}  // namespace

// Properties in `into` keep their places, and new ones go to the end in the order of `from`. If
// `from` repeats a name, its last value wins.
void MergeProperties(const std::vector<Property>& from, std::vector<Property>* into) {
  for (const Property& p : from) {
    auto same = std::find_if(into->begin(), into->end(),
                             [&](const Property& q) { return q.name == p.name; });
    if (same != into->end()) {
      *same = p;
    } else {
      into->push_back(p);
    }
  }
}

bool IsPropertyFolder(std::string_view folder) { return FindFolder(folder) != nullptr; }

// "usr.a" gives true and "mqps.a" false; a name without a dot or with an unknown folder is false
// as well.
bool IsCompatibilityProperty(std::string_view full) {
  size_t dot = full.find('.');
  if (dot == std::string_view::npos) return false;
  const PropertyFolder* f = FindFolder(full.substr(0, dot));
  return f && f->compatibility;
}

// "JMSPriority" becomes "jms.Pri", "colour" becomes "usr.colour", and "usr.colour" stays as it is.
// An unknown first part is no folder, so "shop.item" becomes "usr.shop.item". On an error `full`
// is not written.
MQLONG FullPropertyName(std::string_view name, bool validate, std::string* full) {
  if (name.empty() || name.size() > MQ_MAX_PROPERTY_NAME_LENGTH) {
    return MQRC_PROPERTY_NAME_LENGTH_ERR;
  }
  // This lookup has to come before validation, because CheckName refuses names that begin with
  // "JMS".
  for (const JmsName& j : kJmsNames) {
    if (name == j.jms) {
      *full = j.full;
      return MQRC_NONE;
    }
  }
  if (validate) {
    if (MQLONG reason = CheckName(name); reason != MQRC_NONE) return reason;
  }
  size_t dot = name.find('.');
  if (dot != std::string_view::npos && IsPropertyFolder(name.substr(0, dot))) {
    *full = name;
    return MQRC_NONE;
  }
  *full = "usr.";
  full->append(name);
  return MQRC_NONE;
}

// The reverse of FullPropertyName for JMS names and the usr folder; a name in another folder keeps
// its folder, as without it the name would be read as a usr one.
std::string ShortPropertyName(const std::string& full) {
  for (const JmsName& j : kJmsNames) {
    if (full == j.full) return std::string(j.jms);
  }
  if (full.starts_with("usr.")) return full.substr(4);
  return full;
}

// Expects the full name, such as "jms.Pri"; 0 means that no particular type is required.
MQLONG JmsPropertyType(const std::string& full) {
  for (const JmsName& j : kJmsNames) {
    if (full == j.full) return j.type;
  }
  return 0;
}

// A trailing percent sign matches any ending, against the full and the short name alike: "JMS%"
// selects jms.Pri through its short name and "usr.%" selects through the full one. Without the
// sign only `pattern_full` counts.
bool PropertySelected(const Property& p, std::string_view pattern,
                      const std::string& pattern_full) {
  if (pattern.ends_with('%')) {
    std::string_view prefix = pattern.substr(0, pattern.size() - 1);
    return std::string_view(p.name).starts_with(prefix) ||
           ShortPropertyName(p.name).starts_with(prefix);
  }
  return p.name == pattern_full;
}

// -1 stands for a type of variable length and -2 for an unknown type, so callers must test for
// these before using the result as a size.
int PropertyValueSize(MQLONG type) {
  switch (type) {
    case MQTYPE_NULL: return 0;
    case MQTYPE_INT8: return 1;
    case MQTYPE_INT16: return 2;
    case MQTYPE_BOOLEAN:
    case MQTYPE_INT32:
    case MQTYPE_FLOAT32: return 4;
    case MQTYPE_INT64:
    case MQTYPE_FLOAT64: return 8;
    case MQTYPE_STRING:
    case MQTYPE_BYTE_STRING: return -1;
    default: return -2;
  }
}

// A null property is returned as it is, with its own type and not the requested one. When a
// conversion fails, `out` has the requested type and an empty value. `out` must not be the same
// object as `p`, whose value is still needed after `out` is cleared.
MQLONG ConvertPropertyType(const Property& p, MQLONG type, Property* out) {
  *out = p;
  if (type == p.type || p.type == MQTYPE_NULL) return MQRC_NONE;
  out->type = type;
  out->value.clear();
  if (type == MQTYPE_BYTE_STRING || p.type == MQTYPE_BYTE_STRING || type == MQTYPE_NULL) {
    return MQRC_PROP_CONV_NOT_SUPPORTED;
  }
  if (type == MQTYPE_STRING) {
    int64_t i;
    // Booleans are spelled out in this conversion, whereas PropertyValueText would give "1" or
    // "0".
    out->value = p.type == MQTYPE_BOOLEAN && ReadInteger(p, &i) ? (i ? "TRUE" : "FALSE")
                                                                 : PropertyValueText(p);
    out->ccsid = 1208;
    return MQRC_NONE;
  }
  if (p.type == MQTYPE_STRING) {
    std::string text = Utf8Value(p);
    if (type == MQTYPE_BOOLEAN) {
      bool yes = EqualsIgnoringCase(text, "TRUE") || text == "1";
      if (!yes && !EqualsIgnoringCase(text, "FALSE") && text != "0") {
        return MQRC_PROP_NUMBER_FORMAT_ERROR;
      }
      StoreInteger(yes, type, out);
      return MQRC_NONE;
    }
    // Parsed into a copy, because a failed parse may leave part of a value behind and `out` should
    // then stay empty.
    Property parsed = *out;
    if (!SetPropertyValueFromText(text, &parsed)) return MQRC_PROP_NUMBER_FORMAT_ERROR;
    *out = parsed;
    return MQRC_NONE;
  }
  int64_t i;
  double d;
  if (ReadInteger(p, &i)) {
    if (p.type == MQTYPE_BOOLEAN && (type == MQTYPE_FLOAT32 || type == MQTYPE_FLOAT64)) {
      return MQRC_PROP_CONV_NOT_SUPPORTED;
    }
    // A number that is too large is a format error and is not cut off: 300 as MQTYPE_INT8 fails.
    return StoreInteger(i, type, out) ? MQRC_NONE : MQRC_PROP_NUMBER_FORMAT_ERROR;
  }
  if (ReadFloat(p, &d)) {
    // Going from double to float may round. A float asked for as an integer matches neither branch
    // and is reported as not supported.
    if (type == MQTYPE_FLOAT32) {
      float f = static_cast<float>(d);
      out->value.assign(reinterpret_cast<const char*>(&f), 4);
      return MQRC_NONE;
    }
    if (type == MQTYPE_FLOAT64) {
      out->value.assign(reinterpret_cast<const char*>(&d), 8);
      return MQRC_NONE;
    }
  }
  return MQRC_PROP_CONV_NOT_SUPPORTED;
}

// Reverses big-endian numbers, and since a reversal undoes itself it serves for both directions.
// Strings and byte strings are never touched. Only a floating-point format other than IEEE gives
// false, because reordering bytes cannot convert it.
bool SwapForEncoding(MQLONG type, MQLONG encoding, std::string* value) {
  bool swap = false;
  if (IsInteger(type) || type == MQTYPE_BOOLEAN) {
    swap = (encoding & MQENC_INTEGER_MASK) == MQENC_INTEGER_NORMAL;
  } else if (type == MQTYPE_FLOAT32 || type == MQTYPE_FLOAT64) {
    MQLONG f = encoding & MQENC_FLOAT_MASK;
    if (f != MQENC_FLOAT_UNDEFINED && f != MQENC_FLOAT_IEEE_NORMAL &&
        f != MQENC_FLOAT_IEEE_REVERSED) {
      return false;
    }
    swap = f == MQENC_FLOAT_IEEE_NORMAL;
  }
  if (swap) std::reverse(value->begin(), value->end());
  return true;
}

std::string PropertyValueText(const Property& p) {
  // Room enough for the longest results: 20 characters for a 64-bit integer and 24 for a double in
  // its shortest exact form.
  char buf[64];
  int64_t i;
  double d;
  if (p.type == MQTYPE_STRING) return Utf8Value(p);
  if (p.type == MQTYPE_BYTE_STRING) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : p.value) {
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
    return out;
  }
  if (p.type == MQTYPE_BOOLEAN && ReadInteger(p, &i)) return i ? "1" : "0";
  if (ReadInteger(p, &i)) {
    auto r = std::to_chars(buf, buf + sizeof buf, i);
    return std::string(buf, r.ptr);
  }
  // Handled before ReadFloat because the widened value would print with extra digits: 0.1 as a
  // float gives "0.1", but as a double "0.10000000149011612".
  if (p.type == MQTYPE_FLOAT32) {
    float f;
    memcpy(&f, p.value.data(), 4);
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
  }
  if (ReadFloat(p, &d)) {
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
  }
  return std::string();
}

// Reads the text as the type already set in `p`, so the caller must set that first. The old value
// is cleared even when the text is refused.
bool SetPropertyValueFromText(std::string_view text, Property* p) {
  p->value.clear();
  switch (p->type) {
    case MQTYPE_NULL: return true;
    case MQTYPE_STRING:
      p->value = text;
      p->ccsid = 1208;
      return true;
    case MQTYPE_BYTE_STRING:
      if (text.size() % 2) return false;
      for (size_t k = 0; k < text.size(); k += 2) {
        int hi = HexDigit(text[k]), lo = HexDigit(text[k + 1]);
        if (hi < 0 || lo < 0) return false;
        // Two digits make one byte: "4A" gives 4 * 16 + 10 = 74. A bad digit later in the text
        // leaves the bytes before it in the value.
        p->value += static_cast<char>(hi * 16 + lo);
      }
      return true;
    case MQTYPE_BOOLEAN:
      if (text == "1" || EqualsIgnoringCase(text, "true")) return StoreInteger(1, p->type, p);
      if (text == "0" || EqualsIgnoringCase(text, "false")) return StoreInteger(0, p->type, p);
      return false;
    case MQTYPE_FLOAT32: {
      float f;
      if (!ParseNumber(text, &f)) return false;
      p->value.assign(reinterpret_cast<const char*>(&f), 4);
      return true;
    }
    case MQTYPE_FLOAT64: {
      double d;
      if (!ParseNumber(text, &d)) return false;
      p->value.assign(reinterpret_cast<const char*>(&d), 8);
      return true;
    }
    default: {
      int64_t i;
      // Parsed at full width and range-checked when stored, so "300" is a valid number but still
      // fails for MQTYPE_INT8. An unknown type fails at the first test.
      return IsInteger(p->type) && ParseNumber(text, &i) && StoreInteger(i, p->type, p);
    }
  }
}

}  // namespace kqm
