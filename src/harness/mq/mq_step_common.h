// Pieces shared by the step functions of the MQ commands: the connection look-up with E194 and the
// texts of their detail lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "harness/core/blocks_fwd.h"
#include "harness/core/setting_text.h"

namespace korvane {

/// Reason code of a command whose connection is not defined.
inline constexpr std::int32_t kRcConnectionNotFound = 9980;

/// The connection named `name`, or null after "E194 Unable to find a Connection definition with
/// Name=..." in the log.
ConnectionDefBlk* FindCommandConnection(MCB& mcb, std::string_view name);

/// The resolved value of a command's text (a missing text resolves as empty), or none when it cannot
/// be resolved.
std::optional<std::string> ResolveCommandValue(MCB& mcb, TestInfoBlk& test, const SettingText& text);

/// `TargQ="<q>" TargQMgr="<qmgr>" ConnQMgr="<conn>"`, which opens the detail lines about a queue.
std::string QueueDetail(std::string_view q, std::string_view qmgr, std::string_view conn_qmgr);

}  // namespace korvane
