// The kqm tool's verbs: each is a function from its parsed arguments to an exit status (0 done,
// 1 an MQ or store failure, reported with the reason's name and number; 2 a usage error).
#pragma once

#include <cmqc.h>

#include <string>
#include <string_view>
#include <vector>

#include "args.h"
#include "kqm/store/status.h"

namespace kqm::cli {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

struct Verb {
  std::string_view name;
  std::string_view usage;    ///< arguments after "kqm NAME"
  std::string_view summary;  ///< one line for the overview
  std::string_view help;     ///< the rest of "kqm NAME --help"
  size_t min_args;
  size_t max_args;
  std::vector<OptionRule> options;
  int (*run)(const Verb& verb, const Args& args);
  /// The first argument names a queue manager to use; a blank one stands for the default.
  bool blank_means_default = false;
};

/// Every verb, in the order of the overview.
const std::vector<Verb>& Verbs();

/// Replaces a blank queue manager name (empty or all blanks) by the default queue manager, as MQCONN
/// does (KORVANE.QM, created when there is no default). False after a failure report in `exit_status`.
bool ResolveBlankQueueManager(const Verb& verb, std::string* name, int* exit_status);

/// "kqm VERB: message" and the usage line on standard error; returns kExitUsage.
int UsageError(const Verb& verb, const std::string& message);
/// "kqm VERB: what: NAME (number)" on standard error, followed by ": CAUSE" when the MQI call
/// failed in the store (the store's own text); returns kExitFailed.
int MqFailure(const Verb& verb, const std::string& what, MQLONG reason);
/// A store failure as MqFailure, with the status text.
int StatusFailure(const Verb& verb, const std::string& what, const Status& status);

// The verbs (verb_admin.cc, verb_messages.cc, verb_serve.cc, verb_trigger_monitor.cc).
int RunCreate(const Verb& verb, const Args& args);
int RunDelete(const Verb& verb, const Args& args);
int RunList(const Verb& verb, const Args& args);
int RunMqsc(const Verb& verb, const Args& args);
int RunPut(const Verb& verb, const Args& args);
int RunGet(const Verb& verb, const Args& args);
int RunDepth(const Verb& verb, const Args& args);
int RunCmdserver(const Verb& verb, const Args& args);
int RunRespond(const Verb& verb, const Args& args);
int RunTriggerMonitor(const Verb& verb, const Args& args);

}  // namespace kqm::cli
