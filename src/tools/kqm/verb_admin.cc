// kqm create, delete, list and mqsc: queue managers and MQSC scripts, through the admin API.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "cli.h"
#include "kqm/admin/admin.h"

namespace kqm::cli {
namespace {

// The verbs hand their work to the admin API and turn its Status into an exit status: failures go
// through StatusFailure, results go to standard output. Those that need a queue manager take it
// from positional[0] without counting the arguments, so the caller must have done that. RunMqsc
// reads its whole script before any command runs, and a single failed command is enough to make
// its exit status a failure.
bool ReadAll(std::istream& in, std::string* text) {
  std::ostringstream buffer;
  buffer << in.rdbuf();
  *text = buffer.str();
  // Empty input sets failbit on buffer, not on in, so it counts as read and gives an empty text.
  return !in.bad();
}

}  // namespace

int RunCreate(const Verb& verb, const Args& args) {
  // Stays 1208 without --ccsid; the range 1 to 65535 keeps the later cast to int32_t exact.
  int64_t ccsid = 1208;
  std::string error;
  if (args.Has("ccsid") && !ParseNumber(args.options.find("ccsid")->second, 1, 65535, "--ccsid", &ccsid, &error)) {
    return UsageError(verb, error);
  }
  const std::string& name = args.positional[0];
  Status status = admin::CreateQueueManager(name, static_cast<int32_t>(ccsid), args.Has("default"));
  if (!status.ok()) return StatusFailure(verb, "cannot create queue manager '" + name + "'", status);
  std::cout << "Queue manager " << name << " created" << (args.Has("default") ? " as the default" : "") << ".\n";
  return kExitOk;
}

int RunDelete(const Verb& verb, const Args& args) {
  const std::string& name = args.positional[0];
  Status status = admin::DeleteQueueManager(name);
  if (!status.ok()) return StatusFailure(verb, "cannot delete queue manager '" + name + "'", status);
  std::cout << "Queue manager " << name << " deleted.\n";
  return kExitOk;
}

int RunList(const Verb& verb, const Args&) {
  std::vector<admin::QueueManagerInfo> managers;
  Status status = admin::ListQueueManagers(&managers);
  if (!status.ok()) return StatusFailure(verb, "cannot list queue managers", status);
  for (const admin::QueueManagerInfo& qm : managers) {
    std::cout << qm.name << (qm.is_default ? " (default)" : "") << "\n";
  }
  return kExitOk;
}

int RunMqsc(const Verb& verb, const Args& args) {
  const std::string& name = args.positional[0];
  std::string script;
  // The size test comes first because positional[1] may not exist.
  if (args.positional.size() < 2 || args.positional[1] == "-") {
    if (!ReadAll(std::cin, &script)) return UsageError(verb, "cannot read standard input");
  } else {
    std::ifstream file(args.positional[1], std::ios::binary);
    // A failed open sets failbit, which ReadAll does not look at, so the open needs its own test.
    if (!file || !ReadAll(file, &script)) {
      std::cerr << "kqm mqsc: cannot read '" << args.positional[1] << "'\n";
      return kExitFailed;
    }
  }
  std::vector<admin::MqscResult> results;
  Status status = admin::RunMqsc(name, script, &results);
  if (!status.ok()) return StatusFailure(verb, "cannot open queue manager '" + name + "'", status);
  size_t failed = 0;
  for (const admin::MqscResult& result : results) {
    std::cout << result.line << ": " << result.command << "\n";
    for (const mqsc::Response& response : result.responses) {
      for (const std::string& line : response.lines) std::cout << line << "\n";
    }
    // Counts commands, not responses: a command with three failing responses adds one.
    if (!mqsc::AllOk(result.responses)) ++failed;
  }
  std::cout << results.size() << (results.size() == 1 ? " command, " : " commands, ") << failed << " failed.\n";
  return failed == 0 ? kExitOk : kExitFailed;
}

}  // namespace kqm::cli
