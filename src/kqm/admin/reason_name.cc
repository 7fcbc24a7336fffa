// Names of MQ reason codes (tested by reason_name_test.cc).
#include "kqm/admin/reason_name.h"

#include <algorithm>
#include <iterator>

namespace kqm {
namespace {

// One row of the lookup table: a reason code and the text of its constant. Rows are plain
// constants, so the table can be constexpr and needs no set-up at run time.
struct Entry {
  int32_t reason;
  // Points to a string literal, so the name lives as long as the program and can be handed out
  // without a copy.
  const char* name;
};

// Sorted by reason.
constexpr Entry kReasons[] = {
      {0, "MQRC_NONE"},
      {2001, "MQRC_ALIAS_BASE_Q_TYPE_ERROR"},
      {2002, "MQRC_ALREADY_CONNECTED"},
      {2003, "MQRC_BACKED_OUT"},
      {2005, "MQRC_BUFFER_LENGTH_ERROR"},
      {2006, "MQRC_CHAR_ATTR_LENGTH_ERROR"},
      {2008, "MQRC_CHAR_ATTRS_TOO_SHORT"},
      {2009, "MQRC_CONNECTION_BROKEN"},
      {2010, "MQRC_DATA_LENGTH_ERROR"},
      {2011, "MQRC_DYNAMIC_Q_NAME_ERROR"},
      {2013, "MQRC_EXPIRY_ERROR"},
      {2014, "MQRC_FEEDBACK_ERROR"},
      {2016, "MQRC_GET_INHIBITED"},
      {2017, "MQRC_HANDLE_NOT_AVAILABLE"},
      {2018, "MQRC_HCONN_ERROR"},
      {2019, "MQRC_HOBJ_ERROR"},
      {2020, "MQRC_INHIBIT_VALUE_ERROR"},
      {2021, "MQRC_INT_ATTR_COUNT_ERROR"},
      {2022, "MQRC_INT_ATTR_COUNT_TOO_SMALL"},
      {2023, "MQRC_INT_ATTRS_ARRAY_ERROR"},
      {2024, "MQRC_SYNCPOINT_LIMIT_REACHED"},
      {2026, "MQRC_MD_ERROR"},
      {2027, "MQRC_MISSING_REPLY_TO_Q"},
      {2029, "MQRC_MSG_TYPE_ERROR"},
      {2030, "MQRC_MSG_TOO_BIG_FOR_Q"},
      {2031, "MQRC_MSG_TOO_BIG_FOR_Q_MGR"},
      {2033, "MQRC_NO_MSG_AVAILABLE"},
      {2034, "MQRC_NO_MSG_UNDER_CURSOR"},
      {2035, "MQRC_NOT_AUTHORIZED"},
      {2036, "MQRC_NOT_OPEN_FOR_BROWSE"},
      {2037, "MQRC_NOT_OPEN_FOR_INPUT"},
      {2038, "MQRC_NOT_OPEN_FOR_INQUIRE"},
      {2039, "MQRC_NOT_OPEN_FOR_OUTPUT"},
      {2040, "MQRC_NOT_OPEN_FOR_SET"},
      {2041, "MQRC_OBJECT_CHANGED"},
      {2042, "MQRC_OBJECT_IN_USE"},
      {2043, "MQRC_OBJECT_TYPE_ERROR"},
      {2044, "MQRC_OD_ERROR"},
      {2045, "MQRC_OPTION_NOT_VALID_FOR_TYPE"},
      {2046, "MQRC_OPTIONS_ERROR"},
      {2047, "MQRC_PERSISTENCE_ERROR"},
      {2048, "MQRC_PERSISTENT_NOT_ALLOWED"},
      {2049, "MQRC_PRIORITY_EXCEEDS_MAXIMUM"},
      {2050, "MQRC_PRIORITY_ERROR"},
      {2051, "MQRC_PUT_INHIBITED"},
      {2052, "MQRC_Q_DELETED"},
      {2053, "MQRC_Q_FULL"},
      {2055, "MQRC_Q_NOT_EMPTY"},
      {2056, "MQRC_Q_SPACE_NOT_AVAILABLE"},
      {2057, "MQRC_Q_TYPE_ERROR"},
      {2058, "MQRC_Q_MGR_NAME_ERROR"},
      {2059, "MQRC_Q_MGR_NOT_AVAILABLE"},
      {2061, "MQRC_REPORT_OPTIONS_ERROR"},
      {2065, "MQRC_SELECTOR_COUNT_ERROR"},
      {2067, "MQRC_SELECTOR_ERROR"},
      {2068, "MQRC_SELECTOR_NOT_FOR_TYPE"},
      {2071, "MQRC_STORAGE_NOT_AVAILABLE"},
      {2072, "MQRC_SYNCPOINT_NOT_AVAILABLE"},
      {2079, "MQRC_TRUNCATED_MSG_ACCEPTED"},
      {2080, "MQRC_TRUNCATED_MSG_FAILED"},
      {2082, "MQRC_UNKNOWN_ALIAS_BASE_Q"},
      {2085, "MQRC_UNKNOWN_OBJECT_NAME"},
      {2086, "MQRC_UNKNOWN_OBJECT_Q_MGR"},
      {2087, "MQRC_UNKNOWN_REMOTE_Q_MGR"},
      {2090, "MQRC_WAIT_INTERVAL_ERROR"},
      {2091, "MQRC_XMIT_Q_TYPE_ERROR"},
      {2092, "MQRC_XMIT_Q_USAGE_ERROR"},
      {2097, "MQRC_CONTEXT_HANDLE_ERROR"},
      {2100, "MQRC_OBJECT_ALREADY_EXISTS"},
      {2101, "MQRC_OBJECT_DAMAGED"},
      {2102, "MQRC_RESOURCE_PROBLEM"},
      {2110, "MQRC_FORMAT_ERROR"},
      {2111, "MQRC_SOURCE_CCSID_ERROR"},
      {2112, "MQRC_SOURCE_INTEGER_ENC_ERROR"},
      {2115, "MQRC_TARGET_CCSID_ERROR"},
      {2116, "MQRC_TARGET_INTEGER_ENC_ERROR"},
      {2119, "MQRC_NOT_CONVERTED"},
      {2120, "MQRC_CONVERTED_MSG_TOO_BIG"},
      {2158, "MQRC_PMO_RECORD_FLAGS_ERROR"},
      {2161, "MQRC_Q_MGR_QUIESCING"},
      {2162, "MQRC_Q_MGR_STOPPING"},
      {2173, "MQRC_PMO_ERROR"},
      {2186, "MQRC_GMO_ERROR"},
      {2195, "MQRC_UNEXPECTED_ERROR"},
      {2219, "MQRC_CALL_IN_PROGRESS"},
      {2247, "MQRC_MATCH_OPTIONS_ERROR"},
      {2248, "MQRC_MDE_ERROR"},
      {2249, "MQRC_MSG_FLAGS_ERROR"},
      {2250, "MQRC_MSG_SEQ_NUMBER_ERROR"},
      {2251, "MQRC_OFFSET_ERROR"},
      {2259, "MQRC_INCONSISTENT_BROWSE"},
      {2322, "MQRC_CMD_SERVER_NOT_AVAILABLE"},
      {2354, "MQRC_UOW_ENLISTMENT_ERROR"},
      {2391, "MQRC_SSL_ALREADY_INITIALIZED"},
      {3001, "MQRCCF_CFH_TYPE_ERROR"},
      {3002, "MQRCCF_CFH_LENGTH_ERROR"},
      {3003, "MQRCCF_CFH_VERSION_ERROR"},
      {3006, "MQRCCF_CFH_PARM_COUNT_ERROR"},
      {3007, "MQRCCF_CFH_COMMAND_ERROR"},
      {3008, "MQRCCF_COMMAND_FAILED"},
      {3009, "MQRCCF_CFIN_LENGTH_ERROR"},
      {3010, "MQRCCF_CFST_LENGTH_ERROR"},
      {3019, "MQRCCF_PARM_COUNT_TOO_SMALL"},
      {3023, "MQRCCF_MD_FORMAT_ERROR"},
      {3054, "MQRCCF_ESCAPE_TYPE_ERROR"},
};

}  // namespace

// Binary search over kReasons, which works because the rows ascend by reason. A new row must go in
// its numeric place: out of order, it or its neighbours could be missed without any error. MQRC
// and MQRCCF codes share the one table, as their numbers do not overlap there. The caller must not
// free the result.
const char* ReasonName(int32_t reason) {
  // Finds the first row whose reason is not below the one asked for. For 2085 that is its own row;
  // for 2004, which has no row, it is 2005; for -1 it is the row of 0; for 9999 it is the end.
  auto it = std::lower_bound(std::begin(kReasons), std::end(kReasons), reason,
                             [](const Entry& e, int32_t r) { return e.reason < r; });
  // The end test must come first, since the end iterator may not be dereferenced. The second test
  // turns a near hit into a miss: 2004 lands on 2005 and gives nullptr.
  if (it == std::end(kReasons) || it->reason != reason) return nullptr;
  return it->name;
}

// Gives printable text for listed and unlisted numbers alike by covering ReasonName's nullptr. The
// number stays in the text, so an unlisted code can still be looked up: 3004 reads "MQRC_UNKNOWN
// (3004)", with the MQRC prefix even in the MQRCCF range.
std::string DescribeReason(int32_t reason) {
  const char* name = ReasonName(reason);
  // Building a std::string from nullptr is undefined, hence the fallback name before the
  // conversion.
  return std::string(name != nullptr ? name : "MQRC_UNKNOWN") + " (" + std::to_string(reason) + ")";
}

}  // namespace kqm
