// The MQSC parser: one command text (already split from its script, see script.h) becomes a Command,
// or the catalogue text of the first fault found. Verbs DEFINE (DEF), ALTER (ALT), DELETE (DEL),
// CLEAR, DISPLAY (DIS) and PING; object types QLOCAL (QL), QMODEL (QM), QALIAS (QA), QREMOTE (QR),
// QUEUE (Q), QSTATUS (QS) and QMGR. Pure; safe from any thread.
#pragma once

#include <string>
#include <string_view>

#include "kqm/mqsc/command.h"

namespace kqm::mqsc {

/// Parses one command. Returns false with `error` set to a catalogue error line on bad input.
bool Parse(std::string_view text, Command* command, std::string* error);

}  // namespace kqm::mqsc
