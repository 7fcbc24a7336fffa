// Command-line argument splitting (tested by args_test.cc).
#include "args.h"

#include <algorithm>
#include <charconv>

namespace kqm::cli {

// One pass from left to right in which options and positional arguments may mix. It stops at the
// first error, and `args` then holds whatever was split before it.
bool ParseArgs(const std::vector<std::string>& argv, const std::vector<OptionRule>& rules, Args* args,
               std::string* error) {
  *args = Args{};
  bool options_ended = false;
  for (size_t i = 0; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    // Tested before "--" is, so after the first "--" a second one is an ordinary positional
    // argument.
    if (options_ended || arg == "-" || arg.empty() || arg[0] != '-') {
      args->positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      args->help = true;
      continue;
    }
    // Short options other than "-h" end here, as does a longer word with a single dash such as
    // "-wait".
    if (arg.size() < 3 || arg[1] != '-') {
      *error = "unknown option " + arg;
      return false;
    }
    std::string name = arg.substr(2);
    std::string value;
    bool inline_value = false;
    // Splits at the first "=" only: "--wait=a=b" gives the value "a=b".
    if (size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      inline_value = true;
    }
    auto option = std::find_if(rules.begin(), rules.end(), [&](const OptionRule& s) { return s.name == name; });
    if (option == rules.end()) {
      *error = "unknown option --" + name;
      return false;
    }
    // The next word is taken whatever it looks like, so "--wait -1" works and "--wait --help"
    // makes "--help" the value.
    if (option->takes_value && !inline_value) {
      if (i + 1 >= argv.size()) {
        *error = "option --" + name + " needs a value";
        return false;
      }
      value = argv[++i];
    } else if (!option->takes_value && inline_value) {
      *error = "option --" + name + " takes no value";
      return false;
    }
    if (!args->options.emplace(name, value).second) {
      *error = "option --" + name + " is given twice";
      return false;
    }
  }
  return true;
}

bool ParseNumber(std::string_view text, int64_t min, int64_t max, std::string_view what, int64_t* value,
                 std::string* error) {
  int64_t number = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Comparing `end` with the end of the text rejects "1x", where parsing stops after the 1. A
  // number too large for int64_t is reported through `ec`.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || number < min || number > max) {
    *error = std::string(what) + " needs an integer from " + std::to_string(min) + " to " + std::to_string(max) +
             ", not '" + std::string(text) + "'";
    return false;
  }
  *value = number;
  return true;
}

}  // namespace kqm::cli
