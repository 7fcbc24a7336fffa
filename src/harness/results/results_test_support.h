// For the result-file tests: a small RunResults of two tests, and a check that a document is
// well-formed XML (expat, the parser the harness already uses).
#pragma once

#include <expat.h>

#include <string>

#include "harness/results/run_results.h"

namespace korvane {

/// "" when `document` is well-formed, else expat's error text and line.
inline std::string XmlProblem(const std::string& document) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  std::string problem;
  if (XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_ERROR) {
    problem = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
              std::to_string(XML_GetCurrentLineNumber(parser));
  }
  XML_ParserFree(parser);
  return problem;
}

/// Test 1 "put & get" passed with a message, test 2 "<compare>" failed in Compare.
inline RunResults TwoTestResults() {
  RunResults results;
  results.script_name = "suite";
  results.counter_frequency = 1000;
  results.started = 0;
  results.finished = 2;
  TestResult& passed = results.tests[1];
  passed.number = 1;
  passed.name = "put & get";
  passed.outcome = TestOutcome::kPassed;
  passed.start_counter = 0;
  passed.end_counter = 1500;
  passed.log_lines = {"09:41:07 I044 Test Num=001   Command=PutMsg. Initialise."};
  passed.steps[0] = {0, "PutMsg", 3, 0, 0.003, 0.002, 0, 0};
  passed.messages_put = 1;
  TestResult& failed = results.tests[2];
  failed.number = 2;
  failed.name = "<compare>";
  failed.outcome = TestOutcome::kFailed;
  failed.first_failed_command = "Compare";
  failed.error_lines = {"09:41:08 E+++ Test Num=002     Length error. DataLen=3 CompFileLen=4.",
                        "09:41:08 E051 Test Num=002   Command=Compare failed. ExecutionTime=0.000100."};
  failed.log_lines = failed.error_lines;
  failed.steps[1] = {1, "Compare", 1, 1, 0.0001, 0.0001, 2, 9992};
  MessageResult message;
  message.test_number = 1;
  message.queue = "APP.Q";
  message.qmgr = "QM1";
  message.mqmd_fields = {{"Priority", "5"}};
  message.rfh2_folders = {{"usr", "<usr><a>1</a></usr>"}};
  message.data = std::string("AB\x01\xff", 4);
  message.data_length = 10;
  results.messages.push_back(message);
  results.tests_ran = true;
  results.tests_total = 2;
  results.tests_successful = 1;
  results.tests_failed = 1;
  results.failed_commands = 1;
  results.exit_code = 2;
  return results;
}

}  // namespace korvane
