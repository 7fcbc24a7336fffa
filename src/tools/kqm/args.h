// Command-line arguments of one kqm verb: positional arguments and --options ("--wait 500" or
// "--wait=500"); "-" is a positional argument, "--" ends the options, "--help" / "-h" asks for help.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kqm::cli {

struct OptionRule {
  std::string_view name;  ///< without the leading "--"
  bool takes_value;
};

struct Args {
  std::vector<std::string> positional;
  std::map<std::string, std::string, std::less<>> options;  ///< flags map to ""
  bool help = false;

  bool Has(std::string_view name) const { return options.find(name) != options.end(); }
};

/// Splits `argv` by `rules`. Returns false with `error` on an unknown option, a missing value or an
/// option given twice.
bool ParseArgs(const std::vector<std::string>& argv, const std::vector<OptionRule>& rules, Args* args,
               std::string* error);

/// Reads a decimal integer in [min, max]; false with `error` naming `what` otherwise.
bool ParseNumber(std::string_view text, int64_t min, int64_t max, std::string_view what, int64_t* value,
                 std::string* error);

}  // namespace kqm::cli
