// Tests of DEFINE, ALTER, DELETE and DISPLAY PROCESS and of the trigger attributes of queues in MQSC.
#include "kqm/mqsc/process_commands.h"

#include <gtest/gtest.h>

#include <memory>

#include "kqm/mqsc/executor.h"
#include "kqm/store/queue_managers.h"
#include "kqm/store/store.h"
#include "kqm/testing/temp_data_root.h"

namespace kqm::mqsc {
namespace {

// Gives each test its own data root, queue manager QM1 and open store, so definitions do not carry
// over between tests.
class ProcessCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The queue manager has to exist before its store can be opened. A fatal failure in SetUp also
    // keeps the test body from running with a null store_.
    ASSERT_TRUE(CreateQueueManager("QM1", CreateOptions()).ok());
    ASSERT_TRUE(Store::Open("QM1", &store_).ok());
  }
  /// The responses of `text`: "cc/reason" and the lines of each, separated by " | ".
  std::string Run(const std::string& text) {
    std::string out;
    for (const Response& r : ExecuteText(store_.get(), text)) {
      // A response adds at least its codes, so out is empty just before the first one and the
      // separator appears strictly between responses.
      if (!out.empty()) out += " | ";
      // Failures read "2/3008" in the tables, which is MQCC_FAILED with MQRCCF_COMMAND_FAILED.
      out += std::to_string(r.comp_code) + "/" + std::to_string(r.reason);
      for (const std::string& line : r.lines) out += "\n" + line;
    }
    return out;
  }
  // Declared before store_ so that it is destroyed after it: the store closes while its data root
  // still exists.
  TempDataRoot root_;
  std::unique_ptr<Store> store_;
};

// The steps share one store and build on each other, so their order matters. APP.P must exist
// before the refused second DEFINE, and APP.COPY is copied, replaced and deleted before the second
// DELETE can fail. The first DISPLAY also fixes defaults: APPLTYPE(UNIX) and an empty ENVRDATA()
// appear though neither was given.
TEST_F(ProcessCommandsTest, ProcessLifecycle) {
  struct Step {
    const char* command;
    const char* output;
  } steps[] = {
      {"DEFINE PROCESS(APP.P) APPLICID('/opt/app/server') USERDATA('u d') DESCR('the server')",
       "0/0\nKQM8013I: Process created."},
      {"DEFINE PROCESS(APP.P)",
       "2/3008\nKQM8110E: Process 'APP.P' already exists; use REPLACE to redefine it."},
      {"DISPLAY PROCESS(APP.P) ALL",
       "0/0\nKQM8016I: Process details.\n   PROCESS(APP.P)\n   DESCR(the server)\n   APPLTYPE(UNIX)\n"
       "   APPLICID(/opt/app/server)\n   ENVRDATA()\n   USERDATA(u d)"},
      {"ALTER PROCESS(APP.P) APPLTYPE(25) ENVRDATA('e')", "0/0\nKQM8014I: Process changed."},
      {"DIS PRO(APP.*) APPLTYPE ENVRDATA",
       "0/0\nKQM8016I: Process details.\n   PROCESS(APP.P)\n   APPLTYPE(25)\n   ENVRDATA(e)"},
      {"DEFINE PROCESS(APP.COPY) LIKE(APP.P) DESCR('copy')", "0/0\nKQM8013I: Process created."},
      {"DISPLAY PROCESS(APP.COPY) APPLICID", "0/0\nKQM8016I: Process details.\n   PROCESS(APP.COPY)\n   APPLICID(/opt/app/server)"},
      {"DEFINE PROCESS(APP.COPY) REPLACE APPLTYPE(UNIX)", "0/0\nKQM8017I: Process replaced."},
      {"DEFINE PROCESS(X) LIKE(NO.SUCH)", "2/3008\nKQM8107E: LIKE queue 'NO.SUCH' not found."},
      {"DELETE PROCESS(APP.COPY)", "0/0\nKQM8015I: Process deleted."},
      {"DELETE PROCESS(APP.COPY)", "2/3008\nKQM8108E: Process 'APP.COPY' not found."},
      {"ALTER PROCESS(NONE) DESCR('x')", "2/3008\nKQM8108E: Process 'NONE' not found."},
      {"DISPLAY PROCESS(ZZ*)", "2/3008\nKQM8109E: No process matches 'ZZ*'."},
      {"DEFINE PROCESS(Y) APPLTYPE(CICS)",
       "2/3008\nKQM8207E: Value 'CICS' is not valid for APPLTYPE: expected an integer from 0 to 999999999."},
      {"DEFINE PROCESS(Y) TRIGGER", "2/3008\nKQM8203E: Keyword 'TRIGGER' is not valid for DEFINE PROCESS."},
      {"CLEAR PROCESS(APP.P)", "2/3008\nKQM8202E: Object type 'PROCESS' is not valid for CLEAR."},
  };
  // A failing step does not stop the loop, so later steps may fail merely as a consequence; look
  // at the first failure.
  for (const Step& step : steps) EXPECT_EQ(Run(step.command), step.output) << step.command;
  std::string long_id = "DEFINE PROCESS(Y) APPLICID('" + std::string(257, 'a') + "')";
  // The message repeats the whole 257-character value, so just its start is compared: 7 characters
  // for "2/3008" and the line break, then 20 up to the third a.
  EXPECT_EQ(Run(long_id).substr(0, 27), "2/3008\nKQM8207E: Value 'aaa");
}

