// Finding a queue-manager connection by the name a command gives.
//
// Every MQ command resolves its `Connection` value ("DefConn" unless the script names another) and
// looks it up here. The connections are the MCB's list in definition order; each ConnectionDefBlk
// lives as long as the run, so a command may keep the pointer it gets for its whole execution. A
// command that finds none reports E194 with the name and fails.
#pragma once

#include <list>
#include <memory>
#include <optional>
#include <string_view>

namespace korvane {

struct ConnectionDefBlk;

using ConnectionList = std::list<std::unique_ptr<ConnectionDefBlk>>;

/// The first connection whose Name equals `name` exactly (same length and bytes, case-sensitive), or
/// null. A missing or empty name finds none.
ConnectionDefBlk* FindConnection(const ConnectionList& connections, std::optional<std::string_view> name);

}  // namespace korvane
