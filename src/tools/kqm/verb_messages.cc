// kqm put, get and depth: messages through the MQI, as an application would put and get them.
#include <cstring>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

#include "cli.h"
#include "kqm/admin/dead_letter.h"
#include "kqm/store/store.h"
#include "mq_session.h"

namespace kqm::cli {
namespace {

/// The dead-letter queue and the CCSID of queue manager `name`, or a failure exit status in `exit_status`.
bool DeadLetterQueue(const Verb& verb, const std::string& name, std::string* queue, MQLONG* ccsid,
                     int* exit_status) {
  // The attributes come from the store itself rather than from an MQI call. The unique_ptr
  // releases the store on return, which in RunPut is before the connection is made.
  std::unique_ptr<Store> store;
  Status status = Store::Open(name, &store);
  QmgrAttrs attrs;
  // Runs only after a successful open, so status keeps the first failure and one test covers both
  // steps.
  if (status.ok()) status = store->GetQmgr(&attrs);
  if (!status.ok()) {
    *exit_status = StatusFailure(verb, "cannot open queue manager '" + name + "'", status);
    return false;
  }
  if (attrs.deadq.empty()) {
    std::cerr << "kqm " << verb.name << ": queue manager '" << name << "' has no dead-letter queue (DEADQ)\n";
    *exit_status = kExitFailed;
    return false;
  }
  *queue = attrs.deadq;
  *ccsid = attrs.ccsid;
  return true;
}

}  // namespace

// Checks the options first, so a usage error leaves before standard input is read or a connection
// made. Data and descriptor are then completed, and the message is put outside syncpoint, which is
// why no commit follows.
int RunPut(const Verb& verb, const Args& args) {
  const std::string& name = args.positional[0];
  const std::string& queue_name = args.positional[1];
  int64_t reason = MQRC_UNKNOWN_OBJECT_NAME;
  std::string error;
  if (args.Has("reason")) {
    // The reason is used only in the dead-letter header, so without --dead-letter it would have no
    // effect.
    if (!args.Has("dead-letter")) return UsageError(verb, "--reason needs --dead-letter");
    if (!ParseNumber(args.options.find("reason")->second, 0, 999999999, "--reason", &reason, &error)) {
      return UsageError(verb, error);
    }
  }
  std::string data;
  if (args.positional.size() < 3 || args.positional[2] == "-") {
    // Stream buffer iterators skip no white space, so the input is kept byte for byte, a final
    // line feed included.
    data.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    data = args.positional[2];
  }

  MQMD md = {MQMD_DEFAULT};
  // Format is a fixed field of eight characters, padded with blanks and without a terminating
  // null.
  std::memcpy(md.Format, MQFMT_STRING, sizeof md.Format);
  if (args.Has("reply-to")) {
    md.MsgType = MQMT_REQUEST;
    SetName(md.ReplyToQ, sizeof md.ReplyToQ, args.options.find("reply-to")->second);
  }
  // With --dead-letter this becomes the dead-letter queue, while queue_name keeps the intended
  // destination for the header.
  std::string target = queue_name;
  if (args.Has("dead-letter")) {
    int exit_status = kExitFailed;
    MQLONG ccsid = 0;
    if (!DeadLetterQueue(verb, name, &target, &ccsid, &exit_status)) return exit_status;
    md.CodedCharSetId = ccsid;  // the header records the data's real character set
    data = MakeDeadLetter(static_cast<int32_t>(reason), queue_name, name, &md, data);
  }

  Connection connection;
  if (MQLONG rc = connection.Connect(name)) return MqFailure(verb, "MQCONN to '" + name + "' failed", rc);
  MQOD od = {MQOD_DEFAULT};
  SetName(od.ObjectName, sizeof od.ObjectName, target);
  MQPMO pmo = {MQPMO_DEFAULT};
  pmo.Options = MQPMO_NO_SYNCPOINT;
  MQLONG cc, rc;
  // MQPUT1 opens, puts and closes in one call, so no Queue object is needed.
  MQPUT1(connection.handle(), &od, &md, &pmo, static_cast<MQLONG>(data.size()), data.data(), &cc, &rc);
  if (cc == MQCC_FAILED) return MqFailure(verb, "MQPUT1 to '" + target + "' failed", rc);
  return kExitOk;
}

// Prints one message. The get is outside syncpoint, so without --browse the message is gone from
// the queue before it is printed.
int RunGet(const Verb& verb, const Args& args) {
  const std::string& name = args.positional[0];
  const std::string& queue_name = args.positional[1];
  int64_t wait = 0;
  std::string error;
  if (args.Has("wait") && !ParseNumber(args.options.find("wait")->second, -1, 999999999, "--wait", &wait, &error)) {
    return UsageError(verb, error);
  }
  bool browse = args.Has("browse");

  Connection connection;
  if (MQLONG rc = connection.Connect(name)) return MqFailure(verb, "MQCONN to '" + name + "' failed", rc);
  Queue queue(&connection);
  // MQGMO_BROWSE_FIRST works only on a handle opened with MQOO_BROWSE, so the same flag picks
  // both.
  MQLONG open_options = (browse ? MQOO_BROWSE : MQOO_INPUT_AS_Q_DEF) | MQOO_FAIL_IF_QUIESCING;
  if (MQLONG rc = queue.Open(queue_name, open_options)) {
    return MqFailure(verb, "MQOPEN of '" + queue_name + "' failed", rc);
  }
  std::string buffer(64 * 1024, '\0');
  // Goes round again only when the buffer was too small; every other outcome returns.
  while (true) {
    // Built anew for each try: MQGET fills in MsgId and CorrelId, and left there they would select
    // messages on the retry.
    MQMD md = {MQMD_DEFAULT};
    MQGMO gmo = {MQGMO_DEFAULT};
    gmo.Options = MQGMO_NO_SYNCPOINT | MQGMO_FAIL_IF_QUIESCING | (browse ? MQGMO_BROWSE_FIRST : 0);
    if (args.Has("wait")) {
      gmo.Options |= MQGMO_WAIT;
      // -1 becomes MQWI_UNLIMITED and 250 waits up to 250 ms. Without --wait, MQGMO_WAIT is not
      // set and an empty queue fails at once.
      gmo.WaitInterval = wait < 0 ? MQWI_UNLIMITED : static_cast<MQLONG>(wait);
    }
    MQLONG length = 0, cc, rc;
    MQGET(connection.handle(), queue.handle(), &md, &gmo, static_cast<MQLONG>(buffer.size()), buffer.data(),
          &length, &cc, &rc);
    if (rc == MQRC_TRUNCATED_MSG_FAILED && static_cast<size_t>(length) > buffer.size()) {
      buffer.resize(static_cast<size_t>(length));  // the message stayed on the queue: get it again
      continue;
    }
    if (cc == MQCC_FAILED) return MqFailure(verb, "MQGET from '" + queue_name + "' failed", rc);
    // Written by length, so null bytes are printed and what lies beyond the message in the buffer
    // is not.
    std::cout.write(buffer.data(), length);
    std::cout << "\n";
    return kExitOk;
  }
}

int RunDepth(const Verb& verb, const Args& args) {
  const std::string& name = args.positional[0];
  const std::string& queue_name = args.positional[1];
  Connection connection;
  if (MQLONG rc = connection.Connect(name)) return MqFailure(verb, "MQCONN to '" + name + "' failed", rc);
  Queue queue(&connection);
  // MQOO_INQUIRE gives a handle for MQINQ only, so no message can be taken through it.
  if (MQLONG rc = queue.Open(queue_name, MQOO_INQUIRE)) {
    return MqFailure(verb, "MQOPEN of '" + queue_name + "' failed", rc);
  }
  MQLONG selector = MQIA_CURRENT_Q_DEPTH;
  MQLONG depth = 0, cc, rc;
  // One selector and one integer result; the depth is no character attribute, hence the length 0
  // and the null pointer.
  MQINQ(connection.handle(), queue.handle(), 1, &selector, 1, &depth, 0, nullptr, &cc, &rc);
  if (cc == MQCC_FAILED) return MqFailure(verb, "MQINQ of '" + queue_name + "' failed", rc);
  std::cout << depth << "\n";
  return kExitOk;
}

}  // namespace kqm::cli
