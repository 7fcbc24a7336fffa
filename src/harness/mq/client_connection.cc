// Covered by client_connection_test.cc and the mq_conn_client end-to-end case.
#include "harness/mq/client_connection.h"

#include <cmqc.h>
#include <cmqxc.h>

#include <charconv>
#include <system_error>

#include "harness/mq/mqi_fields.h"

namespace korvane {

bool IsClientConnection(const ConnectionDefBlk& connection) {
  return !connection.channel.empty() || !connection.host.empty();
}

ClientConnectOptions::ClientConnectOptions(const ConnectionDefBlk& connection) {
  // Version 7 of MQCD is the first with the TLS fields, and the least a client accepts with MQCNO.
  if (cd.Version < MQCD_VERSION_7) cd.Version = MQCD_VERSION_7;
  SetMqField(cd.ChannelName, connection.channel);
  std::string connection_name = connection.host;
  if (!connection.port.empty()) connection_name += "(" + connection.port + ")";
  SetMqField(cd.ConnectionName, connection_name);
  // A MaxMsgLength that is not a 32-bit decimal number leaves the channel's default.
  const std::string& max = connection.max_msg_length;
  MQLONG max_msg_length = 0;
  auto [end, error] = std::from_chars(max.data(), max.data() + max.size(), max_msg_length);
  if (!max.empty() && error == std::errc() && end == max.data() + max.size()) cd.MaxMsgLength = max_msg_length;
  cno.Version = MQCNO_VERSION_2;
  cno.ClientConnPtr = &cd;

  const bool tls = !connection.key_repository.empty() || !connection.ssl_cipher_spec.empty() ||
                   !connection.ssl_peer_name.empty();
  if (!tls) return;
  SetMqField(cd.SSLCipherSpec, connection.ssl_cipher_spec);
  if (!connection.ssl_peer_name.empty()) {
    peer_name = connection.ssl_peer_name;
    cd.SSLPeerNamePtr = peer_name.data();
    cd.SSLPeerNameLength = static_cast<MQLONG>(peer_name.size());
  }
  if (!connection.key_repository.empty()) {
    SetMqField(sco.KeyRepository, connection.key_repository);
    cno.Version = MQCNO_VERSION_4;
    cno.SSLConfigPtr = &sco;
  }
}

}  // namespace korvane
