// ResolveCmqValue and the message-set element prefixes. Covered by cmq_value_test.cc.
#include "harness/mqmd/cmq_value.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "harness/core/mcb.h"
#include "harness/core/numbers.h"
#include "harness/core/test_info_blk.h"
#include "harness/log/catalogue.h"

namespace korvane {
namespace {

constexpr std::size_t kMaxWarnedName = 128;  // longest name shown in W199
constexpr std::string_view kValueIgnored = "Value ignored";
constexpr std::string_view kUsingFirst = "Using first 8 characters";  // the same words for every width
constexpr std::string_view kUsingAsIs = "Using data as is";
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// The result is a view into the caller's text, not a copy. An empty or all-blank text gives an
// empty view; without the early return, substr would throw for a start of npos.
std::string_view Trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(kWhiteSpace);
  return text.substr(first, last - first + 1);
}

void Warn(MCB& mcb, const TestInfoBlk* test, std::string_view name, const CmqFamilyInfo& family,
          std::string_view reason) {
  LogMsg(mcb, 199, test ? test->number : 0, std::string(name.substr(0, kMaxWarnedName)), family.prefix, reason);
}

/// Finds the names of a text one after the other.
class NameScanner {
 public:
  NameScanner(std::string_view text, std::size_t min_length) : text_(text), min_length_(min_length) {}

  /// The next name, or none (the position then stays where it was).
  std::optional<std::string_view> Next() {
    // pos_ never passes the end, so the unsigned subtraction cannot wrap. The rest is counted from
    // the separator or junk in front of a name, not from its MQ.
    if (text_.size() - pos_ < min_length_) return std::nullopt;
    std::size_t start = text_.find("MQ", pos_);
    if (start == std::string_view::npos) return std::nullopt;
    std::size_t end = text_.find_first_of(" \t\n\v\f\r+|", start);
    if (end == std::string_view::npos) end = text_.size();
    // The position stops on the separator, not behind it, so the closing plus sign of MQGMO_WAIT+
    // counts as remaining text. A name has at least the characters MQ, so each successful call
    // moves forward and a loop over Next ends.
    pos_ = end;
    return text_.substr(start, end - start);
  }

  /// True while characters are left behind the last name taken.
  bool Remains() const { return pos_ < text_.size(); }

 private:
  std::string_view text_;
  std::size_t min_length_;
  std::size_t pos_ = 0;
};

/// The value of a whole text that is a decimal number, held to the 32-bit range; none otherwise.
std::optional<std::int32_t> DecimalNumber(std::string_view text) {
  if (!IsInteger(text)) return std::nullopt;
  bool negative = text.front() == '-';
  std::int64_t value = 0;
  // Holding the running value at 2^32 keeps a number of any length from overflowing 64 bits, and
  // 2^32 is still outside the 32-bit range for either sign: 99999999999 stops at 4294967296 and
  // the clamp below makes it 2147483647.
  for (char c : text.substr(negative ? 1 : 0)) {
    value = std::min<std::int64_t>(value * 10 + (c - '0'), std::int64_t{1} << 32);
  }
  if (negative) value = -value;
  value = std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(value);
}

// With 0x4001 in the field, an on value of 4 gives 0x4005 and an off value of 1 gives 0x4000. The
// marker counts as an empty field, since ORing into it would leave marker bits in the result. A
// setting name discards what earlier names did, but later names still act on it.
std::int32_t Apply(const CmqName& name, std::int32_t field) {
  switch (name.effect) {
    case CmqEffect::kOn: return field == kCmqMarker ? name.value : (field | name.value);
    case CmqEffect::kOff: return field == kCmqMarker ? 0 : (field & ~name.value);
    case CmqEffect::kSetting: return name.value;
  }
  return field;
}

std::int32_t ResolveInteger(MCB& mcb, const TestInfoBlk* test, std::int32_t field, std::string_view text,
                            const CmqFamilyInfo& family, CmqFamily id) {
  // A number replaces the field even in a flags family; it is not ORed in.
  if (std::optional<std::int32_t> number = DecimalNumber(text)) return *number;
  NameScanner scanner(Trimmed(text), family.min_length);
  if (family.shape == CmqShape::kNumber) {
    std::optional<std::string_view> name = scanner.Next();
    if (!name) {
      Warn(mcb, test, "", family, kValueIgnored);
      return field;
    }
    // Anything after the first name is dropped without a warning.
    if (const CmqName* known = FindCmqName(id, *name)) return known->value;
    Warn(mcb, test, *name, family, kValueIgnored);
    return field;
  }
  // An unknown name costs a warning but not the names around it: the field keeps the bits gathered
  // so far and the scan goes on.
  while (std::optional<std::string_view> name = scanner.Next()) {
    if (const CmqName* known = FindCmqName(id, *name)) {
      field = Apply(*known, field);
    } else {
      Warn(mcb, test, *name, family, kValueIgnored);
    }
  }
  // Next leaves the position alone when it finds nothing, so left-over text is noticed here. An
  // empty text leaves nothing over and passes silently, while the number branch above warns about
  // it.
  if (scanner.Remains()) Warn(mcb, test, "", family, kValueIgnored);
  return field;
}

/// Pads the field and copies the literal text in, cut to the width.
void CopyLiteral(std::span<unsigned char> field, std::string_view text, char pad) {
  std::fill(field.begin(), field.end(), static_cast<unsigned char>(pad));
  std::memcpy(field.data(), text.data(), std::min(text.size(), field.size()));
}

// Names are looked for in the trimmed text, but the length check and the literal copy use the text
// as given, so its blanks count and are kept.
void ResolveText(MCB& mcb, const TestInfoBlk* test, std::span<unsigned char> field, std::string_view text,
                 const CmqFamilyInfo& family, CmqFamily id) {
  NameScanner scanner(Trimmed(text), family.min_length);
  std::optional<std::string_view> name = scanner.Next();
  if (name) {
    if (const CmqName* known = FindCmqName(id, *name)) {
      std::memcpy(field.data(), known->bytes.data(), std::min(known->bytes.size(), field.size()));
      return;
    }
    // An unknown name that fits is taken as data without a warning: in the 8-character Format,
    // MQFMT_XY passes, while MQFMT_XYZ is reported and cut. Overlong text in which no name is
    // found is cut silently.
    if (family.unknown == CmqUnknownName::kCut) {
      if (text.size() > family.width) Warn(mcb, test, *name, family, kUsingFirst);
    } else if (name->starts_with("MQM")) {
      Warn(mcb, test, *name, family, kUsingAsIs);
    }
  }
  CopyLiteral(field, text, family.pad);
}

}  // namespace

