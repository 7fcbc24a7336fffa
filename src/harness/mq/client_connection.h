// The connect options of a connection that names a client channel.
//
// A connection whose `Channel` or `Host` is set is connected with MQCONNX and a client channel
// definition: an MQCD with the channel name, the connection name "host(port)" (the host alone without
// a port) and, when `MaxMsgLength` is a number, the channel's maximum message length; with
// `KeyRepository`, `SSLCipherSpec` or `SSLPeerName` also the TLS settings (the cipher suite
// and peer name in the MQCD, the key repository in an MQSCO). A client library connects over that
// channel; a server-bindings library, kqm included, ignores the client fields and connects to the
// local queue manager. Any other connection uses MQCONN.
//
// ClientConnectOptions holds the structures that MQCNO points into, so it is neither copied nor moved.
#pragma once

#include <cmqc.h>
#include <cmqxc.h>

#include <string>

#include "harness/core/connection_def_blk.h"

namespace korvane {

/// Whether `connection` names a client channel (its Channel or Host is set).
bool IsClientConnection(const ConnectionDefBlk& connection);

struct ClientConnectOptions {
  explicit ClientConnectOptions(const ConnectionDefBlk& connection);
  ClientConnectOptions(const ClientConnectOptions&) = delete;
  ClientConnectOptions& operator=(const ClientConnectOptions&) = delete;

  MQCNO cno = {MQCNO_DEFAULT};
  MQCD cd = {MQCD_CLIENT_CONN_DEFAULT};
  MQSCO sco = {MQSCO_DEFAULT};
  std::string peer_name;  // what cd.SSLPeerNamePtr points at
};

}  // namespace korvane
