// Tests of the MQSC executor on a real queue manager in a temporary data root (queues, the queue
// manager, process definitions and the trigger attributes).
#include "kqm/mqsc/executor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "kqm/store/queue_managers.h"
#include "kqm/store/store.h"
#include "kqm/testing/temp_data_root.h"

namespace kqm::mqsc {
namespace {

// Runs command texts through ExecuteText and compares the full output, codes and lines, with
// literal strings. The fixture creates queue manager QM1 for each test and opens a Store on it;
// Run turns the responses into one string, and RunSteps plays a list of commands in order. Steps
// in a list build on the state left by earlier ones, so moving or dropping a step can change what
// later ones expect. Some tests also use the store directly, to put messages or to read back a
// stored value.
class ExecutorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The queue manager has to exist before Store::Open can find it.
    ASSERT_TRUE(CreateQueueManager("QM1", CreateOptions()).ok());
    Status s = Store::Open("QM1", &store_);
    ASSERT_TRUE(s.ok()) << s.ToString();
  }

  /// The responses of `text`, each "cc/reason" and its lines, separated by " | ".
  std::string Run(const std::string& text) {
    std::string out;
    for (const Response& r : ExecuteText(store_.get(), text)) {
      // The separator goes between responses only, so a command with one response gives no
      // trailing text to match.
      if (!out.empty()) out += " | ";
      out += std::to_string(r.comp_code) + "/" + std::to_string(r.reason);
      for (const std::string& line : r.lines) out += "\n" + line;
    }
    return out;
  }

  void Put(const std::string& queue, const std::string& data) {
    MQMD md = {MQMD_DEFAULT};
    // A failed ASSERT leaves this helper but not the calling test, which would carry on with a
    // message missing.
    ASSERT_TRUE(store_->PutMessage(queue, &md, data).ok());
  }

  /// Runs the steps in order, each command's output checked.
  struct Step {
    // Raw pointers, so the strings must live until RunSteps returns. Literals do, and so do
    // temporaries built inside the call's own argument list.
    const char* command;
    const char* output;
  };
  void RunSteps(const std::vector<Step>& steps) {
    // EXPECT lets the later steps run after a mismatch; the command is printed to show which step
    // went wrong.
    for (const Step& step : steps) EXPECT_EQ(Run(step.command), step.output) << step.command;
  }

  // Declared before store_ on purpose: members are destroyed in reverse order, so the store is
  // closed before its data root goes away.
  TempDataRoot root_;
  std::unique_ptr<Store> store_;
};

TEST_F(ExecutorTest, LocalQueueLifecycle) {
  // The ALL step pins the order of the attribute table as well as the defaults. REPLACE starts
  // afresh: MAXDEPTH goes from 10 back to 5000 and the description becomes blank. The later
  // DISPLAY asks for MAXDEPTH PUT DESCR but prints DESCR first, because lines follow the table and
  // not the request.
  RunSteps({
      {"DEFINE QLOCAL(APP.Q) MAXDEPTH(10) DESCR('App queue')", "0/0\nKQM8006I: Queue created."},
      {"DISPLAY QLOCAL(APP.Q) ALL",
       "0/0\nKQM8010I: Queue details.\n   QUEUE(APP.Q)\n   TYPE(QLOCAL)\n   DESCR(App queue)\n"
       "   DEFTYPE(PREDEFINED)\n   USAGE(NORMAL)\n   MAXDEPTH(10)\n   MAXMSGL(4194304)\n   DEFPSIST(NO)\n"
       "   DEFPRTY(0)\n   GET(ENABLED)\n   PUT(ENABLED)\n   NOTRIGGER\n   TRIGTYPE(FIRST)\n   TRIGDPTH(1)\n"
       "   TRIGMPRI(0)\n   TRIGDATA()\n   INITQ()\n   PROCESS()\n   PROPCTL(COMPAT)\n   CURDEPTH(0)\n   IPPROCS(0)\n   OPPROCS(0)"},
      {"DEFINE QLOCAL(APP.Q)", "2/3008\nKQM8102E: Queue 'APP.Q' already exists; use REPLACE to redefine it."},
      {"DEFINE QLOCAL(APP.Q) REPLACE PUT(DISABLED)", "0/0\nKQM8012I: Queue replaced."},
      {"DISPLAY QLOCAL(APP.Q) MAXDEPTH PUT DESCR",
       "0/0\nKQM8010I: Queue details.\n   QUEUE(APP.Q)\n   TYPE(QLOCAL)\n   DESCR()\n   MAXDEPTH(5000)\n"
       "   PUT(DISABLED)"},
      {"ALTER QLOCAL(APP.Q) PUT(ENABLED) DEFPSIST(YES) DEFPRTY(4) USAGE(XMITQ)", "0/0\nKQM8007I: Queue changed."},
      {"DIS QL(APP.Q) PUT DEFPSIST DEFPRTY USAGE",
       "0/0\nKQM8010I: Queue details.\n   QUEUE(APP.Q)\n   TYPE(QLOCAL)\n   USAGE(XMITQ)\n   DEFPSIST(YES)\n"
       "   DEFPRTY(4)\n   PUT(ENABLED)"},
      {"DELETE QLOCAL(APP.Q)", "0/0\nKQM8008I: Queue deleted."},
      {"DISPLAY QLOCAL(APP.Q)", "2/3008\nKQM8100E: Queue 'APP.Q' not found."},
      {"ALTER QLOCAL(APP.Q) MAXDEPTH(1)", "2/3008\nKQM8100E: Queue 'APP.Q' not found."},
      {"DELETE QLOCAL(APP.Q)", "2/3008\nKQM8100E: Queue 'APP.Q' not found."},
  });
}

