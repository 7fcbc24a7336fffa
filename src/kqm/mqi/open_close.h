// The work of MQOPEN and MQCLOSE on a connection whose mutex the caller holds; MQPUT1 uses both.
#ifndef KQM_MQI_OPEN_CLOSE_H_
#define KQM_MQI_OPEN_CLOSE_H_

#include <cmqc.h>

#include "kqm/mqi/call.h"

namespace kqm {

/// Opens the object `od` describes (already read from the caller) with `options`. On success
/// `*hobj` is the new handle and `od` holds the outputs (ObjectName of a dynamic queue, resolved
/// names). Returns the reason code.
MQLONG OpenObject(Call* call, MQOD* od, MQLONG options, MQHOBJ* hobj);

/// Closes `hobj` with MQCO_* `options`. Returns the reason code.
MQLONG CloseObject(Call* call, MQHOBJ hobj, MQLONG options);

}  // namespace kqm

#endif  // KQM_MQI_OPEN_CLOSE_H_
