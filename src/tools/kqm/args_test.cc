/*
 * Runs the argument splitter and the number reader over tables of accepted and rejected input.
 * Successful splits are compared as one flattened text, failures by their exact error message, so
 * rewording a message in the parser breaks these tests.
 */
#include "args.h"

#include <gtest/gtest.h>

namespace kqm::cli {
namespace {

const std::vector<OptionRule> kOptionRules = {{"wait", true}, {"browse", false}};

// Positionals come first, then options in the map's name order, then help, so the text does not
// show how they were interleaved. An empty positional shows as "[]" and a flag as "--browse=" with
// nothing after it.
std::string Dump(const Args& args) {
  std::string out;
  for (const std::string& p : args.positional) out += "[" + p + "]";
  for (const auto& [name, value] : args.options) out += " --" + name + "=" + value;
  if (args.help) out += " help";
  return out;
}

TEST(ParseArgs, PositionalsOptionsAndHelp) {
  struct Case {
    std::vector<std::string> argv;
    const char* dump;
  } cases[] = {
      {{}, ""},
      {{"QM", "Q"}, "[QM][Q]"},
      {{"QM", "--wait", "500", "Q"}, "[QM][Q] --wait=500"},
      {{"--wait=-1", "QM"}, "[QM] --wait=-1"},
      {{"QM", "--browse", "Q"}, "[QM][Q] --browse="},
      {{"QM", "-", "Q"}, "[QM][-][Q]"},
      {{"QM", "--", "--browse"}, "[QM][--browse]"},
      {{"QM", "--help"}, "[QM] help"},
      {{"-h"}, " help"},
      {{"QM", ""}, "[QM][]"},
  };
  // Fresh `args` and `error` for each row keep one case from leaking into the next.
  for (const Case& c : cases) {
    Args args;
    std::string error;
    EXPECT_TRUE(ParseArgs(c.argv, kOptionRules, &args, &error)) << error;
    EXPECT_EQ(Dump(args), c.dump);
  }
}

TEST(ParseArgs, UsageErrors) {
  struct Case {
    std::vector<std::string> argv;
    const char* error;
  } cases[] = {
      {{"--count", "1"}, "unknown option --count"},
      {{"-x"}, "unknown option -x"},
      {{"Q", "--wait"}, "option --wait needs a value"},
      {{"--browse=yes"}, "option --browse takes no value"},
      {{"--wait", "1", "--wait=2"}, "option --wait is given twice"},
  };
  for (const Case& c : cases) {
    Args args;
    std::string error;
    EXPECT_FALSE(ParseArgs(c.argv, kOptionRules, &args, &error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(ParseNumber, RangeAndForm) {
  int64_t value = 0;
  std::string error;
  EXPECT_TRUE(ParseNumber("-1", -1, 10, "--wait", &value, &error));
  EXPECT_EQ(value, -1);
  EXPECT_TRUE(ParseNumber("10", -1, 10, "--wait", &value, &error));
  // Each text fails for its own reason: no digits, above the range, below it, a trailing letter, a
  // leading blank that from_chars does not skip, and a number that overflows int64_t.
  for (const char* bad : {"", "11", "-2", "1x", " 1", "99999999999999999999"}) {
    EXPECT_FALSE(ParseNumber(bad, -1, 10, "--wait", &value, &error)) << bad;
    EXPECT_EQ(error, std::string("--wait needs an integer from -1 to 10, not '") + bad + "'");
  }
}

}  // namespace
}  // namespace kqm::cli
