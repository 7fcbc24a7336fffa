// MQCONN, MQCONNX and MQDISC: default queue manager, name rules, handles.
#include <cmqc.h>
#include <cmqxc.h>
#include <gtest/gtest.h>


#include <cstring>

#include "kqm/store/data_root.h"
#include "kqm/store/message_context.h"
#include "kqm/store/queue_managers.h"
#include "kqm/testing/mqi_fixture.h"
#include "kqm/testing/store_file_sql.h"
#include "kqm/testing/temp_data_root.h"

namespace kqm {
namespace {

// A name shorter than 48 characters leaves zero bytes after it, so the queue manager sees it end
// at the first NUL. A name of exactly 48 fills the field with no NUL at all, and anything longer
// is cut rather than written past the field.
Codes Connect(const std::string& name, MQHCONN* h) {
  MQCHAR48 field = {};
  memcpy(field, name.data(), std::min<size_t>(name.size(), sizeof field));
  Codes c;
  MQCONN(field, h, &c.cc, &c.rc);
  return c;
}

// Takes the handle by pointer because MQDISC writes to it: MQHC_UNUSABLE_HCONN after a disconnect
// that worked, nothing when it failed.
Codes Disconnect(MQHCONN* h) {
  Codes c;
  MQDISC(h, &c.cc, &c.rc);
  return c;
}

TEST(MqconnTest, BlankNameCreatesTheDefaultQueueManager) {
  TempDataRoot root;
  MQHCONN h = MQHC_UNUSABLE_HCONN;
  EXPECT_EQ(Connect("", &h), kOk);
  std::optional<std::string> def;
  ASSERT_TRUE(GetDefaultQueueManager(&def).ok());
  EXPECT_EQ(def.value_or(""), "KORVANE.QM");
  std::vector<std::string> names;
  ASSERT_TRUE(ListQueueManagers(&names).ok());
  // Comparing the whole list also proves that one connect made exactly one queue manager.
  EXPECT_EQ(names, std::vector<std::string>{"KORVANE.QM"});
  // A blank-padded name and a null pointer mean the default too: same connection, 2002.
  MQHCONN again = MQHC_UNUSABLE_HCONN;
  // 48 blanks fill the field with no NUL. ResolveQmgrName trims them to an empty name, which
  // resolves to the default, and the lookup by name then finds the connection made above.
  EXPECT_EQ(Connect(std::string(48, ' '), &again), Warning(MQRC_ALREADY_CONNECTED));
  EXPECT_EQ(again, h);
  Codes c;
  MQCONN(nullptr, &again, &c.cc, &c.rc);
  EXPECT_EQ(c, Warning(MQRC_ALREADY_CONNECTED));
  // One disconnect is enough for the three connects: the two that got 2002 were given the existing
  // handle and added no connection.
  EXPECT_EQ(Disconnect(&h), kOk);
  EXPECT_EQ(h, MQHC_UNUSABLE_HCONN);
}

// The order of the rows matters. "QMA" must connect first, because the padded "QMA   " expects
// 2002 and the handle kept in first. A name that breaks the rules and one that merely does not
// exist give the same reason, 2058.
TEST(MqconnTest, NamedQueueManagers) {
  TempDataRoot root;
  ASSERT_TRUE(CreateQueueManager("QMA", CreateOptions()).ok());
  struct Case {
    std::string name;
    Codes codes;
  } cases[] = {
      {"QMA", kOk},
      {"QMA   ", Warning(MQRC_ALREADY_CONNECTED)},
      {"qma", Failed(MQRC_Q_MGR_NAME_ERROR)},
      {"NOSUCH", Failed(MQRC_Q_MGR_NAME_ERROR)},
      {"BAD-NAME", Failed(MQRC_Q_MGR_NAME_ERROR)},
      {"../QMA", Failed(MQRC_Q_MGR_NAME_ERROR)},
  };
  MQHCONN first = MQHC_UNUSABLE_HCONN;
  for (const Case& c : cases) {
    MQHCONN h = MQHC_UNUSABLE_HCONN;
    EXPECT_EQ(Connect(c.name, &h), c.codes) << c.name;
    if (c.codes.rc == MQRC_NONE) first = h;
    if (c.codes.cc == MQCC_FAILED) {
      EXPECT_EQ(h, MQHC_UNUSABLE_HCONN) << c.name;
    }
    if (c.codes.rc == MQRC_ALREADY_CONNECTED) {
      EXPECT_EQ(h, first) << c.name;
    }
  }
  // Nothing was created implicitly for the refused names.
  std::vector<std::string> names;
  ASSERT_TRUE(ListQueueManagers(&names).ok());
  EXPECT_EQ(names, std::vector<std::string>{"QMA"});
  // The refused connects left nothing to disconnect, and the padded name shares this handle.
  EXPECT_EQ(Disconnect(&first), kOk);
}

TEST(MqconnTest, ConnxChecksTheConnectOptions) {
  TempDataRoot root;
  ASSERT_TRUE(CreateQueueManager("QMX", CreateOptions()).ok());
  MQCHAR48 name = {'Q', 'M', 'X'};
  MQCNO bad_id = {MQCNO_DEFAULT};
  memcpy(bad_id.StrucId, "CNX ", 4);
  MQCNO bad_version = {MQCNO_DEFAULT};
  bad_version.Version = 0;
  // CheckConnectOptions tests the pointer before it reads StrucId or Version, so the null row is
  // refused without being dereferenced. Here h starts at 0, so finding MQHC_UNUSABLE_HCONN shows
  // that MQCONNX wrote it on the failure path.
  for (MQCNO* cno : {static_cast<MQCNO*>(nullptr), &bad_id, &bad_version}) {
    MQHCONN h = 0;
    Codes c;
    MQCONNX(name, cno, &h, &c.cc, &c.rc);
    EXPECT_EQ(c, Failed(MQRC_CNO_ERROR));
    EXPECT_EQ(h, MQHC_UNUSABLE_HCONN);
  }
  MQCNO cno = {MQCNO_DEFAULT};
  MQHCONN h = MQHC_UNUSABLE_HCONN;
  Codes c;
  MQCONNX(name, &cno, &h, &c.cc, &c.rc);
  EXPECT_EQ(c, kOk);
  // Connections are found by queue manager name across the process, so one left open here could
  // turn a later plain connect to QMX into 2002.
  EXPECT_EQ(Disconnect(&h), kOk);
}

// MQCONNX takes every published connect option and client structure, and connects in bindings
// mode; inconsistent options and malformed structures get their published reasons.
TEST(MqconnTest, ConnxOptionsAndClientFields) {
  TempDataRoot root;
  ASSERT_TRUE(CreateQueueManager("QMX", CreateOptions()).ok());
  MQCHAR48 name = {'Q', 'M', 'X'};
  MQCD cd = {MQCD_CLIENT_CONN_DEFAULT};
  memcpy(cd.ChannelName, "APP.SVRCONN", 11);
  memcpy(cd.ConnectionName, "localhost(1414)", 15);
  // Each bad structure differs from its good twin in one field, so a failing row points at one
  // check: Version 0 is below the MQCD range of 1 to 12, the MQSCO has a wrong StrucId, and
  // Version 9 is above MQCSP_VERSION_3.
  MQCD bad_cd = cd;
  bad_cd.Version = 0;
  MQSCO sco = {MQSCO_DEFAULT};
  MQSCO bad_sco = sco;
  memcpy(bad_sco.StrucId, "SCX ", 4);
  MQCSP csp = {MQCSP_DEFAULT};
  char user[] = "app", password[] = "secret";
  csp.AuthenticationType = MQCSP_AUTH_USER_ID_AND_PWD;
  csp.CSPUserIdPtr = user;
  csp.CSPUserIdLength = 3;
  csp.CSPPasswordPtr = password;
  csp.CSPPasswordLength = 6;
  MQCSP bad_csp = csp;
  bad_csp.Version = 9;
  struct Case {
    const char* what;
    MQLONG options;
    MQCD* cd;
    MQSCO* sco;
    MQCSP* csp;
    Codes codes;
  } cases[] = {
      {"client fields", MQCNO_CLIENT_BINDING, &cd, &sco, &csp, kOk},
      {"shared handle", MQCNO_HANDLE_SHARE_NO_BLOCK | MQCNO_RECONNECT_DISABLED, nullptr, nullptr,
       nullptr, kOk},
      {"two share options", MQCNO_HANDLE_SHARE_BLOCK | MQCNO_HANDLE_SHARE_NO_BLOCK, nullptr,
       nullptr, nullptr, Failed(MQRC_OPTIONS_ERROR)},
      {"two bindings", MQCNO_FASTPATH_BINDING | MQCNO_ISOLATED_BINDING, nullptr, nullptr, nullptr,
       Failed(MQRC_OPTIONS_ERROR)},
      {"undefined bit", 0x40000000, nullptr, nullptr, nullptr, Failed(MQRC_OPTIONS_ERROR)},
      {"bad MQCD", MQCNO_NONE, &bad_cd, nullptr, nullptr, Failed(MQRC_CD_ERROR)},
      {"bad MQSCO", MQCNO_NONE, nullptr, &bad_sco, nullptr, Failed(MQRC_SCO_ERROR)},
      {"bad MQCSP", MQCNO_NONE, nullptr, nullptr, &bad_csp, Failed(MQRC_CSP_ERROR)},
  };
  for (const Case& k : cases) {
    MQCNO cno = {MQCNO_DEFAULT};
    // The version decides which pointers are looked at: the MQCD from version 2, the MQSCO from 4,
    // the MQCSP from 5. With version 1 the three malformed structures would be ignored and their
    // rows would connect.
    cno.Version = MQCNO_CURRENT_VERSION;
    cno.Options = k.options;
    cno.ClientConnPtr = k.cd;
    cno.SSLConfigPtr = k.sco;
    cno.SecurityParmsPtr = k.csp;
    MQHCONN h = MQHC_UNUSABLE_HCONN;
    Codes c;
    MQCONNX(name, &cno, &h, &c.cc, &c.rc);
    EXPECT_EQ(c, k.codes) << k.what;
    if (c.cc == MQCC_OK) {
      // MQCONNX fills ConnectionId only after a successful connect and from version 5 on;
      // MQCNO_DEFAULT leaves it zero.
      EXPECT_FALSE(AllZero(cno.ConnectionId, sizeof cno.ConnectionId)) << k.what;
      EXPECT_EQ(Disconnect(&h), kOk) << k.what;
    } else {
      EXPECT_EQ(h, MQHC_UNUSABLE_HCONN) << k.what;
    }
  }
}

TEST(MqconnTest, BadConnectionHandles) {
  TempDataRoot root;
  MQHCONN h = 12345;
  EXPECT_EQ(Disconnect(&h), Failed(MQRC_HCONN_ERROR));
  Codes c;
  MQDISC(nullptr, &c.cc, &c.rc);
  EXPECT_EQ(c, Failed(MQRC_HCONN_ERROR));
  MQCMIT(12345, &c.cc, &c.rc);
  EXPECT_EQ(c, Failed(MQRC_HCONN_ERROR));
  MQBACK(MQHC_UNUSABLE_HCONN, &c.cc, &c.rc);
  EXPECT_EQ(c, Failed(MQRC_HCONN_ERROR));
  MQOD od = {MQOD_DEFAULT};
  MQHOBJ hobj;
  // No connect has been made in this test yet, so the default handle is refused too.
  MQOPEN(MQHC_DEF_HCONN, &od, MQOO_OUTPUT, &hobj, &c.cc, &c.rc);
  EXPECT_EQ(c, Failed(MQRC_HCONN_ERROR));
  // A disconnected handle is dead for every call.
  ASSERT_EQ(Connect("", &h), kOk);
  // MQDISC overwrites h, so the old number is kept to show that the handle itself no longer finds
  // a connection.
  MQHCONN old = h;
  ASSERT_EQ(Disconnect(&h), kOk);
  EXPECT_EQ(Disconnect(&old), Failed(MQRC_HCONN_ERROR));
  MQCMIT(old, &c.cc, &c.rc);
  EXPECT_EQ(c, Failed(MQRC_HCONN_ERROR));
}

using MqdiscTest = MqiTest;

// SQL on the queue manager's database, for what no MQI call can make happen.
void ExecOnDatabase(const char* sql) {
  EXPECT_EQ(ExecOnStoreFile(QueueManagerDbPath("QMT"), sql), "") << sql;
}

TEST_F(MqdiscTest, ADisconnectTheStoreCannotRecordLeavesTheHandleForAnotherTry) {
  // The open is what registers the connection in the store. Without it the connection has no id,
  // MQDISC skips EndConnection, and the trigger below would never fire.
  MQHOBJ q = Open("KORVANE.IN", MQOO_INPUT_SHARED | MQOO_OUTPUT);
  ASSERT_EQ(Put(q, "kept"), kOk);
  // The store refuses to end the connection (as a damaged or failing store would).
  ExecOnDatabase(
      "CREATE TRIGGER refuse_disc BEFORE DELETE ON connections BEGIN SELECT RAISE(ABORT, 'no'); END");
  MQHCONN h = hconn_;
  Codes first;
  MQDISC(&h, &first.cc, &first.rc);
  EXPECT_EQ(first.cc, MQCC_FAILED);
  // MQDISC returns on the store's error before it removes the connection or touches the caller's
  // handle.
  EXPECT_EQ(h, hconn_) << "the handle of a failed MQDISC is unchanged";
  // Still connected: its handles work, and a second MQDISC succeeds once the store allows it.
  EXPECT_EQ(Depth("KORVANE.IN"), 1);
  ExecOnDatabase("DROP TRIGGER refuse_disc");
  Close(&q);
  EXPECT_EQ(Disconnect(&h), kOk);
  EXPECT_EQ(h, MQHC_UNUSABLE_HCONN);
  // MQDISC changed only the copy in h, so the fixture's own handle, now dead, is reset by hand.
  hconn_ = MQHC_UNUSABLE_HCONN;
}

}  // namespace
}  // namespace kqm
