// For the tests of this folder: an MCB with a Defaults block, a log file read back line by line, a
// fake clock, and one test; helpers that put variables into the three lists.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "harness/core/mcb.h"
#include "harness/log/message_writers.h"
#include "harness/values/variable.h"

namespace korvane {

class ValuesTest : public ::testing::Test {
 protected:
  ValuesTest() {
    mcb.clock = &clock;
    mcb.control = std::make_unique<ControlInfoBlk>();
    mcb.control->log_stream.reset(std::tmpfile());
    mcb.defaults = std::make_unique<DefaultsInfoBlk>();
    test.number = 7;
  }

  /// Every log line written so far, without its "hh:mm:ss " stamp and line break.
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    FlushLogFiles(mcb);
    std::FILE* f = mcb.control->log_stream.get();
    long end = std::ftell(f);
    std::rewind(f);
    std::string text(static_cast<size_t>(end > 0 ? end : 0), '\0');
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fseek(f, 0, SEEK_END);
    size_t start = 0;
    while (start < text.size()) {
      size_t nl = text.find('\n', start);
      if (nl == std::string::npos) nl = text.size();
      std::string line = text.substr(start, nl - start);
      lines.push_back(line.size() >= 9 ? line.substr(9) : line);
      start = nl + 1;
    }
    return lines;
  }

  /// Drops what the log holds so far.
  void ClearLog() { mcb.control->log_stream.reset(std::tmpfile()); }

  static VarInfoBlk* Put(VarList& list, std::string_view name, std::optional<std::string> value,
                         VarType type = VarType::kStr) {
    return AppendNewVariable(list, type, name, std::move(value));
  }
  VarInfoBlk* PutTest(std::string_view name, std::optional<std::string> value) {
    return Put(test.variables, name, std::move(value));
  }
  VarInfoBlk* PutDefault(std::string_view name, std::optional<std::string> value) {
    return Put(mcb.defaults->variables, name, std::move(value));
  }
  VarInfoBlk* PutScript(std::string_view name, std::optional<std::string> value) {
    return Put(mcb.global_variables, name, std::move(value));
  }

  FakeClock clock;
  MCB mcb;
  TestInfoBlk test;
};

}  // namespace korvane
