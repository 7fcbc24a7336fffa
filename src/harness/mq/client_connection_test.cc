// The client channel definition built from a connection's settings.
#include "harness/mq/client_connection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "harness/mq/mqi_fields.h"

namespace korvane {
namespace {

// Takes the three settings that vary between the tests. The TLS settings and max_msg_length keep
// what a new ConnectionDefBlk holds, and a test that needs them sets them on the result.
ConnectionDefBlk Connection(std::string channel, std::string host, std::string port) {
  ConnectionDefBlk connection;
  connection.name = "Client";
  connection.qmgr = "QM1";
  connection.channel = std::move(channel);
  connection.host = std::move(host);
  connection.port = std::move(port);
  return connection;
}

TEST(ClientConnectionTest, AChannelOrAHostMakesAClientConnection) {
  EXPECT_TRUE(IsClientConnection(Connection("SVRCONN.1", "", "")));
  EXPECT_TRUE(IsClientConnection(Connection("", "mqhost", "")));
  // A port alone is not enough, because IsClientConnection looks only at the channel and the host.
  EXPECT_FALSE(IsClientConnection(Connection("", "", "1414")));
  ConnectionDefBlk tls_only = Connection("", "", "");
  tls_only.key_repository = "/var/keys/key";
  tls_only.ssl_cipher_spec = "TLS_AES_128_GCM_SHA256";
  EXPECT_FALSE(IsClientConnection(tls_only)) << "TLS settings alone name no channel";
}

TEST(ClientConnectionTest, TheChannelDefinitionCarriesChannelAndConnectionName) {
  struct Case {
    std::string host, port, connection_name;
  };
  // The port is appended in brackets to whatever the host is, so the last row, with an empty host,
  // gives "(1414)".
  const std::vector<Case> cases = {
      {"mqhost", "1414", "mqhost(1414)"},
      {"mqhost", "", "mqhost"},
      {"10.0.0.7", "1415", "10.0.0.7(1415)"},
      {"", "1414", "(1414)"},
  };
  for (const Case& c : cases) {
    ClientConnectOptions options(Connection("SVRCONN.1", c.host, c.port));
    EXPECT_EQ(std::memcmp(options.cno.StrucId, MQCNO_STRUC_ID, 4), 0);
    EXPECT_EQ(options.cno.Version, MQCNO_VERSION_2) << "no TLS: no MQSCO";
    // The pointer leads into the same object, so the MQCNO can be used only while options lives.
    EXPECT_EQ(options.cno.ClientConnPtr, &options.cd);
    EXPECT_EQ(options.cno.SSLConfigPtr, nullptr);
    EXPECT_EQ(options.cd.ChannelType, MQCHT_CLNTCONN);
    EXPECT_EQ(options.cd.TransportType, MQXPT_TCP);
    // A lower bound, because the constructor raises a version below 7 and leaves a higher one
    // alone.
    EXPECT_GE(options.cd.Version, MQCD_VERSION_7);
    EXPECT_EQ(TrimmedMqField(options.cd.ChannelName), "SVRCONN.1");
    EXPECT_EQ(TrimmedMqField(options.cd.ConnectionName), c.connection_name);
    EXPECT_EQ(TrimmedMqField(options.cd.SSLCipherSpec), "");
    EXPECT_EQ(options.cd.SSLPeerNamePtr, nullptr);
  }
}

TEST(ClientConnectionTest, TlsSettingsGoToTheChannelDefinitionAndTheMqsco) {
  ConnectionDefBlk connection = Connection("TLS.SVRCONN", "mqhost", "1414");
  connection.key_repository = "/var/keys/key";
  connection.ssl_cipher_spec = "TLS_AES_128_GCM_SHA256";
  connection.ssl_peer_name = "CN=QM1,O=Test";
  ClientConnectOptions options(connection);
  // The key repository is what lifts the version from 2 to 4, the first MQCNO version with
  // SSLConfigPtr.
  EXPECT_EQ(options.cno.Version, MQCNO_VERSION_4);
  ASSERT_EQ(options.cno.SSLConfigPtr, &options.sco);
  EXPECT_EQ(std::memcmp(options.sco.StrucId, MQSCO_STRUC_ID, 4), 0);
  EXPECT_EQ(TrimmedMqField(options.sco.KeyRepository), "/var/keys/key");
  EXPECT_EQ(TrimmedMqField(options.cd.SSLCipherSpec), "TLS_AES_128_GCM_SHA256");
  // Ends the test on null, since the next check reads through the pointer. The name is given by
  // pointer and length, 13 bytes here.
  ASSERT_NE(options.cd.SSLPeerNamePtr, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(options.cd.SSLPeerNamePtr),
                        static_cast<std::size_t>(options.cd.SSLPeerNameLength)),
            "CN=QM1,O=Test");

  // A cipher without a key repository: the client takes its key repository from its environment.
  connection.key_repository.clear();
  // A second object is needed because the settings are read once, in the constructor; clearing the
  // key repository does not alter options.
  ClientConnectOptions no_keys(connection);
  EXPECT_EQ(no_keys.cno.Version, MQCNO_VERSION_2);
  EXPECT_EQ(no_keys.cno.SSLConfigPtr, nullptr);
  EXPECT_EQ(TrimmedMqField(no_keys.cd.SSLCipherSpec), "TLS_AES_128_GCM_SHA256");
}

TEST(ClientConnectionTest, MaxMsgLengthIsUsedWhenItIsAThirtyTwoBitNumber) {
  // Taken from an object built without a max_msg_length, so the expected default follows
  // MQCD_CLIENT_CONN_DEFAULT instead of repeating its number.
  const MQLONG channel_default = ClientConnectOptions(Connection("C", "h", "")).cd.MaxMsgLength;
  struct Case {
    std::string text;
    MQLONG expected;
  };
  // std::from_chars reads the 4 of "4MB" and stops at the M, so the check that the whole text was
  // used rejects it. It skips no leading blank, which rules out " 100", and reports the last value
  // as out of range. "0" is a valid number and replaces the default.
  const std::vector<Case> cases = {
      {"1048576", 1048576}, {"0", 0},
      {"", channel_default}, {"4MB", channel_default}, {" 100", channel_default},
      {"99999999999", channel_default},  // beyond 32 bits
  };
  for (const Case& c : cases) {
    ConnectionDefBlk connection = Connection("C", "h", "");
    connection.max_msg_length = c.text;
    EXPECT_EQ(ClientConnectOptions(connection).cd.MaxMsgLength, c.expected) << "\"" << c.text << "\"";
  }
}

}  // namespace
}  // namespace korvane
