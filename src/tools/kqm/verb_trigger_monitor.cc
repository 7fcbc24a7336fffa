// kqm trigger-monitor: gets each trigger message (MQTM) from an initiation queue and starts the
// application it names, with the MQTMC2 of the trigger message as its one argument, until SIGINT or
// SIGTERM. The program is started by fork and exec (kqm/tools program_launcher.h), never through a
// shell. A trigger message it cannot act on goes to the dead-letter queue behind an MQDLH whose
// Reason says why: MQFB_TM_ERROR (not a trigger message), MQFB_APPL_TYPE_ERROR (an ApplType other
// than MQAT_UNIX) or MQFB_APPL_CANNOT_BE_STARTED. Every start, failure and end of a started
// program is a line on standard output. Tests: tests/mqi_apps/trigger_monitor.sh.
#include <cstring>
#include <iostream>
#include <string>

#include "cli.h"
#include "kqm/admin/dead_letter.h"
#include "kqm/store/message_context.h"
#include "kqm/trigger/trigger_message.h"
#include "mq_session.h"
#include "program_launcher.h"
#include "serve_loop.h"

namespace kqm::cli {
namespace {

/// The queue manager's name and dead-letter queue, by MQINQ.
MQLONG InquireQmgr(Connection* connection, std::string* name, std::string* deadq) {
  MQOD od = {MQOD_DEFAULT};
  od.ObjectType = MQOT_Q_MGR;
  MQHOBJ hobj = MQHO_UNUSABLE_HOBJ;
  MQLONG cc, rc;
  MQOPEN(connection->handle(), &od, MQOO_INQUIRE, &hobj, &cc, &rc);
  if (cc == MQCC_FAILED) return rc;
  MQLONG selectors[] = {MQCA_Q_MGR_NAME, MQCA_DEAD_LETTER_Q_NAME};
  char chars[2 * MQ_Q_NAME_LENGTH];
  MQINQ(connection->handle(), hobj, 2, selectors, 0, nullptr, sizeof chars, chars, &cc, &rc);
  MQLONG close_cc, close_rc;
  MQCLOSE(connection->handle(), &hobj, MQCO_NONE, &close_cc, &close_rc);
  if (cc == MQCC_FAILED) return rc;
  *name = GetName(chars, MQ_Q_NAME_LENGTH);
  *deadq = GetName(chars + MQ_Q_NAME_LENGTH, MQ_Q_NAME_LENGTH);
  return 0;
}

class Monitor {
 public:
  Monitor(Connection* connection, std::string qmgr, std::string initq, std::string deadq)
      : connection_(connection), qmgr_(std::move(qmgr)), initq_(std::move(initq)), deadq_(std::move(deadq)) {}

  /// Acts on one message got under syncpoint from the initiation queue; the caller commits.
  void Handle(const MQMD& md, const std::string& data) {
    if (std::memcmp(md.Format, MQFMT_TRIGGER, sizeof md.Format) != 0 || !IsTriggerMessage(data.data(), data.size())) {
      Say("A message that is not a trigger message was got from " + initq_ + ".");
      DeadLetter(md, data, MQFB_TM_ERROR);
      return;
    }
    MQTM tm;
    std::memcpy(&tm, data.data(), sizeof tm);
    std::string queue = FieldText(tm.QName);
    std::string process = FieldText(tm.ProcessName);
    std::string program = FieldText(tm.ApplId);
    if (tm.ApplType != MQAT_UNIX) {
      Say("Process " + process + " of queue " + queue + " has ApplType " + std::to_string(tm.ApplType) +
          ", which this trigger monitor cannot start.");
      DeadLetter(md, data, MQFB_APPL_TYPE_ERROR);
      return;
    }
    MQTMC2 tmc = BuildTmc2(tm, qmgr_);
    std::string argument(reinterpret_cast<const char*>(&tmc), sizeof tmc);
    pid_t pid = 0;
    std::string error;
    if (!StartProgram(program, {argument}, &pid, &error)) {
      Say("Could not start '" + program + "' for queue " + queue + " (process " + process + "): " + error + ".");
      DeadLetter(md, data, MQFB_APPL_CANNOT_BE_STARTED);
      return;
    }
    Say("Started '" + program + "' (pid " + std::to_string(pid) + ") for queue " + queue + " (process " +
        process + ").");
  }

  void ReportEndedChildren() {
    for (const EndedChild& child : ReapEndedChildren()) {
      Say("Program with pid " + std::to_string(child.pid) + " ended (" + child.how + ").");
    }
  }

  static void Say(const std::string& line) { std::cout << line << std::endl; }

 private:
  void DeadLetter(const MQMD& md, const std::string& data, MQLONG reason) {
    if (deadq_.empty()) {
      Say("The queue manager has no dead-letter queue: the message is discarded.");
      return;
    }
    MQMD dead = md;
    std::string letter = MakeDeadLetter(reason, initq_, qmgr_, &dead, data);
    MQOD od = {MQOD_DEFAULT};
    SetName(od.ObjectName, sizeof od.ObjectName, deadq_);
    MQPMO pmo = {MQPMO_DEFAULT};
    pmo.Options = MQPMO_SYNCPOINT | MQPMO_NEW_MSG_ID;
    MQLONG cc, rc;
    MQPUT1(connection_->handle(), &od, &dead, &pmo, static_cast<MQLONG>(letter.size()), letter.data(), &cc, &rc);
    if (cc == MQCC_FAILED) {
      Say("The message could not be put to the dead-letter queue " + deadq_ + " (reason " + std::to_string(rc) +
          "): it is discarded.");
    } else {
      Say("The message was put to the dead-letter queue " + deadq_ + ".");
    }
  }

  Connection* connection_;
  std::string qmgr_, initq_, deadq_;
};

}  // namespace

int RunTriggerMonitor(const Verb& verb, const Args& args) {
  const std::string& name = args.positional[0];
  const std::string& initq = args.positional[1];
  Connection connection;
  if (MQLONG rc = connection.Connect(name)) return MqFailure(verb, "MQCONN to '" + name + "' failed", rc);
  std::string qmgr, deadq;
  if (MQLONG rc = InquireQmgr(&connection, &qmgr, &deadq)) return MqFailure(verb, "MQINQ of the queue manager failed", rc);
  Queue queue(&connection);
  if (MQLONG rc = queue.Open(initq, MQOO_INPUT_AS_Q_DEF | MQOO_FAIL_IF_QUIESCING)) {
    return MqFailure(verb, "MQOPEN of '" + initq + "' failed", rc);
  }
  CatchStopSignals();
  Monitor monitor(&connection, qmgr, initq, deadq);
  Monitor::Say("Trigger monitor of " + qmgr + " started on " + initq + ".");
  std::string data;
  while (!StopRequested()) {
    monitor.ReportEndedChildren();
    MQMD md;
    MQLONG rc = GetNext(&connection, &queue, &md, &data);
    if (rc == MQRC_NO_MSG_AVAILABLE) continue;
    if (rc != 0) return MqFailure(verb, "MQGET from '" + initq + "' failed", rc);
    monitor.Handle(md, data);
    MQLONG cc;
    MQCMIT(connection.handle(), &cc, &rc);
    if (cc == MQCC_FAILED) return MqFailure(verb, "MQCMIT failed", rc);
  }
  monitor.ReportEndedChildren();
  Monitor::Say("Trigger monitor of " + qmgr + " ended.");
  return kExitOk;
}

}  // namespace kqm::cli
