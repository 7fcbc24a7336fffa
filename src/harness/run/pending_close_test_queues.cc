// Closing a finished test's queues before the queue objects exist: no test can have opened one yet,
// so releasing the list is all there is to do. The queue objects replace this file with the real
// CloseTestQueues (MQCLOSE and the close message of each queue).
#include "harness/core/test_info_blk.h"
#include "harness/run/test_end.h"

namespace korvane {

void CloseTestQueues(MCB&, TestInfoBlk& test) { test.queues.clear(); }

}  // namespace korvane
