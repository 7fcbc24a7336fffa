// For tests of PrepareTests and EndRun: the log fixture (an MCB with Control settings, a fake clock at
// 09:41:07, a temporary folder, a captured console) with the log and report files open and a
// Defaults block, and helpers that build tests and variables.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "harness/core/mcb.h"
#include "harness/log/log_test_fixture.h"
#include "harness/values/variable.h"

namespace korvane {

class PrepTest : public LogTest {
 protected:
  void SetUp() override {
    LogTest::SetUp();
    mcb_.defaults = std::make_unique<DefaultsInfoBlk>();
  }

  void OpenLogAndReport() {
    control().log_stream.reset(std::fopen(PathOf("run.log").c_str(), "w+"));
    control().report_stream.reset(std::fopen(PathOf("run.rpt").c_str(), "w+"));
    ASSERT_TRUE(control().log_stream && control().report_stream);
  }

  std::string Log() { return ReadFile(PathOf("run.log")); }
  std::string Report() { return ReadFile(PathOf("run.rpt")); }

  /// Appends a pending test with the given commands.
  TestInfoBlk& AddTest(const std::string& name, std::vector<std::unique_ptr<CommandBlk>> commands = {}) {
    auto test = std::make_unique<TestInfoBlk>();
    test->name = name;
    for (auto& command : commands) AppendCommand(test->commands, std::move(command));
    mcb_.pending_tests.push_back(std::move(test));
    return *mcb_.pending_tests.back();
  }

  static void AddVariable(VarList& list, VarType type, const std::string& name,
                          std::optional<std::string> value, std::optional<std::string> format = std::nullopt) {
    VarInfoBlk var;
    var.type = type;
    var.name = name;
    var.value = std::move(value);
    var.format = format ? format : DefaultFormat(type);
    var.object = EmptyVarObject(type);
    ASSERT_NE(AppendVariable(list, std::move(var)), nullptr);
  }

  /// Every line of `text` that contains `part`, in order.
  static std::vector<std::string> LinesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      if (line.find(part) != std::string::npos) lines.push_back(line);
      start = end + 1;
    }
    return lines;
  }
};

}  // namespace korvane
