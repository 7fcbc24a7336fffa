// kqm: the command-line tool of the Korvane queue manager. "kqm VERB ARGS": see Verbs() below and
// docs/kqm.md. Exit status 0 done, 1 an MQ failure (reason name and number printed), 2 a usage error.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli.h"

namespace kqm::cli {

namespace {

// The caller picks the stream: standard output when help was asked for, standard error when the
// overview accompanies a usage error.
void PrintOverview(std::ostream& out) {
  out << "usage: kqm VERB ARGS (kqm VERB --help for one verb)\n\nVerbs:\n";
  for (const Verb& verb : Verbs()) {
    out << "  " << verb.name << (verb.usage.empty() ? "" : " ") << verb.usage << "\n      " << verb.summary
        << "\n";
  }
  out << "\nQueue managers live under $KQM_DATA (else $XDG_DATA_HOME/korvane/qm, else\n"
         "~/.local/share/korvane/qm). A blank NAME (\"\") stands for the default queue manager in\n"
         "every verb that uses one.\n";
}

int Main(int argc, char** argv) {
  if (argc < 2) {
    PrintOverview(std::cerr);
    return kExitUsage;
  }
  std::string name = argv[1];
  // Compared before the verb table is searched, so a verb with one of these names could not be
  // reached.
  if (name == "--help" || name == "-h" || name == "help") {
    PrintOverview(std::cout);
    return kExitOk;
  }
  for (const Verb& verb : Verbs()) {
    if (verb.name != name) continue;
    Args args;
    std::string error;
    if (!ParseArgs(std::vector<std::string>(argv + 2, argv + argc), verb.options, &args, &error)) {
      return UsageError(verb, error);
    }
    // Must come before the argument counts, otherwise "kqm VERB --help" would fail with "missing
    // arguments".
    if (args.help) {
      std::cout << "usage: kqm " << verb.name << (verb.usage.empty() ? "" : " ") << verb.usage << "\n\n"
                << verb.help << "\n";
      return kExitOk;
    }
    if (args.positional.size() < verb.min_args) return UsageError(verb, "missing arguments");
    // With max_args 2 and three positionals, index 2 is the first one too many, and that is the
    // one named.
    if (args.positional.size() > verb.max_args) {
      return UsageError(verb, "unexpected argument '" + args.positional[verb.max_args] + "'");
    }
    int exit_status = kExitFailed;
    // Replaces the name in place, so the verb sees the resolved one. A verb that sets
    // blank_means_default needs min_args of at least 1, because positional[0] is read unchecked.
    if (verb.blank_means_default && !ResolveBlankQueueManager(verb, &args.positional[0], &exit_status)) {
      return exit_status;
    }
    return verb.run(verb, args);
  }
  std::cerr << "kqm: unknown verb '" << name << "'\n";
  PrintOverview(std::cerr);
  return kExitUsage;
}

}  // namespace
}  // namespace kqm::cli

int main(int argc, char** argv) {
  // Turns an escaping std::exception into a message and exit status 1 instead of a call to
  // std::terminate.
  try {
    return kqm::cli::Main(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "kqm: " << e.what() << "\n";
    return kqm::cli::kExitFailed;
  }
}
