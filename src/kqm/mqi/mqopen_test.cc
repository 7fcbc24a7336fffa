// MQOPEN and MQCLOSE: resolution, option rules, dynamic queues, remote queues and MQXQH.
#include <cmqc.h>

#include <cstring>

#include "kqm/testing/mqi_fixture.h"

namespace kqm {
namespace {

// Exercises MQOPEN and MQCLOSE against a fixed set of queue definitions that SetUp adds to what
// MqiTest provides. Some definitions resolve cleanly and others break at one chosen step, so a
// test can pin the reason code for that step. Tests open through the fixture's Open, or through
// OpenOd when they need their own descriptor, then put, get and check depths to show where a
// message went. The transmission queue QM2 is shared by the remote-queue tests, and its name
// matters because it equals the remote queue manager's name.
class MqopenTest : public MqiTest {
 protected:
  void SetUp() override {
    MqiTest::SetUp();
    QueueDef alias = QueueDef::Defaults("ALIAS.IN", QueueType::kAlias);
    alias.target = "KORVANE.IN";
    Define(alias);
    // Resolution has to get past the alias itself and fail on its target, which gives a different
    // reason from an unknown name passed to MQOPEN directly.
    QueueDef dangling = QueueDef::Defaults("ALIAS.NOWHERE", QueueType::kAlias);
    dangling.target = "NO.SUCH.Q";
    Define(dangling);
    QueueDef to_model = QueueDef::Defaults("ALIAS.MODEL", QueueType::kAlias);
    to_model.target = "SYSTEM.DEFAULT.MODEL.QUEUE";
    Define(to_model);
    // REMOTE.Q below sets no xmitq, so its route is found through a queue named like its rqmname.
    // Renaming this queue, or dropping the transmission usage, would break that route.
    QueueDef xmitq = QueueDef::Defaults("QM2", QueueType::kLocal);
    xmitq.usage = MQUS_TRANSMISSION;
    Define(xmitq);
    QueueDef remote = QueueDef::Defaults("REMOTE.Q", QueueType::kRemote);
    remote.rname = "THEIR.Q";
    remote.rqmname = "QM2";
    Define(remote);
    // No queue is called QM9, so this definition has no route of its own. It fails in RefusedOpens
    // and succeeds in DefaultTransmissionQueue, where the queue manager gets a default
    // transmission queue.
    QueueDef lost = QueueDef::Defaults("REMOTE.LOST", QueueType::kRemote);
    lost.rname = "THEIR.Q";
    lost.rqmname = "QM9";
    Define(lost);
    QueueDef normal = QueueDef::Defaults("NORMAL.Q", QueueType::kLocal);
    Define(normal);
    // The xmitq is explicit and exists, but NORMAL.Q was defined without MQUS_TRANSMISSION, so the
    // open must fail on usage and not on a missing queue.
    QueueDef wrong_usage = QueueDef::Defaults("REMOTE.BADXMIT", QueueType::kRemote);
    wrong_usage.rname = "THEIR.Q";
    wrong_usage.rqmname = "QM3";
    wrong_usage.xmitq = "NORMAL.Q";
    Define(wrong_usage);
    QueueDef perm = QueueDef::Defaults("PERM.MODEL", QueueType::kModel);
    perm.deftype = MQQDT_PERMANENT_DYNAMIC;
    Define(perm);
  }

