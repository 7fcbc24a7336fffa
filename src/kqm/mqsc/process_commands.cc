// Process commands (tested by executor_test.cc).
#include "kqm/mqsc/process_commands.h"

#include <algorithm>

#include <cmqc.h>

#include "kqm/mqsc/catalogue.h"
#include "kqm/mqsc/values.h"
#include "kqm/trigger/process_def.h"

namespace kqm::mqsc {
namespace {

std::vector<Response> Ok(Msg msg) { return {Response{MQCC_OK, MQRC_NONE, {Text(msg)}}}; }
std::vector<Response> Fail(Msg msg, std::initializer_list<std::string_view> args) {
  return {Failure(Text(msg, args))};
}
// Turns a failed store call into the one response of the command. An unknown name gets its own
// message with the name the caller passes; other failures carry the status text.
std::vector<Response> StoreFailure(const Status& status, const std::string& name) {
  if (status.reason() == MQRC_UNKNOWN_OBJECT_NAME) return Fail(Msg::kProcessNotFound, {name});
  return Fail(Msg::kStoreFailed, {status.ToString()});
}

// Builds the complete definition in memory and writes it once, so a refusal on the way leaves the
// store as it was.
std::vector<Response> Define(Store* store, const Command& c) {
  ProcessDef def;
  if (c.like) {
    Status s = GetProcess(store, *c.like, &def);
    // Tested before StoreFailure, which would report the missing LIKE source as an ordinary
    // missing process.
    if (s.reason() == MQRC_UNKNOWN_OBJECT_NAME) return Fail(Msg::kLikeNotFound, {*c.like});
    if (!s.ok()) return StoreFailure(s, *c.like);
  }
  // Set after the LIKE copy, so the definition is stored under the new name and not that of its
  // source. The settings follow for the same reason: they must override copied values.
  def.name = c.name;
  for (const Setting& setting : c.settings) ApplySetting(setting, &def);
  ProcessDef existing;
  // Read before the write, because afterwards the name exists either way and created could not be
  // told from replaced.
  bool found = GetProcess(store, c.name, &existing).ok();
  if (found && !c.replace) return Fail(Msg::kProcessExists, {c.name});
  Status s = DefineProcess(store, def, c.replace);
  if (!s.ok()) return StoreFailure(s, c.name);
  return Ok(found ? Msg::kProcessReplaced : Msg::kProcessCreated);
}

// Reads, changes and writes back the whole definition, so attributes the command does not mention
// keep their values.
std::vector<Response> Alter(Store* store, const Command& c) {
  ProcessDef def;
  Status s = GetProcess(store, c.name, &def);
  if (!s.ok()) return StoreFailure(s, c.name);
  for (const Setting& setting : c.settings) ApplySetting(setting, &def);
  if (!(s = AlterProcess(store, def)).ok()) return StoreFailure(s, c.name);
  return Ok(Msg::kProcessChanged);
}

std::vector<Response> Delete(Store* store, const Command& c) {
  Status s = DeleteProcess(store, c.name);
  if (!s.ok()) return StoreFailure(s, c.name);
  return Ok(Msg::kProcessDeleted);
}

std::vector<Response> Display(Store* store, const Command& c) {
  std::vector<ProcessDef> defs;
  Status s = ListProcesses(store, &defs);
  if (!s.ok()) return StoreFailure(s, c.name);
  std::vector<Response> responses;
  for (const ProcessDef& def : defs) {
    if (!NameMatches(c.name, c.generic, def.name)) continue;
    Response response;
    response.lines.push_back(Text(Msg::kProcessDetails));
    response.lines.push_back(AttributeLine("PROCESS", def.name));
    // Lines follow the order of the attribute table, not that of the command, and an attribute
    // asked for twice still prints once.
    for (const AttrInfo& info : AllAttributes()) {
      if ((info.objects & Bit(ObjectType::kProcess)) == 0) continue;
      bool asked = std::find(c.display.begin(), c.display.end(), info.attr) != c.display.end();
      if (c.display_all || asked) response.lines.push_back(AttributeLine(info.name, DisplayValue(def, info.attr)));
    }
    responses.push_back(std::move(response));
  }
  // Finding nothing is a failure, not an empty answer: ZZ* gives the no-match message and a
  // specific name the not-found one.
  if (responses.empty()) return Fail(c.generic ? Msg::kNoProcessMatches : Msg::kProcessNotFound, {c.name});
  return responses;
}

}  // namespace

std::vector<Response> RunProcessCommand(Store* store, const Command& c) {
  switch (c.verb) {
    case Verb::kDefine: return Define(store, c);
    case Verb::kAlter: return Alter(store, c);
    case Verb::kDelete: return Delete(store, c);
    case Verb::kDisplay: return Display(store, c);
    default: return Fail(Msg::kBadObjectType, {"PROCESS", VerbName(c.verb)});
  }
}

}  // namespace kqm::mqsc
