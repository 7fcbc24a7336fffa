// The positions of the 28 MQMD field texts of an MQMDInfoBlk (kMqmdFieldNames order).
#pragma once

#include <cstddef>

#include "harness/core/mq_info_blks.h"

namespace korvane {

// Gives each MQMD field text a named index into the fields array of an MQMDInfoBlk, and FieldText
// turns that name into a reference for reading or assigning the text. The enumerator values are
// used directly as array indexes, so their order must stay that of kMqmdFieldNames.
enum class MqmdField : std::size_t {
  kVersion,
  kReport,
  kMsgType,
  kExpiry,
  kFeedback,
  kEncoding,
  kCodedCharSetId,
  kFormat,
  kPriority,
  kPersistence,
  kMsgId,
  kCorrelId,
  kBackoutCount,
  kReplyToQ,
  kReplyToQMgr,
  kUserIdentifier,
  kAccountingToken,
  kApplIdentityData,
  kPutApplType,
  kPutApplName,
  kPutDate,
  kPutTime,
  kApplOriginData,
  kGroupId,
  kMsgSeqNumber,
  kOffset,
  kMsgFlags,
  kOriginalLength,
};

// A field added on one side alone stops the build here; the three name checks after it catch
// positions that have shifted.
static_assert(static_cast<std::size_t>(MqmdField::kOriginalLength) + 1 == kMqmdFieldCount);
static_assert(kMqmdFieldNames[static_cast<std::size_t>(MqmdField::kFormat)] == "Format");
static_assert(kMqmdFieldNames[static_cast<std::size_t>(MqmdField::kGroupId)] == "GroupId");
static_assert(kMqmdFieldNames[static_cast<std::size_t>(MqmdField::kOriginalLength)] == "OriginalLength");

/// The text of `field` in `mqmd`.
inline std::optional<std::string>& FieldText(MQMDInfoBlk& mqmd, MqmdField field) {
  return mqmd.fields[static_cast<std::size_t>(field)];
}
inline const std::optional<std::string>& FieldText(const MQMDInfoBlk& mqmd, MqmdField field) {
  return mqmd.fields[static_cast<std::size_t>(field)];
}

}  // namespace korvane