TEST_F(ExecutorTest, OtherQueueTypesAndLike) {
  // The ALL steps show which attributes a type has; a remote queue, for one, has no GET line. MOD2
  // takes DEFTYPE and MAXDEPTH(7) from MOD, while its own MAXMSGL(100) wins over the copy. The
  // refusals cover both ways a type can clash: a LIKE source of another type, and an existing
  // queue of another type under the same name, which REPLACE does not overcome.
  RunSteps({
      {"DEFINE QALIAS(AL) TARGET(KORVANE.IN)", "0/0\nKQM8006I: Queue created."},
      {"DEFINE QREMOTE(RQ) RNAME(THEIR.Q) RQMNAME(QM2) XMITQ(QM2.XMIT) DEFPRTY(3)", "0/0\nKQM8006I: Queue created."},
      {"DEFINE QMODEL(MOD) DEFTYPE(PERMDYN) MAXDEPTH(7)", "0/0\nKQM8006I: Queue created."},
      {"DISPLAY QALIAS(AL) ALL",
       "0/0\nKQM8010I: Queue details.\n   QUEUE(AL)\n   TYPE(QALIAS)\n   DESCR()\n   TARGET(KORVANE.IN)\n"
       "   DEFPSIST(NO)\n   DEFPRTY(0)\n   GET(ENABLED)\n   PUT(ENABLED)\n   PROPCTL(COMPAT)"},
      {"DISPLAY QREMOTE(RQ) ALL",
       "0/0\nKQM8010I: Queue details.\n   QUEUE(RQ)\n   TYPE(QREMOTE)\n   DESCR()\n   RNAME(THEIR.Q)\n"
       "   RQMNAME(QM2)\n   XMITQ(QM2.XMIT)\n   DEFPSIST(NO)\n   DEFPRTY(3)\n   PUT(ENABLED)"},
      {"DISPLAY QMODEL(MOD) DEFTYPE MAXDEPTH",
       "0/0\nKQM8010I: Queue details.\n   QUEUE(MOD)\n   TYPE(QMODEL)\n   DEFTYPE(PERMDYN)\n   MAXDEPTH(7)"},
      {"DEFINE QMODEL(MOD2) LIKE(MOD) MAXMSGL(100)", "0/0\nKQM8006I: Queue created."},
      {"DISPLAY QMODEL(MOD2) DEFTYPE MAXDEPTH MAXMSGL",
       "0/0\nKQM8010I: Queue details.\n   QUEUE(MOD2)\n   TYPE(QMODEL)\n   DEFTYPE(PERMDYN)\n   MAXDEPTH(7)\n"
       "   MAXMSGL(100)"},
      {"DEFINE QLOCAL(L2) LIKE(MOD)", "2/3008\nKQM8103E: Queue 'MOD' is a QMODEL, not a QLOCAL."},
      {"DEFINE QLOCAL(L2) LIKE(NONE.SUCH)", "2/3008\nKQM8107E: LIKE queue 'NONE.SUCH' not found."},
      {"DEFINE QLOCAL(AL) REPLACE", "2/3008\nKQM8103E: Queue 'AL' is a QALIAS, not a QLOCAL."},
      {"ALTER QLOCAL(AL) MAXDEPTH(1)", "2/3008\nKQM8103E: Queue 'AL' is a QALIAS, not a QLOCAL."},
      {"DELETE QREMOTE(AL)", "2/3008\nKQM8103E: Queue 'AL' is a QALIAS, not a QREMOTE."},
      {"CLEAR QLOCAL(AL)", "2/3008\nKQM8103E: Queue 'AL' is a QALIAS, not a QLOCAL."},
      {"DISPLAY QLOCAL(AL)", "2/3008\nKQM8100E: Queue 'AL' not found."},
      {"ALTER QALIAS(AL) TARGET(KORVANE.OUT) GET(DISABLED)", "0/0\nKQM8007I: Queue changed."},
      {"DISPLAY QUEUE(AL) TARGET GET",
       "0/0\nKQM8010I: Queue details.\n   QUEUE(AL)\n   TYPE(QALIAS)\n   TARGET(KORVANE.OUT)\n   GET(DISABLED)"},
      {"DELETE QALIAS(AL)", "0/0\nKQM8008I: Queue deleted."},
      {"DELETE QREMOTE(RQ)", "0/0\nKQM8008I: Queue deleted."},
      {"DELETE QMODEL(MOD)", "0/0\nKQM8008I: Queue deleted."},
  });
}

