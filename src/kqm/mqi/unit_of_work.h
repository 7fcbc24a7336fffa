// Ending a connection's unit of work, shared by MQCMIT and MQDISC (which commits open work).
#ifndef KQM_MQI_UNIT_OF_WORK_H_
#define KQM_MQI_UNIT_OF_WORK_H_

#include <cmqc.h>

#include "kqm/mqi/connection.h"

namespace kqm {

/// Commits the unit of work of `conn` (whose mutex the caller holds) and hands the command
/// requests it put to the command server. MQRC_NONE when there was no work.
MQLONG CommitWork(Connection* conn);

}  // namespace kqm

#endif  // KQM_MQI_UNIT_OF_WORK_H_
