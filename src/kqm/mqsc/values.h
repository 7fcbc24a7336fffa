// Attribute values between MQSC and the store's object definitions: setting a parsed value on a
// definition, and the DISPLAY text of an attribute. Pure; safe from any thread.
#pragma once

#include <string>

#include "kqm/mqsc/command.h"
#include "kqm/store/object_defs.h"
#include "kqm/trigger/process_def.h"

namespace kqm::mqsc {

/// The store's queue type of an MQSC object type (QLOCAL, QMODEL, QALIAS or QREMOTE only).
QueueType ToQueueType(ObjectType type);
/// The MQSC object type of a store queue type.
ObjectType ToObjectType(QueueType type);

/// Sets one DEFINE / ALTER value on a queue definition or on the queue manager's attributes.
void ApplySetting(const Setting& setting, QueueDef* def);
void ApplySetting(const Setting& setting, QmgrAttrs* attrs);
void ApplySetting(const Setting& setting, ProcessDef* def);

/// The DISPLAY value of a queue attribute (`status` serves CURDEPTH, IPPROCS, OPPROCS).
std::string DisplayValue(const QueueDef& def, const QueueStatus& status, Attr attr);
/// The DISPLAY value of a queue manager attribute.
std::string DisplayValue(const QmgrAttrs& attrs, Attr attr);
/// The DISPLAY value of a process attribute.
std::string DisplayValue(const ProcessDef& def, Attr attr);

/// The DISPLAY line of attribute `info` with `value`: NAME(VALUE), or for a flag the keyword alone
/// (`value` "1" or "0").
std::string DisplayLine(const AttrInfo& info, std::string_view value);

/// One attribute line: three blanks, NAME(VALUE).
std::string AttributeLine(std::string_view name, std::string_view value);

}  // namespace kqm::mqsc
