// The parsed form of one MQSC command of the subset. The parser (parser.h) fills it from text after
// checking every keyword and value; the executor (executor.h) runs it against a queue manager.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kqm/mqsc/attributes.h"

namespace kqm::mqsc {

enum class Verb { kDefine, kAlter, kDelete, kClear, kDisplay, kPing };

/// The MQSC keyword of a verb ("DEFINE", ...).
std::string_view VerbName(Verb verb);

/// One attribute value given to DEFINE or ALTER: integers in `number`, everything else in `text`
/// (choices in upper case, e.g. "ENABLED").
struct Setting {
  Attr attr;
  std::string text;
  int64_t number = 0;
};

struct Command {
  Verb verb = Verb::kPing;
  ObjectType type = ObjectType::kQmgr;
  std::string name;                  ///< object name; empty for QMGR
  bool generic = false;              ///< DISPLAY name ending in "*"
  std::vector<Setting> settings;     ///< DEFINE / ALTER, in the order given
  std::optional<std::string> like;   ///< DEFINE LIKE(name)
  bool replace = false;              ///< DEFINE REPLACE
  bool purge = false;                ///< DELETE QLOCAL PURGE
  bool display_all = false;          ///< DISPLAY ... ALL
  std::vector<Attr> display;         ///< DISPLAY attribute list, in the order given
  std::optional<ObjectType> type_filter;  ///< DISPLAY QUEUE(...) TYPE(QLOCAL)
};

/// A generic name matches when it is "*" or its text before the final "*" is a prefix of `name`;
/// other names match only themselves.
bool NameMatches(const std::string& pattern, bool generic, const std::string& name);

}  // namespace kqm::mqsc