// PROPCTL on the queue types that have it: every value through DEFINE, ALTER and DISPLAY, LIKE
// copies it, a remote queue and a wrong value are refused.
TEST_F(ExecutorTest, PropctlOnLocalModelAndAliasQueues) {
  // Fixes the starting value, COMPAT, which the loop below relies on.
  RunSteps({
      {"DEFINE QLOCAL(P.Q)", "0/0\nKQM8006I: Queue created."},
      {"DISPLAY QLOCAL(P.Q) PROPCTL",
       "0/0\nKQM8010I: Queue details.\n   QUEUE(P.Q)\n   TYPE(QLOCAL)\n   PROPCTL(COMPAT)"},
  });
  // COMPAT comes last so that each pass changes the stored value, beginning with COMPAT to NONE,
  // and P.Q ends where it started.
  for (const char* value : {"NONE", "ALL", "FORCE", "V6COMPAT", "COMPAT"}) {
    std::string v = value;
    // The c_str() pointers belong to temporaries that live until the end of this whole statement,
    // so they are valid while RunSteps uses them. Moving the steps into a named vector first would
    // leave them dangling.
    RunSteps({
        {("ALTER QLOCAL(P.Q) PROPCTL(" + v + ")").c_str(), "0/0\nKQM8007I: Queue changed."},
        {"DIS Q(P.Q) PROPCTL",
         ("0/0\nKQM8010I: Queue details.\n   QUEUE(P.Q)\n   TYPE(QLOCAL)\n   PROPCTL(" + v + ")")
             .c_str()},
    });
    // Reads the definition straight from the store. DISPLAY alone could not tell if ALTER and
    // DISPLAY shared the same wrong mapping between keyword and constant.
    QueueDef def;
    ASSERT_TRUE(store_->GetQueue("P.Q", &def).ok());
    EXPECT_EQ(def.propctl, v == "NONE" ? MQPROP_NONE
                           : v == "ALL" ? MQPROP_ALL
                           : v == "FORCE" ? MQPROP_FORCE_MQRFH2
                           : v == "V6COMPAT" ? MQPROP_V6COMPAT
                                             : MQPROP_COMPATIBILITY)
        << v;
  }
  // P.COPY is made like P.Q, which is back at COMPAT, so PROPCTL(ALL) in the output proves that an
  // explicit setting beats the copied one.
  RunSteps({
      {"DEFINE QMODEL(P.MOD) PROPCTL(FORCE)", "0/0\nKQM8006I: Queue created."},
      {"DEFINE QLOCAL(P.COPY) LIKE(P.Q) PROPCTL(ALL)", "0/0\nKQM8006I: Queue created."},
      {"DEFINE QALIAS(P.AL) TARGET(P.Q) PROPCTL(NONE)", "0/0\nKQM8006I: Queue created."},
      {"DISPLAY QMODEL(P.MOD) PROPCTL",
       "0/0\nKQM8010I: Queue details.\n   QUEUE(P.MOD)\n   TYPE(QMODEL)\n   PROPCTL(FORCE)"},
      {"DISPLAY QLOCAL(P.COPY) PROPCTL",
       "0/0\nKQM8010I: Queue details.\n   QUEUE(P.COPY)\n   TYPE(QLOCAL)\n   PROPCTL(ALL)"},
      {"ALTER QALIAS(P.AL) PROPCTL(V6COMPAT)", "0/0\nKQM8007I: Queue changed."},
      {"DISPLAY QALIAS(P.AL) PROPCTL",
       "0/0\nKQM8010I: Queue details.\n   QUEUE(P.AL)\n   TYPE(QALIAS)\n   PROPCTL(V6COMPAT)"},
  });
  // Checks just that the command fails, whatever the message: a success would begin with the four
  // characters "0/0" and a line break.
  EXPECT_NE(Run("ALTER QLOCAL(P.Q) PROPCTL(SOME)").substr(0, 4), "0/0\n");
  EXPECT_NE(Run("DEFINE QREMOTE(P.R) RNAME(X) RQMNAME(QM2) PROPCTL(ALL)").substr(0, 4), "0/0\n");
}

