// The MQSC executor: runs parsed commands (parser.h) against one queue manager's store. Every fault,
// from a bad keyword to a store failure, becomes a failed Response with its catalogue text; nothing
// throws. Uses the caller's Store on the caller's thread (a Store is not thread-safe).
#pragma once

#include <string_view>
#include <vector>

#include "kqm/mqsc/command.h"
#include "kqm/mqsc/response.h"

namespace kqm {
class Store;
}

namespace kqm::mqsc {

/// Runs one parsed command.
std::vector<Response> Execute(Store* store, const Command& command);

/// Parses and runs one command text (no comments or continuations: see script.h).
std::vector<Response> ExecuteText(Store* store, std::string_view text);

}  // namespace kqm::mqsc
