// The MQSC response catalogue (tested through parser_test.cc and executor_test.cc).
#include "kqm/mqsc/catalogue.h"

#include <vector>

namespace kqm::mqsc {
namespace {

// Builds the numbered line that a response carries. Text writes the prefix from the enum value and
// IsError, then walks the pattern that Pattern picks for the message and fills in the arguments by
// position. The patterns are string literals, so the pointer stays valid and no state is kept
// between calls. A new message needs an enum value in the header and a case here; without the case
// it comes out as the fallback text.
const char* Pattern(Msg msg) {
  switch (msg) {
    case Msg::kQmgrAvailable: return "Queue manager is available.";
    case Msg::kQmgrChanged: return "Queue manager changed.";
    case Msg::kQmgrDetails: return "Queue manager details.";
    case Msg::kQueueCreated: return "Queue created.";
    case Msg::kQueueChanged: return "Queue changed.";
    case Msg::kQueueDeleted: return "Queue deleted.";
    case Msg::kQueueCleared: return "Queue cleared.";
    case Msg::kQueueDetails: return "Queue details.";
    case Msg::kQueueStatus: return "Queue status details.";
    case Msg::kQueueReplaced: return "Queue replaced.";
    case Msg::kProcessCreated: return "Process created.";
    case Msg::kProcessChanged: return "Process changed.";
    case Msg::kProcessDeleted: return "Process deleted.";
    case Msg::kProcessDetails: return "Process details.";
    case Msg::kProcessReplaced: return "Process replaced.";
    case Msg::kQueueNotFound: return "Queue '%1' not found.";
    case Msg::kNoQueueMatches: return "No queue matches '%1'.";
    case Msg::kQueueExists: return "Queue '%1' already exists; use REPLACE to redefine it.";
    case Msg::kQueueWrongType: return "Queue '%1' is a %2, not a %3.";
    case Msg::kQueueNotEmpty: return "Queue '%1' is not empty (CURDEPTH %2); use PURGE to delete it.";
    case Msg::kQueueInUse: return "Queue '%1' is open (IPPROCS %2, OPPROCS %3).";
    case Msg::kQueueUncommitted: return "Queue '%1' has messages in an open unit of work.";
    case Msg::kLikeNotFound: return "LIKE queue '%1' not found.";
    case Msg::kProcessNotFound: return "Process '%1' not found.";
    case Msg::kNoProcessMatches: return "No process matches '%1'.";
    case Msg::kProcessExists: return "Process '%1' already exists; use REPLACE to redefine it.";
    case Msg::kStoreFailed: return "Command failed in the queue manager's store: %1.";
    case Msg::kEmptyCommand: return "Empty command.";
    case Msg::kUnknownCommand: return "Unknown command '%1'.";
    case Msg::kBadObjectType: return "Object type '%1' is not valid for %2.";
    case Msg::kBadKeyword: return "Keyword '%1' is not valid for %2.";
    case Msg::kValueNeeded: return "Keyword '%1' needs a value in parentheses.";
    case Msg::kNoValueAllowed: return "Keyword '%1' takes no value.";
    case Msg::kKeywordTwice: return "Keyword '%1' is given more than once.";
    case Msg::kBadValue: return "Value '%1' is not valid for %2: %3.";
    case Msg::kBadName: return "Name '%1' is not valid: %2.";
    case Msg::kNameNeeded: return "%1 needs an object name in parentheses.";
    case Msg::kReadOnly: return "Attribute '%1' cannot be set.";
    case Msg::kGenericNotAllowed: return "Generic name '%1' is only allowed with DISPLAY.";
    case Msg::kSyntaxError: return "Syntax error at column %1: %2.";
    case Msg::kOneCommandOnly: return "A request holds one MQSC command, this one holds %1.";
    case Msg::kExclusiveKeywords: return "Keywords '%1' and '%2' exclude each other.";
    case Msg::kObjectTypeNeeded: return "%1 needs an object type.";
    case Msg::kBadRequest: return "PCF request refused with %1: %2.";
  }
  // Reached by a value that has no case above, such as one cast from an integer. Text still gives
  // a numbered line for it.
  return "Unknown response.";
}

}  // namespace

// For example, kQueueNotEmpty with "A.Q" and "2" gives "KQM8104E: Queue 'A.Q' is not empty
// (CURDEPTH 2); use PURGE to delete it."
std::string Text(Msg msg, std::initializer_list<std::string_view> args) {
  // An initializer_list has no index operator, hence the copy. The views still point at the
  // caller's strings, which must live until the call returns.
  std::vector<std::string_view> values(args);
  std::string out = "KQM" + std::to_string(static_cast<int>(msg)) + (IsError(msg) ? "E: " : "I: ");
  for (const char* p = Pattern(msg); *p != '\0'; ++p) {
    // Reading p[1] stays in bounds: p[0] is not the terminator, so p[1] is at worst the terminator
    // itself.
    if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
      size_t index = static_cast<size_t>(p[1] - '1');
      // A placeholder without an argument vanishes from the text. Inserted text is not scanned
      // again, so a "%2" inside an argument is copied as it stands.
      if (index < values.size()) out.append(values[index]);
      // Steps onto the digit; the loop's own increment then moves past it.
      ++p;
    } else {
      out.push_back(*p);
    }
  }
  return out;
}

}  // namespace kqm::mqsc
