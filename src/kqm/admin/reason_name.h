// Names of the MQ reason codes that kqm returns (MQRC_* and MQRCCF_*), for messages meant for
// people: the kqm tool prints a failure as "MQRC_UNKNOWN_OBJECT_NAME (2085)". Immutable data.
#pragma once

#include <cstdint>
#include <string>

namespace kqm {

/// The constant's name of `reason`, or nullptr when it is not one of ours.
const char* ReasonName(int32_t reason);

/// "NAME (number)"; an unknown reason reads "MQRC_UNKNOWN (number)".
std::string DescribeReason(int32_t reason);

}  // namespace kqm
