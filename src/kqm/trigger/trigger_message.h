// Trigger messages: the MQTM the queue manager puts to an initiation queue, and the MQTMC2 (its
// character form, with the queue manager's name) that a trigger monitor passes to the program it
// starts. Pure; safe from any thread.
#ifndef KQM_TRIGGER_TRIGGER_MESSAGE_H_
#define KQM_TRIGGER_TRIGGER_MESSAGE_H_

#include <cmqc.h>

#include <string>

#include "kqm/store/object_defs.h"
#include "kqm/trigger/process_def.h"

namespace kqm {

/// The trigger message for application queue `queue` served by `process`.
MQTM BuildTriggerMessage(const QueueDef& queue, const ProcessDef& process);

/// The descriptor of a trigger message from queue manager `qmgr_name`: a non-persistent
/// datagram of Format "MQTRIG  " with the initiation queue's default priority.
MQMD TriggerMessageDescriptor(const std::string& qmgr_name);

/// The character form of `tm` for queue manager `qmgr_name`: every field blank-padded (a NUL in
/// `tm` becomes a blank, so the result is one C string of MQTMC2_LENGTH_2 characters); ApplType
/// is always blanks, as documented for MQTMC2.
MQTMC2 BuildTmc2(const MQTM& tm, const std::string& qmgr_name);

/// True when `data` of `length` bytes is a trigger message this queue manager can read.
bool IsTriggerMessage(const void* data, size_t length);

}  // namespace kqm

#endif  // KQM_TRIGGER_TRIGGER_MESSAGE_H_