// This repeats the scan and lookup at the start of ResolveText without logging or writing. The two
// must change together, or the answer no longer matches what the field receives.
bool CmqTextNamesConstant(std::string_view text, CmqFamily family) {
  NameScanner scanner(Trimmed(text), CmqFamilyOf(family).min_length);
  std::optional<std::string_view> name = scanner.Next();
  return name && FindCmqName(family, *name) != nullptr;
}

void ResolveCmqValue(MCB& mcb, const TestInfoBlk* test, std::span<unsigned char> field,
                     std::optional<std::span<const unsigned char>> default_value, std::string_view text,
                     CmqFamily family) {
  const CmqFamilyInfo& info = CmqFamilyOf(family);
  field = field.first(std::min(field.size(), info.width));
  // The default goes in before the names, because flags build on it and an unresolved number
  // leaves it standing.
  if (default_value) std::memcpy(field.data(), default_value->data(), std::min(field.size(), default_value->size()));
  if (info.shape == CmqShape::kText || info.shape == CmqShape::kBytes) {
    ResolveText(mcb, test, field, text, info, family);
    return;
  }
  std::int32_t value = 0;
  // memcpy makes no demand on the alignment of the caller's bytes. A span shorter than four bytes
  // fills only part of value; the rest stays 0.
  std::memcpy(&value, field.data(), std::min(field.size(), sizeof value));
  value = ResolveInteger(mcb, test, value, text, info, family);
  std::memcpy(field.data(), &value, std::min(field.size(), sizeof value));
}

void ResolveCmqValue(MCB& mcb, const TestInfoBlk* test, MQLONG& field, std::optional<MQLONG> default_value,
                     std::string_view text, CmqFamily family) {
  const CmqFamilyInfo& info = CmqFamilyOf(family);
  // A text or bytes family treats the MQLONG as four raw bytes, so a wider value is cut to its
  // first four.
  if (info.shape == CmqShape::kText || info.shape == CmqShape::kBytes) {
    ResolveCmqValue(mcb, test, std::span(reinterpret_cast<unsigned char*>(&field), sizeof field),
                    default_value ? std::optional(std::span(reinterpret_cast<const unsigned char*>(&*default_value),
                                                            sizeof(MQLONG)))
                                  : std::nullopt,
                    text, family);
    return;
  }
  if (default_value) field = *default_value;
  field = ResolveInteger(mcb, test, field, text, info, family);
}

