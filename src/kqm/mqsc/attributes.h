// The MQSC attributes of the subset: their names, which objects have them, which can be set, and the
// form of their values. One table (attributes.cc) serves the parser, the executor and DISPLAY, so an
// attribute is described in one place. Immutable data; safe from any thread.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kqm::mqsc {

/// The objects a command names. kQueue (any queue type) and kQStatus occur only with DISPLAY.
enum class ObjectType { kQmgr, kQLocal, kQModel, kQAlias, kQRemote, kQueue, kQStatus, kProcess };

/// The MQSC keyword of an object type ("QLOCAL", "QMGR", ...).
std::string_view ObjectTypeName(ObjectType type);

enum class Attr {
  kDescr,
  kMaxDepth,
  kMaxMsgL,
  kDefPsist,
  kDefPrty,
  kGet,
  kPut,
  kUsage,
  kDefType,
  kTarget,
  kRName,
  kRQMName,
  kXmitQ,
  kCurDepth,
  kIpProcs,
  kOpProcs,
  kCcsid,
  kDeadQ,
  kDefXmitQ,
  kCmdServ,
  kPlatform,
  kCrDate,
  kCrTime,
  kTrigger,
  kTrigType,
  kTrigDpth,
  kTrigMPri,
  kTrigData,
  kInitQ,
  kProcess,
  kPropCtl,
  kApplType,
  kApplicId,
  kEnvrData,
  kUserData,
};

enum class ValueKind {
  kInteger,  ///< decimal in [min, max]
  kChoice,   ///< one of `choices`
  kText,     ///< any text of at most max_length characters
  kName,     ///< an object name (or blank for none), at most 48 characters of MQ name characters
  kFlag,     ///< a keyword without a value: choices[0] sets it, choices[1] clears it (TRIGGER)
};

struct AttrInfo {
  Attr attr;
  std::string_view name;
  ValueKind kind;
  int64_t min = 0;
  int64_t max = 0;
  std::vector<std::string_view> choices;
  size_t max_length = 0;
  uint32_t objects = 0;   ///< bit per ObjectType that has the attribute
  uint32_t settable = 0;  ///< bit per ObjectType where DEFINE / ALTER may set it
};

constexpr uint32_t Bit(ObjectType type) { return 1u << static_cast<unsigned>(type); }

/// Every attribute, in DISPLAY order.
const std::vector<AttrInfo>& AllAttributes();

/// The attribute of a keyword (upper case; TARGQ is a synonym of TARGET, NOTRIGGER names TRIGGER),
/// or nullptr.
const AttrInfo* FindAttribute(std::string_view keyword);

/// The table entry of an attribute.
const AttrInfo& Info(Attr attr);

/// The longest object name.
constexpr size_t kMaxNameLength = 48;

}  // namespace kqm::mqsc
