// Tested by script_parser_test.cc and resolve_cib_vars_test.cc.
#include "harness/script/staged_text.h"

namespace korvane {

// Hands staged texts over to their final owner and empties the stage as it goes, so a setting
// given for one connection cannot turn up in the next.
std::string TakeStagedText(OptText& text) {
  std::string value = text.value_or("");
  // Must follow the copy above; taking the same text twice gives an empty text the second time.
  text.reset();
  return value;
}

void TakeConnectionTexts(ConnectionTexts& staged, ConnectionDefBlk& connection) {
  connection.qmgr = TakeStagedText(staged.qmgr);
  connection.channel = TakeStagedText(staged.channel);
  connection.host = TakeStagedText(staged.host);
  connection.port = TakeStagedText(staged.port);
  connection.key_repository = TakeStagedText(staged.key_repository);
  connection.ssl_cipher_spec = TakeStagedText(staged.ssl_cipher_spec);
  connection.ssl_peer_name = TakeStagedText(staged.ssl_peer_name);
  connection.max_msg_length = TakeStagedText(staged.max_msg_length);
}

}  // namespace korvane
