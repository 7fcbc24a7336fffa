// ResolveCIBVars: the default connection "DefConn" from the Control section's own connection
// settings, and the variable references in the Control texts, the connections and the message-set
// entries, resolved against the program parameters and the global built-ins.
// Tested by resolve_cib_vars_test.cc.
#include <memory>
#include <optional>
#include <string>

#include "harness/core/mcb.h"
#include "harness/driver/phases.h"
#include "harness/log/catalogue.h"
#include "harness/script/staged_text.h"
#include "harness/values/resolve.h"

namespace korvane {
namespace {

constexpr const char* kDefaultConnection = "DefConn";

/// Resolves a text in place; a missing text stays missing.
void Resolve(MCB& mcb, OptText& text) {
  if (!text) return;
  std::optional<std::string> out;
  ResolveStartupValue(mcb, out, *text);
  text = out ? OptText(*out) : OptText(std::string_view());
}

/// Resolves a connection text (never missing) in place.
void Resolve(MCB& mcb, std::string& text) {
  OptText value = text;
  Resolve(mcb, value);
  text = value.value_or("");
}

/// A missing file name becomes "NONE" (no file); a given one is resolved.
void ResolveFileName(MCB& mcb, OptText& name) {
  if (!name) {
    name = "NONE";
  } else {
    Resolve(mcb, name);
  }
}

}  // namespace

int ResolveCIBVars(MCB& mcb) {
  if (!mcb.control) return -1;
  ControlInfoBlk& control = *mcb.control;
  ConnectionTexts& own = control.connection;
  if (own.qmgr && !own.qmgr->empty()) {
    for (const auto& connection : mcb.connections) {
      if (connection->name == kDefaultConnection) {
        ConsoleMsg(193, kDefaultConnection);
        mcb.Fail();
        return -1;
      }
    }
    auto connection = std::make_unique<ConnectionDefBlk>();
    connection->name = kDefaultConnection;
    TakeConnectionTexts(own, *connection);
    mcb.connections.push_back(std::move(connection));
  }

  for (const auto& connection : mcb.connections) {
    Resolve(mcb, connection->qmgr);
    Resolve(mcb, connection->channel);
    Resolve(mcb, connection->host);
    Resolve(mcb, connection->port);
    Resolve(mcb, connection->key_repository);
    Resolve(mcb, connection->ssl_cipher_spec);
    Resolve(mcb, connection->ssl_peer_name);
    Resolve(mcb, connection->max_msg_length);
  }

  ResolveFileName(mcb, control.log_file);
  Resolve(mcb, control.log_dir);
  ResolveFileName(mcb, control.report_file);
  Resolve(mcb, control.report_dir);
  Resolve(mcb, control.user_log_file);
  Resolve(mcb, control.user_log_dir);
  Resolve(mcb, control.junit_file);
  Resolve(mcb, control.junit_dir);
  Resolve(mcb, control.html_file);
  Resolve(mcb, control.html_dir);
  Resolve(mcb, control.interval_file_prefix);
  Resolve(mcb, control.interval_delimiter);
  Resolve(mcb, control.interval_extension);
  Resolve(mcb, control.interval_dir);
  Resolve(mcb, control.on_error);
  Resolve(mcb, control.conv_table_dir);
  Resolve(mcb, control.local_encoding_text);
  Resolve(mcb, control.local_ccsid_text);

  for (MsgSetFileEntry& entry : control.msg_set_files) {
    Resolve(mcb, entry.file);
    Resolve(mcb, entry.directory);
  }
  return mcb.Failed() ? -1 : 0;
}

}  // namespace korvane
