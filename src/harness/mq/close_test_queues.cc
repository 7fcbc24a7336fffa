// Closing the queues a test holds open when it ends (declared in harness/run/test_end.h). Covered by
// open_queue_test.cc.
#include <cmqc.h>

#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/log/catalogue.h"
#include "harness/mq/queue_info_blk.h"
#include "harness/run/test_end.h"

namespace korvane {

// Head first, in the order the queues were opened: MQCLOSE with MQCO_NONE, so a temporary dynamic
// queue goes the way its definition says. A failure is only logged; the block is freed either way and
// the test's result stays as it is.
void CloseTestQueues(MCB& mcb, TestInfoBlk& test) {
  while (!test.queues.empty()) {
    Owned<QueueInfoBlk> block = std::move(test.queues.front());
    test.queues.pop_front();
    if (!block) continue;
    MQLONG cc = 0;
    MQLONG rc = 0;
    MQCLOSE(block->hconn, &block->hobj, MQCO_NONE, &cc, &rc);
    const bool ok = rc == MQRC_NONE;
    if (block->dynamic_q.empty()) {
      LogMsg(mcb, ok ? 56 : 57, test.number, block->targ_q, block->targ_qmgr, block->conn_qmgr, cc, rc);
    } else {
      LogMsg(mcb, ok ? 251 : 252, test.number, block->targ_q, block->targ_qmgr, block->dynamic_q, block->conn_qmgr,
             cc, rc);
    }
  }
}

}  // namespace korvane