TEST_F(ExecutorTest, DefineCopiesTheDefaultLocalQueue) {
  // 42 differs from the usual 5000, so NEW.Q can have got it only from the altered default queue.
  RunSteps({
      {"ALTER QLOCAL(SYSTEM.DEFAULT.LOCAL.QUEUE) MAXDEPTH(42)", "0/0\nKQM8007I: Queue changed."},
      {"DEFINE QLOCAL(NEW.Q)", "0/0\nKQM8006I: Queue created."},
      {"DISPLAY QLOCAL(NEW.Q) MAXDEPTH", "0/0\nKQM8010I: Queue details.\n   QUEUE(NEW.Q)\n   TYPE(QLOCAL)\n   MAXDEPTH(42)"},
  });
}

TEST_F(ExecutorTest, GenericDisplayAnswersOneResponsePerObject) {
  // APP.B is defined before APP.A, so the output shows that the order is by name and not by
  // creation. The quoted 'app.lower' keeps its case, and the two generic patterns show that
  // matching is case-sensitive: APP.* leaves it out and 'app.*' finds it alone. With no attributes
  // listed, a queue answers with its QUEUE and TYPE lines. DISPLAY QREMOTE(APP.*) fails although
  // names match, since none of those queues is remote.
  RunSteps({
      {"DEFINE QLOCAL(APP.B)", "0/0\nKQM8006I: Queue created."},
      {"DEFINE QLOCAL(APP.A)", "0/0\nKQM8006I: Queue created."},
      {"DEFINE QALIAS(APP.C) TARGET(APP.A)", "0/0\nKQM8006I: Queue created."},
      {"DEFINE QLOCAL('app.lower')", "0/0\nKQM8006I: Queue created."},
      {"DISPLAY QUEUE(APP.*)",
       "0/0\nKQM8010I: Queue details.\n   QUEUE(APP.A)\n   TYPE(QLOCAL) | "
       "0/0\nKQM8010I: Queue details.\n   QUEUE(APP.B)\n   TYPE(QLOCAL) | "
       "0/0\nKQM8010I: Queue details.\n   QUEUE(APP.C)\n   TYPE(QALIAS)"},
      {"DISPLAY QLOCAL(APP.*) MAXDEPTH",
       "0/0\nKQM8010I: Queue details.\n   QUEUE(APP.A)\n   TYPE(QLOCAL)\n   MAXDEPTH(5000) | "
       "0/0\nKQM8010I: Queue details.\n   QUEUE(APP.B)\n   TYPE(QLOCAL)\n   MAXDEPTH(5000)"},
      {"DISPLAY QUEUE(APP.*) TYPE(QALIAS) TARGET",
       "0/0\nKQM8010I: Queue details.\n   QUEUE(APP.C)\n   TYPE(QALIAS)\n   TARGET(APP.A)"},
      {"DISPLAY QUEUE('app.*')", "0/0\nKQM8010I: Queue details.\n   QUEUE(app.lower)\n   TYPE(QLOCAL)"},
      {"DISPLAY QREMOTE(APP.*)", "2/3008\nKQM8101E: No queue matches 'APP.*'."},
      {"DISPLAY QUEUE(NOPE.*)", "2/3008\nKQM8101E: No queue matches 'NOPE.*'."},
  });
  // Calls ExecuteText directly because the number of responses matters here, not their text.
  std::vector<Response> all = ExecuteText(store_.get(), "DISPLAY QUEUE(*)");
  EXPECT_EQ(all.size(), 11u);  // the 7 standard queues and the 4 above
}

