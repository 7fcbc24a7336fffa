// OpenQueue: the open queue that an MQ command of a test works on, opened once per test.
//
// PutMsg, GetMsg, WaitOnMsgDepth and MqscCommand call OpenQueue every time they start, with their
// values resolved at that moment. The first call for a queue in a test opens it with options wide
// enough for everything the test may do with it (input, browse, output, inquire, and the context
// that the test's PutMsg commands set on it); later calls with the same four texts get the same
// block back without any MQ call, whatever they need, so the options are fixed by the first open.
// A queue that can only be put to (a remote queue, a queue of another queue manager) is opened again
// for output only, with W123. The test owns the blocks until it ends (CloseTestQueues).
//
// Callers pass:
//   PutMsg           its queue, its target queue manager, "", output_only false
//   GetMsg           its queue, "", "", false
//   WaitOnMsgDepth   its queue, "", "", false
//   MqscCommand      the command queue, "", "", true; the reply model queue, "", its dynamic name, false
//
// Outcome: the block, or null after a failure, with the test's LastCC and LastRC set and the failure
// logged (E055/E250; nothing for a missing or empty queue name, which gives 2 and 2085 at once). The
// caller writes its own failure detail and fails. Single-threaded.
#pragma once

#include <cmqc.h>

#include <optional>
#include <string>
#include <string_view>

#include "harness/core/blocks_fwd.h"
#include "harness/core/setting_text.h"
#include "harness/mq/queue_info_blk.h"

namespace korvane {

/// How much message context the test's PutMsg commands set on a queue: 1 none, 2 identity, 3 all.
enum class ContextLevel : int { kDefault = 1, kIdentity = 2, kAll = 3 };

/// The level for a queue: the highest that a PutMsg of the test (any of its commands, run or not)
/// asks with SetIdentityContext or SetAllContext while naming the same queue, target queue manager
/// and connection, each resolved now.
ContextLevel ChooseContextLevel(MCB& mcb, TestInfoBlk& test, std::string_view queue,
                                std::string_view target_qmgr, std::string_view connection_name);

/// Options of the first MQOPEN: 0x2010 output only; else 0x203A, 0x243A, 0x283A by level.
MQLONG OpenOptions(ContextLevel level, bool output_only);
/// Options of the output-only retry: 0x2010, 0x2410, 0x2810 by level.
MQLONG OutputOnlyOptions(ContextLevel level);

/// The test's open queue for the four texts, opened now if the test has none yet (see above).
QueueInfoBlk* OpenQueue(MCB& mcb, TestInfoBlk& test, const ConnectionDefBlk& connection, QueueList& queues,
                        const SettingText& queue, const SettingText& target_qmgr,
                        std::string_view dynamic_q, bool output_only);

}  // namespace korvane