  // Takes the caller's own descriptor, so a test can set any field beforehand and read back the
  // names that MQOPEN writes into it.
  Codes OpenOd(MQOD* od, MQLONG options, MQHOBJ* h) {
    Codes c;
    MQOPEN(hconn_, od, options, h, &c.cc, &c.rc);
    return c;
  }
};

// Runs a table of opens that must fail, one MQOPEN for each row, then checks the two null-pointer
// arguments separately because OpenOd and the table have no way to express them.
TEST_F(MqopenTest, RefusedOpens) {
  struct Case {
    const char* what;
    std::string name;
    MQLONG options;
    MQLONG reason;
    // Optional change to the descriptor, applied after the name is set. Null means that the name
    // and options alone cause the failure.
    void (*edit)(MQOD*);
  } cases[] = {
      {"unknown queue", "NO.SUCH.Q", MQOO_OUTPUT, MQRC_UNKNOWN_OBJECT_NAME, nullptr},
      {"blank name", "", MQOO_OUTPUT, MQRC_UNKNOWN_OBJECT_NAME, nullptr},
      {"names are case-sensitive", "korvane.in", MQOO_OUTPUT, MQRC_UNKNOWN_OBJECT_NAME, nullptr},
      {"no access option", "KORVANE.IN", 0, MQRC_OPTIONS_ERROR, nullptr},
      {"unknown option bit", "KORVANE.IN", MQOO_OUTPUT | 0x40000000, MQRC_OPTIONS_ERROR, nullptr},
      {"two input options", "KORVANE.IN", MQOO_INPUT_SHARED | MQOO_INPUT_EXCLUSIVE,
       MQRC_OPTIONS_ERROR, nullptr},
      {"set context without output", "KORVANE.IN", MQOO_INPUT_SHARED | MQOO_SET_ALL_CONTEXT,
       MQRC_OPTIONS_ERROR, nullptr},
      {"bad StrucId", "KORVANE.IN", MQOO_OUTPUT, MQRC_OD_ERROR,
       [](MQOD* od) { memcpy(od->StrucId, "XX  ", 4); }},
      {"bad Version", "KORVANE.IN", MQOO_OUTPUT, MQRC_OD_ERROR, [](MQOD* od) { od->Version = 5; }},
      {"object type", "KORVANE.IN", MQOO_OUTPUT, MQRC_OBJECT_TYPE_ERROR,
       [](MQOD* od) { od->ObjectType = MQOT_NAMELIST; }},
      {"alias to nothing", "ALIAS.NOWHERE", MQOO_OUTPUT, MQRC_UNKNOWN_ALIAS_BASE_Q, nullptr},
      {"alias to a model", "ALIAS.MODEL", MQOO_OUTPUT, MQRC_ALIAS_BASE_Q_TYPE_ERROR, nullptr},
      {"remote for input", "REMOTE.Q", MQOO_INPUT_AS_Q_DEF, MQRC_OPTION_NOT_VALID_FOR_TYPE, nullptr},
      {"remote for browse", "REMOTE.Q", MQOO_BROWSE, MQRC_OPTION_NOT_VALID_FOR_TYPE, nullptr},
      {"remote for inquire", "REMOTE.Q", MQOO_OUTPUT | MQOO_INQUIRE, MQRC_OPTION_NOT_VALID_FOR_TYPE,
       nullptr},
      {"remote without xmit queue", "REMOTE.LOST", MQOO_OUTPUT, MQRC_UNKNOWN_REMOTE_Q_MGR, nullptr},
      {"xmit queue of usage normal", "REMOTE.BADXMIT", MQOO_OUTPUT, MQRC_XMIT_Q_USAGE_ERROR, nullptr},
      {"other queue manager for input", "ANY.Q", MQOO_INPUT_SHARED, MQRC_OPTION_NOT_VALID_FOR_TYPE,
       [](MQOD* od) { SetField(od->ObjectQMgrName, "QM2"); }},
      {"unknown queue manager", "ANY.Q", MQOO_OUTPUT, MQRC_UNKNOWN_REMOTE_Q_MGR,
       [](MQOD* od) { SetField(od->ObjectQMgrName, "QM7"); }},
      {"queue manager for output", "", MQOO_OUTPUT, MQRC_OPTION_NOT_VALID_FOR_TYPE,
       [](MQOD* od) { od->ObjectType = MQOT_Q_MGR; }},
      {"another queue manager object", "QMX", MQOO_INQUIRE, MQRC_UNKNOWN_OBJECT_NAME,
       [](MQOD* od) { od->ObjectType = MQOT_Q_MGR; }},
      {"dynamic name with inner star", "SYSTEM.DEFAULT.MODEL.QUEUE", MQOO_INPUT_SHARED,
       MQRC_DYNAMIC_Q_NAME_ERROR, [](MQOD* od) { SetField(od->DynamicQName, "A*B"); }},
      {"bad dynamic name", "SYSTEM.DEFAULT.MODEL.QUEUE", MQOO_INPUT_SHARED, MQRC_DYNAMIC_Q_NAME_ERROR,
       [](MQOD* od) { SetField(od->DynamicQName, "A B*"); }},
  };
  for (const Case& c : cases) {
    // A fresh descriptor for each row keeps one row's edit, such as a bad StrucId, from leaking
    // into the next.
    MQOD od = {MQOD_DEFAULT};
    SetField(od.ObjectName, c.name);
    if (c.edit) c.edit(&od);
    MQHOBJ h = 77;
    // The row's text is added to a failure message, since the line number is the same for all
    // rows.
    EXPECT_EQ(OpenOd(&od, c.options, &h), Failed(c.reason)) << c.what;
  }
  Codes c;
  MQOD od = {MQOD_DEFAULT};
  MQOPEN(hconn_, &od, MQOO_OUTPUT, nullptr, &c.cc, &c.rc);
  EXPECT_EQ(c, Failed(MQRC_HOBJ_ERROR));
  MQHOBJ h;
  MQOPEN(hconn_, nullptr, MQOO_OUTPUT, &h, &c.cc, &c.rc);
  EXPECT_EQ(c, Failed(MQRC_OD_ERROR));
}

TEST_F(MqopenTest, AliasReachesItsTarget) {
  MQHOBJ out = Open("ALIAS.IN", MQOO_OUTPUT);
  // The resolved name is that of the base queue and not of the alias. Only the first 10 characters
  // are compared, the length of KORVANE.IN, because the field is a fixed-width array.
  EXPECT_EQ(std::string(last_od_.ResolvedQName, 10), "KORVANE.IN");
  EXPECT_EQ(Put(out, "via alias"), kOk);
  // Reading from the target, not through the alias, proves that the message was stored there.
  MQHOBJ in = Open("KORVANE.IN", MQOO_INPUT_SHARED);
  std::string data;
  EXPECT_EQ(Get(in, &data), kOk);
  EXPECT_EQ(data, "via alias");
}

TEST_F(MqopenTest, TemporaryDynamicQueueLivesWithItsHandle) {
  MQOD od = {MQOD_DEFAULT};
  SetField(od.ObjectName, "SYSTEM.DEFAULT.MODEL.QUEUE");
  SetField(od.DynamicQName, "APP.REPLY.*");
  MQHOBJ h = MQHO_UNUSABLE_HOBJ;
  ASSERT_EQ(OpenOd(&od, MQOO_INPUT_EXCLUSIVE | MQOO_OUTPUT, &h), kOk);
  // After opening a model queue, ObjectName holds the name of the queue that was created. The
  // later opens depend on this value.
  std::string name = NameOfForTest(od.ObjectName);
  EXPECT_EQ(name.substr(0, 10), "APP.REPLY.");
  // The star is replaced by 16 generated characters: 10 for the prefix APP.REPLY. plus 16 makes
  // 26.
  EXPECT_EQ(name.size(), 26u);
  EXPECT_EQ(Put(h, "reply"), kOk);
  MQMD md = {MQMD_DEFAULT};
  md.Persistence = MQPER_PERSISTENT;
  EXPECT_EQ(Put(h, "durable", &md), Failed(MQRC_PERSISTENT_NOT_ALLOWED));
  // Still 1, because the refused persistent put must leave nothing behind.
  EXPECT_EQ(Depth(name), 1);
  // A second open names the created queue directly; exclusive input keeps others out.
  Codes c;
  Open(name, MQOO_INPUT_SHARED, &c);
  EXPECT_EQ(c, Failed(MQRC_OBJECT_IN_USE));
  // Exclusive input blocks other readers but not writers, so this output handle can be open while
  // h holds the queue.
  MQHOBJ other = Open(name, MQOO_OUTPUT);
  // Closing the creating handle deletes the queue although a message is still on it and another
  // handle is open. That handle stays valid, but its next put reports MQRC_Q_DELETED.
  Close(&h);
  EXPECT_EQ(h, MQHO_UNUSABLE_HOBJ);
  Open(name, MQOO_OUTPUT, &c);
  EXPECT_EQ(c, Failed(MQRC_UNKNOWN_OBJECT_NAME));
  EXPECT_EQ(Put(other, "late"), Failed(MQRC_Q_DELETED));
  // Two dynamic queues from one pattern get different names; a name that exists is refused.
  MQOD a = {MQOD_DEFAULT}, b = {MQOD_DEFAULT};
  // Both descriptors keep the DynamicQName from MQOD_DEFAULT, which is why the names are expected
  // to begin with AMQ.
  SetField(a.ObjectName, "SYSTEM.DEFAULT.MODEL.QUEUE");
  SetField(b.ObjectName, "SYSTEM.DEFAULT.MODEL.QUEUE");
  MQHOBJ ha, hb;
  ASSERT_EQ(OpenOd(&a, MQOO_INPUT_SHARED, &ha), kOk);
  ASSERT_EQ(OpenOd(&b, MQOO_INPUT_SHARED, &hb), kOk);
  EXPECT_NE(NameOfForTest(a.ObjectName), NameOfForTest(b.ObjectName));
  EXPECT_EQ(NameOfForTest(a.ObjectName).substr(0, 4), "AMQ.");
  MQOD fixed = {MQOD_DEFAULT};
  SetField(fixed.ObjectName, "SYSTEM.DEFAULT.MODEL.QUEUE");
  // Without a star the name is used exactly as given, so it collides with the existing queue.
  SetField(fixed.DynamicQName, "KORVANE.IN");
  EXPECT_EQ(OpenOd(&fixed, MQOO_INPUT_SHARED, &h), Failed(MQRC_OBJECT_ALREADY_EXISTS));
}

TEST_F(MqopenTest, PermanentDynamicQueueAndCloseOptions) {
  MQOD od = {MQOD_DEFAULT};
  SetField(od.ObjectName, "PERM.MODEL");
  SetField(od.DynamicQName, "PERM.*");
  MQHOBJ h;
  ASSERT_EQ(OpenOd(&od, MQOO_INPUT_SHARED | MQOO_OUTPUT, &h), kOk);
  std::string name = NameOfForTest(od.ObjectName);
  EXPECT_EQ(Put(h, "kept"), kOk);
  // Close overwrites the handle variable it is given, so a copy is passed here.
  MQHOBJ copy = h;
  Close(&copy);  // MQCO_NONE keeps a permanent dynamic queue
  EXPECT_EQ(Depth(name), 1);
  h = Open(name, MQOO_INPUT_SHARED);
  Codes c;
  // A refused close leaves the handle open and h unchanged. The next two closes rely on that: 99
  // fails on its options, MQCO_DELETE fails because "kept" is still queued, and MQCO_DELETE_PURGE
  // then removes both message and queue.
  Close(&h, 99, &c);
  EXPECT_EQ(c, Failed(MQRC_OPTIONS_ERROR));
  Close(&h, MQCO_DELETE, &c);
  EXPECT_EQ(c, Failed(MQRC_Q_NOT_EMPTY));
  Close(&h, MQCO_DELETE_PURGE);
  Open(name, MQOO_INPUT_SHARED, &c);
  EXPECT_EQ(c, Failed(MQRC_UNKNOWN_OBJECT_NAME));
  MQHOBJ predefined = Open("KORVANE.IN", MQOO_INPUT_SHARED);
  Close(&predefined, MQCO_DELETE, &c);
  EXPECT_EQ(c, Failed(MQRC_OPTION_NOT_VALID_FOR_TYPE));
  Close(&predefined);
  // The successful close before this reset the variable to MQHO_UNUSABLE_HOBJ, so a second close
  // finds no such handle.
  Close(&predefined, MQCO_NONE, &c);
  EXPECT_EQ(c, Failed(MQRC_HOBJ_ERROR));
}

// Puts three messages along two kinds of remote route, then reads them from the transmission queue
// in put order and takes the headers apart byte by byte.
TEST_F(MqopenTest, RemotePutsCarryTheTransmissionHeader) {
  MQHOBJ out = Open("REMOTE.Q", MQOO_OUTPUT);
  EXPECT_EQ(NameOfForTest(last_od_.ResolvedQName), "THEIR.Q");
  EXPECT_EQ(NameOfForTest(last_od_.ResolvedQMgrName), "QM2");
  MQMD md = {MQMD_DEFAULT};
  SetField(md.Format, MQFMT_STRING);
  EXPECT_EQ(Put(out, "for QM2", &md), kOk);
  MQMD v2 = {MQMD_DEFAULT};
  v2.Version = MQMD_VERSION_2;
  // Group fields exist only in a version 2 descriptor, which is what forces the extra MQMDE
  // checked further down.
  v2.MsgFlags = MQMF_MSG_IN_GROUP;
  memset(v2.GroupId, 7, sizeof v2.GroupId);
  EXPECT_EQ(Put(out, "grouped", &v2), kOk);
  // Another queue manager named in the descriptor resolves to the queue named like it.
  MQOD od = {MQOD_DEFAULT};
  SetField(od.ObjectName, "DIRECT.Q");
  SetField(od.ObjectQMgrName, "QM2");
  MQHOBJ direct;
  ASSERT_EQ(OpenOd(&od, MQOO_OUTPUT, &direct), kOk);
  EXPECT_EQ(Put(direct, "named"), kOk);

  MQHOBJ xmit = Open("QM2", MQOO_INPUT_SHARED);
  std::string data;
  MQMD got = {MQMD_DEFAULT};
  ASSERT_EQ(Get(xmit, &data, &got), kOk);
  EXPECT_EQ(std::string(got.Format, 8), "MQXMIT  ");
  // The payload "for QM2" is 7 bytes, so anything beyond the header plus 7 would mean an
  // unexpected extra structure.
  ASSERT_EQ(data.size(), sizeof(MQXQH) + 7);
  MQXQH xqh;
  memcpy(&xqh, data.data(), sizeof xqh);
  EXPECT_EQ(std::string(xqh.StrucId, 4), "XQH ");
  EXPECT_EQ(NameOfForTest(xqh.RemoteQName), "THEIR.Q");
  EXPECT_EQ(NameOfForTest(xqh.RemoteQMgrName), "QM2");
  EXPECT_EQ(xqh.MsgDesc.Version, MQMD_VERSION_1);
  EXPECT_EQ(std::string(xqh.MsgDesc.Format, 8), "MQSTR   ");
  // The put returned the generated MsgId in md, and the descriptor inside the header must carry
  // the same 24 bytes.
  EXPECT_EQ(memcmp(xqh.MsgDesc.MsgId, md.MsgId, 24), 0);
  EXPECT_EQ(data.substr(sizeof xqh), "for QM2");

  got = {MQMD_DEFAULT};
  ASSERT_EQ(Get(xmit, &data, &got), kOk);
  // The embedded descriptor is version 1 and cannot hold GroupId or MsgFlags, so they follow it in
  // an MQMDE. The formats form a chain: MQXMIT names the MQXQH, its MsgDesc names the MQMDE, and
  // the MQMDE carries the blank format of the application data.
  ASSERT_EQ(data.size(), sizeof(MQXQH) + sizeof(MQMDE) + 7);
  memcpy(&xqh, data.data(), sizeof xqh);
  EXPECT_EQ(std::string(xqh.MsgDesc.Format, 8), "MQHMDE  ");
  MQMDE mde;
  memcpy(&mde, data.data() + sizeof xqh, sizeof mde);
  EXPECT_EQ(std::string(mde.StrucId, 4), "MDE ");
  EXPECT_EQ(mde.MsgFlags, MQMF_MSG_IN_GROUP);
  EXPECT_EQ(mde.GroupId[0], 7);
  EXPECT_EQ(std::string(mde.Format, 8), "        ");
  EXPECT_EQ(data.substr(sizeof xqh + sizeof mde), "grouped");

  ASSERT_EQ(Get(xmit, &data), kOk);
  memcpy(&xqh, data.data(), sizeof xqh);
  EXPECT_EQ(NameOfForTest(xqh.RemoteQName), "DIRECT.Q");
}

TEST_F(MqopenTest, DefaultTransmissionQueue) {
  // The attribute is changed through a separate Store on the same queue manager, so the opens on
  // hconn_ below must pick up a change made outside their own connection.
  std::unique_ptr<Store> store;
  ASSERT_TRUE(Store::Open("QMT", &store).ok());
  QmgrAttrs qm;
  ASSERT_TRUE(store->GetQmgr(&qm).ok());
  qm.defxmitq = "QM2";
  ASSERT_TRUE(store->AlterQmgr(qm).ok());
  // Neither an XMITQ nor a queue named QM9 exists: DEFXMITQ carries the message.
  MQHOBJ out = Open("REMOTE.LOST", MQOO_OUTPUT);
  EXPECT_EQ(Put(out, "via the default"), kOk);
  EXPECT_EQ(Depth("QM2"), 1);
  MQOD od = {MQOD_DEFAULT};
  SetField(od.ObjectName, "ANY.Q");
  SetField(od.ObjectQMgrName, "QM7");
  MQHOBJ h;
  ASSERT_EQ(OpenOd(&od, MQOO_OUTPUT, &h), kOk);
  EXPECT_EQ(Put(h, "also"), kOk);
  EXPECT_EQ(Depth("QM2"), 2);
  // Our own name in ObjectQMgrName is a local open.
  MQOD local = {MQOD_DEFAULT};
  SetField(local.ObjectName, "KORVANE.IN");
  SetField(local.ObjectQMgrName, "QMT");
  // Input is the telling option here: a name that resolved to another queue manager would be
  // refused with MQRC_OPTION_NOT_VALID_FOR_TYPE.
  ASSERT_EQ(OpenOd(&local, MQOO_INPUT_SHARED, &h), kOk);
}

}  // namespace
}  // namespace kqm
