// One queue that a test holds open, and the list of them that the TestInfoBlk owns.
//
// OpenQueue (open_queue.h) makes a block only after a successful MQOPEN, so every block holds an open
// object handle; CloseTestQueues closes them when the test ends. A block is found again by its four
// key texts (TargQ, TargQMgr, DynamicQ, ConnQMgr), compared exactly. All texts are owned.
#pragma once

#include <cmqc.h>

#include <list>
#include <string>

#include "harness/core/owned.h"

namespace korvane {

struct QueueInfoBlk {
  std::string targ_q;         ///< the queue name the command passed (resolved)
  std::string targ_qmgr;      ///< the target queue manager it passed ("" the connected one)
  std::string dynamic_q;      ///< the dynamic queue name pattern it passed ("" none)
  std::string conn_qmgr;      ///< the connection's QMgr (the queue manager's own name)
  std::string resolved_name;  ///< ObjectName as MQOPEN returned it, trimmed (a model queue's dynamic queue)
  MQHCONN hconn = MQHC_UNUSABLE_HCONN;  ///< the connection's handle
  MQHOBJ hobj = MQHO_UNUSABLE_HOBJ;     ///< the handle MQOPEN returned
};

using QueueList = std::list<Owned<QueueInfoBlk>>;

}  // namespace korvane
