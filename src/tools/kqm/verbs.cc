// The kqm tool's verb table and its error reports.
#include <iostream>

#include "cli.h"
#include "kqm/admin/reason_name.h"
#include "kqm/store/error_log.h"
#include "kqm/store/queue_managers.h"

namespace kqm::cli {

// One table ties each verb's name and help text to its options and to the function that runs it.
// The functions below it serve those verbs: one replaces a blank queue manager name, the others
// write a failure to standard error and return the exit status, so that a verb can report and
// leave in a single return statement. Wrong usage gives kExitUsage, and failed calls give
// kExitFailed.
const std::vector<Verb>& Verbs() {
  // The two numbers in a row match the fewest and most operands in its usage text, such as 2 and 3
  // for put's NAME QUEUE [TEXT|-]. The Run functions index positional on that basis, so a row and
  // its function must change together. The options marked true are those whose value the functions
  // read, such as ccsid; for those marked false, such as browse, they test only presence.
  static const std::vector<Verb> verbs = {
      {"create", "NAME [--ccsid N] [--default]", "create a queue manager with its standard objects",
       "Creates queue manager NAME under the data root ($KQM_DATA). --ccsid N sets its CCSID (default\n"
       "1208); --default also makes it the default queue manager.",
       1, 1, {{"ccsid", true}, {"default", false}}, RunCreate},
      {"delete", "NAME", "delete a queue manager with all its queues and messages",
       "Deletes queue manager NAME, its queues and messages.", 1, 1, {}, RunDelete},
      {"list", "", "list the queue managers", "Prints one queue manager name a line; the default one is marked.",
       0, 0, {}, RunList},
      {"mqsc", "NAME [FILE|-]", "run MQSC commands",
       "Runs the MQSC commands of FILE (standard input when FILE is missing or -) on queue manager NAME\n"
       "and prints each command with its responses. Exit status 1 when a command failed.",
       1, 2, {}, RunMqsc, true},
      {"put", "NAME QUEUE [TEXT|-] [--reply-to Q] [--dead-letter [--reason N]]", "put a message",
       "Puts TEXT (standard input when TEXT is missing or -) to QUEUE as an MQSTR message.\n"
       "--reply-to Q makes it a request with ReplyToQ Q. --dead-letter puts it instead to the queue\n"
       "manager's dead-letter queue behind an MQDLH naming QUEUE as its destination, with reason N\n"
       "(default 2085, MQRC_UNKNOWN_OBJECT_NAME).",
       2, 3, {{"reply-to", true}, {"dead-letter", false}, {"reason", true}}, RunPut, true},
      {"get", "NAME QUEUE [--wait MS] [--browse]", "get a message and print its data",
       "Gets the first message of QUEUE and prints its data and a line feed. --wait MS waits up to MS\n"
       "milliseconds for one (-1: without limit); --browse leaves it on the queue.",
       2, 2, {{"wait", true}, {"browse", false}}, RunGet, true},
      {"depth", "NAME QUEUE", "print a queue's current depth", "Prints the CURDEPTH of QUEUE.", 2, 2, {},
       RunDepth, true},
      {"cmdserver", "NAME", "serve the command queue until interrupted",
       "Serves the requests on SYSTEM.ADMIN.COMMAND.QUEUE of queue manager NAME (those queued while\n"
       "CMDSERV was DISABLED, or put by other means) until SIGINT or SIGTERM.",
       1, 1, {}, RunCmdserver, true},
      {"respond", "NAME IN [OUT] [--count N]", "answer each message of a queue with a reply",
       "Gets each message from IN and puts a reply with the same data to the message's ReplyToQ (or\n"
       "to OUT when it has none), CorrelId the request's MsgId, until interrupted or N messages are\n"
       "answered.",
       2, 3, {{"count", true}}, RunRespond, true},
      {"trigger-monitor", "NAME INITQ", "start the applications that trigger messages ask for",
       "Gets each trigger message from initiation queue INITQ of queue manager NAME and starts the\n"
       "program its process definition names (APPLICID, found on PATH when it holds no \"/\") with one\n"
       "argument, the MQTMC2 of the trigger message; no shell is involved. Logs each start and end on\n"
       "standard output; a trigger message it cannot act on goes to the dead-letter queue. Runs until\n"
       "SIGINT or SIGTERM.",
       2, 2, {}, RunTriggerMonitor, true},
  };
  // The table is built on the first call and lasts until the program ends, so references to its
  // rows stay valid.
  return verbs;
}

// Returns true when the verb can go on. Only on false is exit_status set, with the failure already
// reported.
bool ResolveBlankQueueManager(const Verb& verb, std::string* name, int* exit_status) {
  // An empty name and one of blanks alone both give npos; "  A" gives 2 and is left as it is,
  // leading blanks included.
  if (name->find_first_not_of(' ') != std::string::npos) return true;
  Status status = DefaultOrImplicitQueueManager(name);
  if (status.ok()) return true;
  *exit_status = StatusFailure(verb, "cannot find the default queue manager", status);
  return false;
}

// For arguments that cannot be used: the message is followed by the verb's usage line. The blank
// before the usage text is left out for a verb such as list, whose usage is empty.
int UsageError(const Verb& verb, const std::string& message) {
  std::cerr << "kqm " << verb.name << ": " << message << "\nusage: kqm " << verb.name
            << (verb.usage.empty() ? "" : " ") << verb.usage << "\n";
  return kExitUsage;
}

// For MQI calls, which report a failure by reason code alone; StatusFailure is the counterpart for
// store and admin calls, whose Status brings its own text.
int MqFailure(const Verb& verb, const std::string& what, MQLONG reason) {
  std::cerr << "kqm " << verb.name << ": " << what << ": " << DescribeReason(reason);
  // The store's own text, when the call failed in the store (also in the queue manager's error log).
  if (!LastCallCause().empty()) std::cerr << ": " << LastCallCause();
  std::cerr << "\n";
  return kExitFailed;
}

int StatusFailure(const Verb& verb, const std::string& what, const Status& status) {
  // Uses DescribeReason as MqFailure does, so the same reason reads alike whichever way the call
  // was made.
  std::cerr << "kqm " << verb.name << ": " << what << ": " << DescribeReason(status.reason());
  if (!status.text().empty()) std::cerr << ": " << status.text();
  std::cerr << "\n";
  return kExitFailed;
}

}  // namespace kqm::cli
