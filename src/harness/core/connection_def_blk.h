// One queue-manager connection of the script ("DefConn" by default).
//
// Defined here because the script parser and ResolveCIBVars build it; the connections subsystem
// adds its run-time fields. Texts are owned; a setting left out is an empty text.
#pragma once

#include <cstdint>
#include <string>

namespace korvane {

struct ConnectionDefBlk {
  std::string name;
  std::string qmgr;  // "" default queue manager, "NONE" no connection
  std::string channel;
  std::string host;
  std::string port;
  std::string key_repository;
  std::string ssl_cipher_spec;
  std::string ssl_peer_name;
  std::string max_msg_length;
  std::int32_t coded_char_set_id = 0;  // filled by OpenResources
  std::int32_t hconn = 0;              // MQHCONN, 0 until MQCONN succeeds
  bool connected = false;
};

}  // namespace korvane
