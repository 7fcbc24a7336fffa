// The MQ constant names a script may write for MQ field values, grouped by family.
//
// A family is one kind of MQ field (MQMD Report, GMO Options, the Format text, a 24-byte identifier,
// ...). Each has the prefix shown in warnings, the width of the field it fills, a shape, the shortest
// text in which names are looked for at all, and the names it knows with their values. The values are
// those of the published names in <cmqc.h>; the few names whose effect differs from "set the header's
// value" say so in their effect (an "off" name clears its partner's bits, a setting name replaces the
// whole value). The table is constant for the life of the process; cmq_value.h resolves texts with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace korvane {

/// The families, in the order of the table in cmq_families.cc.
enum class CmqFamily {
  kMqro,     ///< MQMD Report (flags)
  kMqmt,     ///< MQMD MsgType
  kMqfmt,    ///< MQMD Format (8 characters, blank-padded)
  kMqmi,     ///< MQMD MsgId (24 bytes)
  kMqci,     ///< MQMD CorrelId (24 bytes)
  kMqgi,     ///< MQMD GroupId (24 bytes)
  kMqact,    ///< MQMD AccountingToken (32 bytes)
  kMqat,     ///< MQMD PutApplType
  kMqmf,     ///< MQMD MsgFlags (flags)
  kMqmo,     ///< GMO MatchOptions (flags)
  kMqgmo,    ///< GMO Options (flags)
  kMqpmo,    ///< PMO Options (flags)
  kMqmd,     ///< MQMD Version
  kMqei,     ///< MQMD Expiry
  kMqpri,    ///< MQMD Priority
  kMqper,    ///< MQMD Persistence
  kMqol,     ///< MQMD OriginalLength
  kMqenc,    ///< MQMD Encoding
  kMqccsi,   ///< MQMD CodedCharSetId
  kMqfb,     ///< MQMD Feedback
  kMqiih,    ///< IMS header integer fields (flags)
  kMqiaut,   ///< IMS Authenticator (8 characters, null-padded)
  kMqitii,   ///< IMS TranInstanceId (16 bytes)
  kMqits,    ///< IMS TranState (1 character)
  kMqicm,    ///< IMS CommitMode (1 character)
  kMqiss,    ///< IMS SecurityScope (1 character)
  kMqcih,    ///< CICS header integer fields (flags)
  kMqcrc,    ///< CICS ReturnCode
  kMqcc,     ///< CompCode
  kMqrc,     ///< Reason
  kMqcuowc,  ///< CICS UOWControl
  kMqcgwi,   ///< CICS GetWaitInterval
  kMqclt,    ///< CICS LinkType
  kMqcodl,   ///< CICS OutputDataLength
  kMqcadsd,  ///< CICS ADSDescriptor (flags)
  kMqcct,    ///< CICS ConversationalTask
  kMqctes,   ///< CICS TaskEndStatus
  kMqcfac,   ///< CICS Facility (8 bytes; a text that is not a name is blank-padded)
  kMqcfunc,  ///< CICS Function (4 characters, blank-padded)
  kMqcsc,    ///< CICS StartCode (4 characters, blank-padded)
  kMqrfh,    ///< RFH header integer fields (flags)
};

inline constexpr std::size_t kCmqFamilyCount = static_cast<std::size_t>(CmqFamily::kMqrfh) + 1;

enum class CmqShape {
  kNumber,  ///< a 32-bit integer that takes one value
  kFlags,   ///< a 32-bit integer built from several names
  kText,    ///< a fixed-width character field
  kBytes,   ///< a fixed-width byte field (identifiers, tokens)
};

/// What a name of a number or flags family does to the field.
enum class CmqEffect {
  kOn,       ///< ORs its value in (number families: sets the value)
  kOff,      ///< clears its partner's bits
  kSetting,  ///< sets the whole value
};

/// What a text or bytes family does with a name it does not know.
enum class CmqUnknownName {
  kCut,    ///< a text longer than the field: W199 "Using first 8 characters", then the text cut
  kAsIs,   ///< a name beginning with "MQM": W199 "Using data as is"; the text is used either way
};

struct CmqName {
  std::string_view name;
  std::int32_t value = 0;          ///< number and flags families; for kOff, the partner's bits
  CmqEffect effect = CmqEffect::kOn;
  std::string_view bytes;          ///< text and bytes families: exactly the field's width
};

struct CmqFamilyInfo {
  std::string_view prefix;  ///< shown in W199, e.g. "MQGMO"
  CmqShape shape;
  std::size_t width;        ///< bytes of the field: 4 for the number and flags families
  std::size_t min_length;   ///< a shorter text holds no name
  char pad;                 ///< text and bytes families: what fills the field around a literal text
  CmqUnknownName unknown;   ///< text and bytes families only
  std::span<const CmqName> names;
};

/// The table entry of a family.
const CmqFamilyInfo& CmqFamilyOf(CmqFamily family);

/// The name of `family` with the same length and bytes as `name`, or none.
const CmqName* FindCmqName(CmqFamily family, std::string_view name);

/// The marker a caller puts into a 32-bit field to learn afterwards whether anything was resolved.
inline constexpr std::int32_t kCmqMarker = static_cast<std::int32_t>(0xDEADBEEFu);

}  // namespace korvane