namespace {

// Each prefix ends in its only underscore, so none is the beginning of another: MQCC_ does not
// catch a name starting with MQCCSI_.
struct ElementPrefix {
  std::string_view prefix;
  CmqFamily family;
};

// In the order they are tested.
const ElementPrefix kCharPrefixes[] = {
    {"MQMD_", CmqFamily::kMqmd},       {"MQFMT_", CmqFamily::kMqfmt},   {"MQMI_", CmqFamily::kMqmi},
    {"MQCI_", CmqFamily::kMqci},       {"MQGI_", CmqFamily::kMqgi},     {"MQACT_", CmqFamily::kMqact},
    {"MQRFH_", CmqFamily::kMqrfh},     {"MQIIH_", CmqFamily::kMqiih},   {"MQIAUT_", CmqFamily::kMqiaut},
    {"MQITII_", CmqFamily::kMqitii},   {"MQITS_", CmqFamily::kMqits},   {"MQICM_", CmqFamily::kMqicm},
    {"MQISS_", CmqFamily::kMqiss},     {"MQCIH_", CmqFamily::kMqcih},   {"MQCFAC_", CmqFamily::kMqcfac},
    {"MQCFUNC_", CmqFamily::kMqcfunc}, {"MQCSC_", CmqFamily::kMqcsc},
};
const ElementPrefix kHexPrefixes[] = {
    {"MQRFH_", CmqFamily::kMqrfh},     {"MQIIH_", CmqFamily::kMqiih},   {"MQCIH_", CmqFamily::kMqcih},
    {"MQCUOWC_", CmqFamily::kMqcuowc}, {"MQCADSD_", CmqFamily::kMqcadsd}, {"MQCCT_", CmqFamily::kMqcct},
    {"MQCTES_", CmqFamily::kMqctes},
};
const ElementPrefix kIntegerPrefixes[] = {
    {"MQMD_", CmqFamily::kMqmd},     {"MQRO_", CmqFamily::kMqro},     {"MQMT_", CmqFamily::kMqmt},
    {"MQEI_", CmqFamily::kMqei},     {"MQFB_", CmqFamily::kMqfb},     {"MQENC_", CmqFamily::kMqenc},
    {"MQCCSI_", CmqFamily::kMqccsi}, {"MQPRI_", CmqFamily::kMqpri},   {"MQPER_", CmqFamily::kMqper},
    {"MQAT_", CmqFamily::kMqat},     {"MQMF_", CmqFamily::kMqmf},     {"MQOL_", CmqFamily::kMqol},
    {"MQRFH_", CmqFamily::kMqrfh},   {"MQIIH_", CmqFamily::kMqiih},   {"MQCIH_", CmqFamily::kMqcih},
    {"MQCRC_", CmqFamily::kMqcrc},   {"MQCC_", CmqFamily::kMqcc},     {"MQRC_", CmqFamily::kMqrc},
    {"MQCGWI_", CmqFamily::kMqcgwi}, {"MQCLT_", CmqFamily::kMqclt},   {"MQCODL_", CmqFamily::kMqcodl},
};

std::span<const ElementPrefix> PrefixesOf(CmqElementKind kind) {
  switch (kind) {
    case CmqElementKind::kChar: return kCharPrefixes;
    case CmqElementKind::kHex: return kHexPrefixes;
    case CmqElementKind::kInteger: return kIntegerPrefixes;
  }
  return {};
}

}  // namespace

// Only the beginning counts, unlike in the scanner: "x MQMT_REPLY" is ordinary data here. A match
// does not promise a known name either, as MQMT_BOGUS still selects kMqmt for an integer element.
std::optional<CmqFamily> CmqElementFamily(CmqElementKind kind, std::string_view text) {
  text = Trimmed(text);
  for (const ElementPrefix& p : PrefixesOf(kind)) {
    if (text.starts_with(p.prefix)) return p.family;
  }
  return std::nullopt;
}

CmqElementValue ResolveCmqElementValue(MCB& mcb, const TestInfoBlk* test, CmqElementKind kind,
                                       std::string_view text) {
  CmqElementValue result;
  text = Trimmed(text);
  std::optional<CmqFamily> family = CmqElementFamily(kind, text);
  if (!family) return result;
  result.constant = true;
  // The marker tells a name whose value is 0 from a text that resolved to nothing, which a zeroed
  // area could not do.
  std::memcpy(result.area.data(), &kCmqMarker, sizeof kCmqMarker);
  ResolveCmqValue(mcb, test, result.area, std::nullopt, text, *family);
  // An unknown name in a text family counts as resolved, since its literal characters overwrite
  // the marker. A one-character family changes only the first byte; the other three still hold
  // marker bytes.
  result.resolved = std::memcmp(result.area.data(), &kCmqMarker, sizeof kCmqMarker) != 0;
  return result;
}

}  // namespace korvane
