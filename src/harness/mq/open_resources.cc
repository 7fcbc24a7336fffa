// Covered by open_resources_test.cc and the mq_conn_* end-to-end cases.
#include "harness/mq/open_resources.h"

#include <cmqc.h>

#include <memory>
#include <new>
#include <string>

#include "harness/commands/message_commands.h"
#include "harness/core/alloc_failure.h"
#include "harness/core/connection_def_blk.h"
#include "harness/core/mcb.h"
#include "harness/driver/phases.h"
#include "harness/log/catalogue.h"
#include "harness/mq/client_connection.h"
#include "harness/mq/mqi_calls.h"
#include "harness/mq/mqi_fields.h"

namespace korvane {
namespace {

constexpr const char* kDefaultConnectionName = "DefConn";

// Logs the message that names the queue manager, or its "default queue manager" form (which has no
// name) when `qmgr` is empty.
void LogQmgrMsg(MCB& mcb, const std::string& qmgr, int named, int default_qmgr, MQLONG cc, MQLONG rc) {
  // The two int arguments are message numbers: with 41 and 261, a named queue manager logs E041
  // with its name, and an empty one logs E261 with no name argument.
  if (qmgr.empty()) {
    LogMsg(mcb, default_qmgr, cc, rc);
  } else {
    LogMsg(mcb, named, qmgr, cc, rc);
  }
}

// Works on a local handle and writes to the connection only on success, so a failed attempt leaves
// the block as it was.
bool Connect(MCB& mcb, ConnectionDefBlk& connection) {
  // An empty QMgr gives a blank name, which MQCONN takes as the default queue manager.
  MQCHAR48 name;
  SetMqField(name, connection.qmgr);
  MQHCONN hconn = MQHC_UNUSABLE_HCONN;
  MQLONG cc = 0;
  MQLONG rc = 0;
  if (IsClientConnection(connection)) {
    // connx gets the address of the cno inside options, so options has to live until the call
    // returns.
    ClientConnectOptions options(connection);
    Mqi().connx(name, &options.cno, &hconn, &cc, &rc);
  } else {
    Mqi().conn(name, &hconn, &cc, &rc);
  }
  // Reason codes 2391 (SSL already initialized) and 2002 (already connected) are warnings that
  // come with a usable handle, so they leave the switch like a clean connection and share the
  // assignments below it.
  switch (rc) {
    case MQRC_NONE:
      if (connection.qmgr.empty()) {
        ConsoleMsg(260, cc, rc);
        LogMsg(mcb, 260, cc, rc);
      } else {
        ConsoleMsg(40, connection.qmgr, cc, rc);
        LogMsg(mcb, 40, connection.qmgr, cc, rc);
      }
      break;
    case MQRC_SSL_ALREADY_INITIALIZED:
      LogMsg(mcb, 240, connection.qmgr, cc, rc);
      break;
    case MQRC_ALREADY_CONNECTED:
      LogMsg(mcb, 270, connection.qmgr, cc, rc);
      break;
    default:
      // The handle stays 0: a failed MQCONN leaves nothing for EndRun to back out or disconnect.
      LogQmgrMsg(mcb, connection.qmgr, 41, 261, cc, rc);
      return false;
  }
  connection.hconn = hconn;
  connection.connected = true;
  return true;
}

// Opens the queue-manager object, inquires its CodedCharSetId and name, and closes it.
bool InquireQueueManager(MCB& mcb, ConnectionDefBlk& connection) {
  MQOD od = {MQOD_DEFAULT};
  // ObjectName stays blank, which for MQOT_Q_MGR means the queue manager that the handle is
  // connected to.
  od.ObjectType = MQOT_Q_MGR;
  MQHOBJ hobj = MQHO_UNUSABLE_HOBJ;
  MQLONG cc = 0;
  MQLONG rc = 0;
  Mqi().open(connection.hconn, &od, kInquireOptions, &hobj, &cc, &rc);
  if (rc != MQRC_NONE) {
    LogQmgrMsg(mcb, connection.qmgr, 212, 263, cc, rc);
    return false;
  }
  LogQmgrMsg(mcb, connection.qmgr, 211, 262, cc, rc);

  MQLONG selectors[2] = {MQIA_CODED_CHAR_SET_ID, MQCA_Q_MGR_NAME};
  MQLONG ccsid = 0;
  // MQINQ pads the name with blanks and adds no terminator; the extra zero byte ends the text when
  // all 48 characters are used.
  char qmgr_name[MQ_Q_MGR_NAME_LENGTH + 1] = {};
  Mqi().inq(connection.hconn, hobj, 2, selectors, 1, &ccsid, MQ_Q_MGR_NAME_LENGTH, qmgr_name, &cc, &rc);
  if (rc != MQRC_NONE) {
    LogQmgrMsg(mcb, connection.qmgr, 214, 265, cc, rc);
    return false;
  }
  // From here on the messages carry the reported name. A connection to the default queue manager
  // therefore logs 262 for the open but 213, not 264, for the inquiry, and the close messages need
  // no nameless form.
  connection.qmgr = TrimmedMqField(qmgr_name, MQ_Q_MGR_NAME_LENGTH);
  LogQmgrMsg(mcb, connection.qmgr, 213, 264, cc, rc);
  connection.coded_char_set_id = ccsid;
  LogMsg(mcb, 215, connection.qmgr, ccsid);

  Mqi().close(connection.hconn, &hobj, MQCO_NONE, &cc, &rc);
  if (rc != MQRC_NONE) {
    LogMsg(mcb, 217, connection.qmgr, cc, rc);
    return false;
  }
  LogMsg(mcb, 216, connection.qmgr, cc, rc);
  return true;
}

// Inquires the MaximumMessageLength of the MQSC reply model queue and widens the reply buffer's size.
bool InquireReplyModelQueue(MCB& mcb, ConnectionDefBlk& connection) {
  const std::string queue = kMqscReplyModelQueue;
  MQOD od = {MQOD_DEFAULT};
  od.ObjectType = MQOT_Q;
  SetMqField(od.ObjectName, queue);
  MQHOBJ hobj = MQHO_UNUSABLE_HOBJ;
  MQLONG cc = 0;
  MQLONG rc = 0;
  Mqi().open(connection.hconn, &od, kInquireOptions, &hobj, &cc, &rc);
  if (rc != MQRC_NONE) {
    LogMsg(mcb, 243, queue, connection.qmgr, cc, rc);
    return false;
  }
  LogMsg(mcb, 242, queue, connection.qmgr, cc, rc);

  MQLONG selector = MQIA_MAX_MSG_LENGTH;
  MQLONG max_length = 0;
  Mqi().inq(connection.hconn, hobj, 1, &selector, 1, &max_length, 0, nullptr, &cc, &rc);
  if (rc != MQRC_NONE) {
    LogMsg(mcb, 245, queue, connection.qmgr, cc, rc);
    return false;
  }
  LogMsg(mcb, 244, queue, connection.qmgr, cc, rc);
  // The size is shared by all connections and only grows, so one buffer fits the longest reply of
  // any of them.
  if (max_length > mcb.mqsc_reply_size) mcb.mqsc_reply_size = max_length;
  LogMsg(mcb, 246, connection.qmgr, queue, max_length);

  Mqi().close(connection.hconn, &hobj, MQCO_NONE, &cc, &rc);
  if (rc != MQRC_NONE) {
    LogMsg(mcb, 248, queue, connection.qmgr, cc, rc);
    return false;
  }
  LogMsg(mcb, 247, queue, connection.qmgr, cc, rc);
  return true;
}

bool AddDefaultConnection(MCB& mcb) {
  // Both the block and the list's growth can run out of memory, so both stand inside the try.
  try {
    auto connection = std::make_unique<ConnectionDefBlk>();
    connection->name = kDefaultConnectionName;
    mcb.connections.push_back(std::move(connection));
  } catch (const std::bad_alloc&) {
    ReportAllocFailure(mcb, sizeof(ConnectionDefBlk), "ConnectionDefBlk", __LINE__, __FILE__, AllocReport::kLog);
    return false;
  }
  return true;
}

bool AllocateReplyBuffer(MCB& mcb) {
  // The size is widened before the 8 is added, so the sum is not formed in MQLONG; 8000000 gives
  // 8000008 bytes.
  const std::size_t bytes = static_cast<std::size_t>(mcb.mqsc_reply_size) + 8;
  try {
    mcb.mqsc_reply.assign(bytes, '\0');
  } catch (const std::bad_alloc&) {
    ReportAllocFailure(mcb, bytes, "Mqsc Command Reply Buffer", __LINE__, __FILE__, AllocReport::kLog);
    return false;
  }
  return true;
}

}  // namespace

int DefineDefaultConnection(MCB& mcb) {
  if (mcb.connections.empty() && mcb.mq_used && !AddDefaultConnection(mcb)) return -1;
  return 0;
}

// Takes each connection through connect, queue-manager inquiry and reply-queue inquiry before it
// starts the next, so the log stays grouped by connection.
int OpenResources(MCB& mcb) {
  if (DefineDefaultConnection(mcb) != 0) return -1;
  for (const std::unique_ptr<ConnectionDefBlk>& connection : mcb.connections) {
    // The comparison is exact: "none" is tried as a queue manager's name. A bypassed connection
    // gets no handle and is not inquired.
    if (connection->qmgr == "NONE") {
      LogMsg(mcb, 70);
      continue;
    }
    if (!Connect(mcb, *connection)) return -1;
    if (!InquireQueueManager(mcb, *connection)) return -1;
    if (mcb.mqsc_used && !InquireReplyModelQueue(mcb, *connection)) return -1;
  }
  // The buffer waits until the loop is done because a later connection may still raise the size;
  // zero means that no buffer is needed.
  if (mcb.mqsc_reply_size > 0 && !AllocateReplyBuffer(mcb)) return -1;
  return 0;
}

}  // namespace korvane
