// kqm cmdserver and respond: long-running servers that get messages until interrupted (SIGINT or
// SIGTERM end them cleanly between two messages, within a get's poll interval) and answer them.
#include <cstring>
#include <iostream>
#include <memory>

#include "cli.h"
#include "kqm/cmdserver/command_server.h"
#include "kqm/store/store.h"
#include "mq_session.h"
#include "serve_loop.h"

namespace kqm::cli {
namespace {

// Both servers get one message at a time under syncpoint through GetNext and commit once it is
// dealt with, so until then its removal can still be undone. Each connects and opens its queue
// before it installs the signal handlers and prints its start line. A quiet poll just leads back
// to the stop test. Commit returns 0 or the reason, while Backout reports nothing, as its caller
// is already returning a failure.
MQLONG Commit(Connection* connection) {
  MQLONG cc, rc;
  MQCMIT(connection->handle(), &cc, &rc);
  return cc == MQCC_FAILED ? rc : 0;
}

void Backout(Connection* connection) {
  MQLONG cc, rc;
  MQBACK(connection->handle(), &cc, &rc);
}

}  // namespace

// Needs two ways into the same queue manager: requests arrive through the connection, but
// ServeCommandRequest works on the store.
int RunCmdserver(const Verb& verb, const Args& args) {
  const std::string& name = args.positional[0];
  std::unique_ptr<Store> store;
  Status status = Store::Open(name, &store);
  if (!status.ok()) return StatusFailure(verb, "cannot open queue manager '" + name + "'", status);
  Connection connection;
  if (MQLONG rc = connection.Connect(name)) return MqFailure(verb, "MQCONN to '" + name + "' failed", rc);
  // Takes the connection's address, so it is declared after it and thereby destroyed before it.
  Queue queue(&connection);
  if (MQLONG rc = queue.Open(kCommandQueueName, MQOO_INPUT_AS_Q_DEF | MQOO_FAIL_IF_QUIESCING)) {
    return MqFailure(verb, std::string("MQOPEN of '") + kCommandQueueName + "' failed", rc);
  }
  CatchStopSignals();
  std::cout << "Command server of " << name << " started." << std::endl;
  std::string data;
  while (!StopRequested()) {
    MQMD md;
    MQLONG rc = GetNext(&connection, &queue, &md, &data);
    if (rc == MQRC_NO_MSG_AVAILABLE) continue;
    if (rc != 0) return MqFailure(verb, std::string("MQGET from '") + kCommandQueueName + "' failed", rc);
    // No result is looked at here, so the request is committed whatever came of it.
    ServeCommandRequest(store.get(), md, data);
    if (MQLONG commit = Commit(&connection)) return MqFailure(verb, "MQCMIT failed", commit);
  }
  std::cout << "Command server of " << name << " ended." << std::endl;
  return kExitOk;
}

// The get of a request and the put of its reply form one unit of work: both take effect at the
// commit, or neither does.
int RunRespond(const Verb& verb, const Args& args) {
  const std::string& name = args.positional[0];
  const std::string& in_name = args.positional[1];
  std::string out_name = args.positional.size() > 2 ? args.positional[2] : "";
  int64_t count = 0;  // 0: until interrupted
  std::string error;
  // The lower limit 1 keeps 0 free to mean no limit.
  if (args.Has("count") &&
      !ParseNumber(args.options.find("count")->second, 1, 999999999, "--count", &count, &error)) {
    return UsageError(verb, error);
  }
  Connection connection;
  if (MQLONG rc = connection.Connect(name)) return MqFailure(verb, "MQCONN to '" + name + "' failed", rc);
  Queue queue(&connection);
  if (MQLONG rc = queue.Open(in_name, MQOO_INPUT_AS_Q_DEF | MQOO_FAIL_IF_QUIESCING)) {
    return MqFailure(verb, "MQOPEN of '" + in_name + "' failed", rc);
  }
  CatchStopSignals();
  std::cout << "Responder of " << name << " started: requests from " << in_name << ", replies to their ReplyToQ"
            << (out_name.empty() ? "" : " or " + out_name) << "." << std::endl;
  std::string data;
  int64_t answered = 0;
  // The closing line, on every way out of the loop once the responder has started.
  struct Ended {
    const std::string& name;
    // A reference, so the destructor prints the count reached at the end and not the 0 it was
    // built with.
    const int64_t& answered;
    ~Ended() {
      std::cout << "Responder of " << name << " ended: " << answered << (answered == 1 ? " request" : " requests")
                << " answered." << std::endl;
    }
  } ended{name, answered};
  // Dropped messages do not count: with --count 2, a dropped message still leaves two to answer.
  while (!StopRequested() && (count == 0 || answered < count)) {
    MQMD request;
    MQLONG rc = GetNext(&connection, &queue, &request, &data);
    if (rc == MQRC_NO_MSG_AVAILABLE) continue;
    if (rc != 0) return MqFailure(verb, "MQGET from '" + in_name + "' failed", rc);

    MQOD od = {MQOD_DEFAULT};
    std::string reply_to = GetName(request.ReplyToQ, sizeof request.ReplyToQ);
    // The request's own ReplyToQ wins even when an OUT queue was given.
    if (!reply_to.empty()) {
      std::memcpy(od.ObjectName, request.ReplyToQ, sizeof od.ObjectName);
      // Copied along with the queue name, so a reply queue on another queue manager is addressed
      // there.
      std::memcpy(od.ObjectQMgrName, request.ReplyToQMgr, sizeof od.ObjectQMgrName);
    } else if (!out_name.empty()) {
      SetName(od.ObjectName, sizeof od.ObjectName, out_name);
    } else {
      std::cerr << "kqm respond: a message without ReplyToQ and no OUT queue given: message dropped\n";
      // Without this commit the removal would stay in the open unit of work, and a later Backout
      // would bring the message back.
      if (MQLONG commit = Commit(&connection)) return MqFailure(verb, "MQCMIT failed", commit);
      continue;
    }
    MQMD reply = {MQMD_DEFAULT};
    reply.MsgType = MQMT_REPLY;
    // Only CorrelId takes the request's MsgId; the reply's own MsgId keeps its default, for which
    // the put generates a new one.
    std::memcpy(reply.CorrelId, request.MsgId, sizeof reply.CorrelId);
    std::memcpy(reply.Format, request.Format, sizeof reply.Format);
    // The data goes back unchanged, so the fields that describe its encoding and character set
    // must stay the request's.
    reply.Encoding = request.Encoding;
    reply.CodedCharSetId = request.CodedCharSetId;
    reply.Persistence = request.Persistence;
    MQPMO pmo = {MQPMO_DEFAULT};
    pmo.Options = MQPMO_SYNCPOINT;
    MQLONG cc;
    MQPUT1(connection.handle(), &od, &reply, &pmo, static_cast<MQLONG>(data.size()), data.data(), &cc, &rc);
    if (cc == MQCC_FAILED) {
      Backout(&connection);  // the request goes back to its queue
      return MqFailure(verb, "MQPUT1 of the reply to '" + GetName(od.ObjectName, sizeof od.ObjectName) + "' failed",
                       rc);
    }
    if (MQLONG commit = Commit(&connection)) return MqFailure(verb, "MQCMIT failed", commit);
    // Reached only after the commit, so the closing line counts replies that really took effect.
    ++answered;
  }
  return kExitOk;
}

}  // namespace kqm::cli