// These steps depend on order too: the LIKE copy comes after the ALTER and so shows
// TRIGTYPE(EVERY) rather than DEPTH. TRIGGER and NOTRIGGER are two values of one attribute, so
// giving both is a repeat (KQM8206E) and not a clash of keywords. They are displayed as a bare
// word without parentheses. Lower-case every is folded before it is stored.
TEST_F(ProcessCommandsTest, TriggerAttributesOfQueues) {
  struct Step {
    const char* command;
    const char* output;
  } steps[] = {
      {"DEFINE QLOCAL(APP.Q) TRIGGER TRIGTYPE(DEPTH) TRIGDPTH(5) TRIGMPRI(2) TRIGDATA('for the app')"
       " INITQ(APP.INITQ) PROCESS(APP.P)",
       "0/0\nKQM8006I: Queue created."},
      {"DISPLAY QLOCAL(APP.Q) TRIGGER TRIGTYPE TRIGDPTH TRIGMPRI TRIGDATA INITQ PROCESS",
       "0/0\nKQM8010I: Queue details.\n   QUEUE(APP.Q)\n   TYPE(QLOCAL)\n   TRIGGER\n   TRIGTYPE(DEPTH)\n"
       "   TRIGDPTH(5)\n   TRIGMPRI(2)\n   TRIGDATA(for the app)\n   INITQ(APP.INITQ)\n   PROCESS(APP.P)"},
      {"ALTER QLOCAL(APP.Q) NOTRIGGER TRIGTYPE(every)", "0/0\nKQM8007I: Queue changed."},
      {"DISPLAY QLOCAL(APP.Q) TRIGGER TRIGTYPE",
       "0/0\nKQM8010I: Queue details.\n   QUEUE(APP.Q)\n   TYPE(QLOCAL)\n   NOTRIGGER\n   TRIGTYPE(EVERY)"},
      {"DEFINE QLOCAL(APP.COPY) LIKE(APP.Q)", "0/0\nKQM8006I: Queue created."},
      {"DISPLAY QLOCAL(APP.COPY) TRIGTYPE INITQ",
       "0/0\nKQM8010I: Queue details.\n   QUEUE(APP.COPY)\n   TYPE(QLOCAL)\n   TRIGTYPE(EVERY)\n   INITQ(APP.INITQ)"},
      {"ALTER QLOCAL(APP.Q) TRIGGER NOTRIGGER", "2/3008\nKQM8206E: Keyword 'TRIGGER' is given more than once."},
      {"ALTER QLOCAL(APP.Q) TRIGGER(YES)", "2/3008\nKQM8205E: Keyword 'TRIGGER' takes no value."},
      {"ALTER QLOCAL(APP.Q) TRIGDPTH(0)",
       "2/3008\nKQM8207E: Value '0' is not valid for TRIGDPTH: expected an integer from 1 to 999999999."},
      {"ALTER QLOCAL(APP.Q) TRIGTYPE(SOMETIMES)",
       "2/3008\nKQM8207E: Value 'SOMETIMES' is not valid for TRIGTYPE: expected NONE, FIRST, EVERY or DEPTH."},
      {"ALTER QALIAS(APP.Q) TRIGGER", "2/3008\nKQM8203E: Keyword 'TRIGGER' is not valid for ALTER QALIAS."},
  };
  for (const Step& step : steps) EXPECT_EQ(Run(step.command), step.output) << step.command;
}

}  // namespace
}  // namespace kqm::mqsc
