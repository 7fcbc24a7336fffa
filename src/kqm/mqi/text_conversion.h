// Character-set conversion of message text between MQ CCSIDs, with ICU. Thread-safe.
#ifndef KQM_MQI_TEXT_CONVERSION_H_
#define KQM_MQI_TEXT_CONVERSION_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace kqm {

/// True when ICU has a converter for `ccsid`.
bool IsKnownCcsid(int32_t ccsid);

/// Converts `text` from `from_ccsid` to `to_ccsid` into `*out`. Returns false (and leaves `*out`
/// unchanged) when either CCSID is unknown to ICU or the conversion fails; characters that have no
/// mapping become the target's substitution character.
bool ConvertText(std::string_view text, int32_t from_ccsid, int32_t to_ccsid, std::string* out);

}  // namespace kqm

#endif  // KQM_MQI_TEXT_CONVERSION_H_