TEST_F(ExecutorTest, DepthDeleteAndClear) {
  RunSteps({{"DEFINE QLOCAL(FULL.Q)", "0/0\nKQM8006I: Queue created."}});
  // The messages go in through the store and not through MQI handles, so the queue has depth 2
  // while IPPROCS and OPPROCS stay at 0.
  Put("FULL.Q", "one");
  Put("FULL.Q", "two");
  // QSTATUS without a list shows CURDEPTH alone; ALL adds the handle counts. NOPURGE behaves like
  // leaving PURGE out. After the refused deletes both messages must still be there, and CLEAR then
  // brings the depth to 0.
  RunSteps({
      {"DISPLAY QSTATUS(FULL.Q)", "0/0\nKQM8011I: Queue status details.\n   QUEUE(FULL.Q)\n   TYPE(QUEUE)\n   CURDEPTH(2)"},
      {"DISPLAY QSTATUS(FULL.Q) ALL",
       "0/0\nKQM8011I: Queue status details.\n   QUEUE(FULL.Q)\n   TYPE(QUEUE)\n   CURDEPTH(2)\n   IPPROCS(0)\n"
       "   OPPROCS(0)"},
      {"DISPLAY QLOCAL(FULL.Q) CURDEPTH", "0/0\nKQM8010I: Queue details.\n   QUEUE(FULL.Q)\n   TYPE(QLOCAL)\n   CURDEPTH(2)"},
      {"DELETE QLOCAL(FULL.Q)",
       "2/3008\nKQM8104E: Queue 'FULL.Q' is not empty (CURDEPTH 2); use PURGE to delete it."},
      {"DELETE QLOCAL(FULL.Q) NOPURGE",
       "2/3008\nKQM8104E: Queue 'FULL.Q' is not empty (CURDEPTH 2); use PURGE to delete it."},
      {"CLEAR QLOCAL(FULL.Q)", "0/0\nKQM8009I: Queue cleared."},
      {"DISPLAY QSTATUS(FULL.Q) CURDEPTH",
       "0/0\nKQM8011I: Queue status details.\n   QUEUE(FULL.Q)\n   TYPE(QUEUE)\n   CURDEPTH(0)"},
      {"CLEAR QLOCAL(NONE.SUCH)", "2/3008\nKQM8100E: Queue 'NONE.SUCH' not found."},
      {"DISPLAY QSTATUS(KORVANE.XYZ)", "2/3008\nKQM8100E: Queue 'KORVANE.XYZ' not found."},
  });
  // CLEAR emptied the queue, so a new message is needed for PURGE to have something to discard.
  Put("FULL.Q", "three");
  RunSteps({
      {"DELETE QLOCAL(FULL.Q) PURGE", "0/0\nKQM8008I: Queue deleted."},
      {"DISPLAY QSTATUS(FULL.Q)", "2/3008\nKQM8100E: Queue 'FULL.Q' not found."},
  });
}

