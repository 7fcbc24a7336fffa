// Name matching of MQSC commands (tested by parser_test.cc).
#include "kqm/mqsc/command.h"

#include <string_view>

namespace kqm::mqsc {

// Supplies verb keywords and tests object names against plain or generic patterns.
std::string_view VerbName(Verb verb) {
  switch (verb) {
    case Verb::kDefine: return "DEFINE";
    case Verb::kAlter: return "ALTER";
    case Verb::kDelete: return "DELETE";
    case Verb::kClear: return "CLEAR";
    case Verb::kDisplay: return "DISPLAY";
    case Verb::kPing: return "PING";
  }
  return "?";
}

bool NameMatches(const std::string& pattern, bool generic, const std::string& name) {
  if (!generic) return pattern == name;
  // Drops the final "*", so a generic pattern must not be empty. "APP.*" compares "APP."; "*"
  // leaves an empty prefix, which fits any name.
  std::string_view prefix(pattern.data(), pattern.size() - 1);
  return std::string_view(name).substr(0, prefix.size()) == prefix;
}

}  // namespace kqm::mqsc
