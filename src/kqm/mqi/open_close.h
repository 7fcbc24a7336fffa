// The work of MQOPEN, MQCLOSE and MQPUT on a connection whose mutex the caller holds; MQPUT1 and
// the distribution lists (kqm/mqi/distribution_list.h) use them.
#ifndef KQM_MQI_OPEN_CLOSE_H_
#define KQM_MQI_OPEN_CLOSE_H_

#include <cmqc.h>

#include <string_view>

#include "kqm/mqi/call.h"

namespace kqm {

/// Opens the object `od` describes (already read from the caller) with `options`. On success
/// `*hobj` is the new handle and `od` holds the outputs (ObjectName of a dynamic queue, resolved
/// names). Returns the reason code.
MQLONG OpenObject(Call* call, MQOD* od, MQLONG options, MQHOBJ* hobj);

/// Closes `hobj` with MQCO_* `options`. Returns the reason code.
MQLONG CloseObject(Call* call, MQHOBJ hobj, MQLONG options);

/// Puts one message (the caller's arguments, already read) on queue handle `hobj`. Returns the
/// reason and sets `*cc`; on success `*md` and `*pmo` hold the outputs.
MQLONG PutOnHandle(Call* call, MQHOBJ hobj, MQMD* md, MQLONG md_version, MQPMO* pmo,
                   std::string_view data, MQLONG* cc);

}  // namespace kqm

#endif  // KQM_MQI_OPEN_CLOSE_H_