TEST_F(ExecutorTest, QueueManagerCommands) {
  QmgrAttrs attrs;
  // Read first because the creation date and time differ from run to run; the last check builds
  // its expected text from them.
  ASSERT_TRUE(store_->GetQmgr(&attrs).ok());
  // The second ALTER blanks DEFXMITQ with a quoted space and turns CMDSERV back on. The full
  // display after these steps depends on both, and on the DESCR and MAXMSGL values that the second
  // ALTER leaves alone.
  RunSteps({
      {"PING QMGR", "0/0\nKQM8001I: Queue manager is available."},
      {"ALTER QMGR CMDSERV(DISABLED) DESCR('Test QM') DEFXMITQ(XQ) MAXMSGL(1000000)",
       "0/0\nKQM8002I: Queue manager changed."},
      {"DISPLAY QMGR CMDSERV DESCR DEFXMITQ MAXMSGL PLATFORM",
       "0/0\nKQM8003I: Queue manager details.\n   QMNAME(QM1)\n   DESCR(Test QM)\n   MAXMSGL(1000000)\n"
       "   DEFXMITQ(XQ)\n   CMDSERV(DISABLED)\n   PLATFORM(UNIX)"},
      {"ALTER QMGR DEFXMITQ(' ') CMDSERV(ENABLED)", "0/0\nKQM8002I: Queue manager changed."},
  });
  // Without a list the queue manager shows all its attributes, unlike a queue. ALTER must not have
  // touched the creation date and time.
  EXPECT_EQ(Run("DISPLAY QMGR"),
            "0/0\nKQM8003I: Queue manager details.\n   QMNAME(QM1)\n   DESCR(Test QM)\n   MAXMSGL(1000000)\n"
            "   CCSID(1208)\n   DEADQ(SYSTEM.DEAD.LETTER.QUEUE)\n   DEFXMITQ()\n   CMDSERV(ENABLED)\n"
            "   PLATFORM(UNIX)\n   CRDATE(" + attrs.crdate + ")\n   CRTIME(" + attrs.crtime + ")");
}

TEST_F(ExecutorTest, ParseErrorsFailTheCommand) {
  // Parse failures carry the same codes, 2/3008, as failures of the store or of a check. In the
  // last step the text is 16 characters long, so column 17 is the place just after its end, where
  // the parenthesis was expected.
  RunSteps({
      {"", "2/3008\nKQM8200E: Empty command."},
      {"DEFINE QLOCAL(X) MAXDEPTH(ABC)",
       "2/3008\nKQM8207E: Value 'ABC' is not valid for MAXDEPTH: expected an integer from 0 to 999999999."},
      {"DISPLAY QLOCAL(X", "2/3008\nKQM8212E: Syntax error at column 17: missing ')'."},
  });
  EXPECT_EQ(Run("DISPLAY QLOCAL(X)"), "2/3008\nKQM8100E: Queue 'X' not found.");  // nothing was created
}

// Process definitions and the trigger attributes of queues.
TEST_F(ExecutorTest, ProcessLifecycle) {
  // Follows a process definition through the same life as a queue. APPLTYPE takes a keyword or a
  // number: it shows UNIX when not given and 25 after the ALTER, while CICS is refused as neither.
  // The last two failures, a queue attribute on DEFINE PROCESS and the verb CLEAR, are faults of
  // the command itself and do not depend on which processes exist.
  RunSteps({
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
  });
  // One character more than the 256 that an application identifier may have.
  std::string long_id = "DEFINE PROCESS(Y) APPLICID('" + std::string(257, 'a') + "')";
  // 27 characters reach just past the first three letters of the value: 7 for the codes and line
  // break, 10 for the message number, and 10 for the start of the text. This avoids repeating the
  // long value.
  EXPECT_EQ(Run(long_id).substr(0, 27), "2/3008\nKQM8207E: Value 'aaa");
}

TEST_F(ExecutorTest, TriggerAttributesOfQueues) {
  // APP.INITQ and APP.P are not defined in this test, so the first step also shows that DEFINE
  // accepts names of objects that don't exist. The lower-case value "every" is taken and shown as
  // EVERY. TRIGGER and NOTRIGGER are two keywords of one attribute, which is why giving both
  // counts as a repeat. The last step fails on its keyword, before anything notices that APP.Q is
  // a local queue and not an alias.
  RunSteps({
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
  });
}

}  // namespace
}  // namespace kqm::mqsc
