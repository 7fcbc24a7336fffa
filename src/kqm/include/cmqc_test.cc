// Layout and default-initialiser tests of the public MQI headers.
#include <cmqc.h>
#include <cmqcfc.h>
#include <cmqxc.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

// Pins the memory layout with a table of offsetof results, followed by a few whole sizes. An
// offset moves when an earlier member changes size or padding appears, so one late row such as
// MQMD.OriginalLength covers the total length of what stands before it. A new row needs a
// printable name, the offsetof expression and the expected byte position.
TEST(CmqcTest, FieldOffsets) {
  struct Case {
    const char* field;
    size_t offset, expected;
  } cases[] = {
      {"MQMD.Format", offsetof(MQMD, Format), 32},
      {"MQMD.MsgId", offsetof(MQMD, MsgId), 48},
      {"MQMD.ReplyToQ", offsetof(MQMD, ReplyToQ), 100},
      {"MQMD.PutApplName", offsetof(MQMD, PutApplName), 276},
      {"MQMD.ApplOriginData", offsetof(MQMD, ApplOriginData), 320},
      {"MQMD.GroupId", offsetof(MQMD, GroupId), 324},
      {"MQMD.OriginalLength", offsetof(MQMD, OriginalLength), 360},
      {"MQOD.DynamicQName", offsetof(MQOD, DynamicQName), 108},
      {"MQOD.RecsPresent", offsetof(MQOD, RecsPresent), 168},
      {"MQOD.ObjectRecPtr", offsetof(MQOD, ObjectRecPtr), 192},
      {"MQOD.AlternateSecurityId", offsetof(MQOD, AlternateSecurityId), 208},
      {"MQOD.ResolvedQMgrName", offsetof(MQOD, ResolvedQMgrName), 296},
      {"MQPMO.ResolvedQName", offsetof(MQPMO, ResolvedQName), 32},
      {"MQGMO.ResolvedQName", offsetof(MQGMO, ResolvedQName), 24},
      {"MQGMO.MatchOptions", offsetof(MQGMO, MatchOptions), 72},
      {"MQGMO.Reserved1", offsetof(MQGMO, Reserved1), 79},
      {"MQDLH.Encoding", offsetof(MQDLH, Encoding), 108},
      {"MQDLH.PutTime", offsetof(MQDLH, PutTime), 164},
      {"MQXQH.MsgDesc", offsetof(MQXQH, MsgDesc), 104},
      {"MQMDE.GroupId", offsetof(MQMDE, GroupId), 32},
      {"MQRFH2.NameValueCCSID", offsetof(MQRFH2, NameValueCCSID), 32},
      {"MQCFH.ParameterCount", offsetof(MQCFH, ParameterCount), 32},
      {"MQCFST.String", offsetof(MQCFST, String), 20},
  };
  // EXPECT_EQ records a failure and carries on, so one run reports each wrong row. The streamed
  // name is needed because the two numbers alone do not tell which member moved.
  for (const Case& c : cases) EXPECT_EQ(c.offset, c.expected) << c.field;
  // Sizes catch what offsets miss: members or padding after the last checked offset.
  // OriginalLength at 360 plus its 4 bytes gives 364, and MQMD1 ends at 324, the offset where
  // GroupId begins in MQMD.
  EXPECT_EQ(sizeof(MQMD), 364u);
  EXPECT_EQ(sizeof(MQMD1), 324u);
  EXPECT_EQ(sizeof(MQOD), 424u);
  EXPECT_EQ(sizeof(MQPMO), 184u);
  EXPECT_EQ(sizeof(MQGMO), 112u);
  EXPECT_EQ(sizeof(MQCNO), 272u);
  EXPECT_EQ(sizeof(MQCFIN), 16u);
}

TEST(CmqcTest, DefaultInitialisers) {
  // The default macro is a bare list of values, so the braces are supplied here. Values reach
  // members by position, which means that reordering members without reordering the macro can
  // compile and still set the wrong ones.
  MQMD md = {MQMD_DEFAULT};
  // The identifier fills its four characters with blanks and leaves no room for a terminator, so
  // it is compared by length, not as a C string.
  EXPECT_EQ(memcmp(md.StrucId, "MD  ", 4), 0);
  EXPECT_EQ(md.Version, 1);
  EXPECT_EQ(md.MsgType, MQMT_DATAGRAM);
  EXPECT_EQ(md.Expiry, -1);
  EXPECT_EQ(md.Encoding, 546);
  EXPECT_EQ(memcmp(md.Format, "        ", 8), 0);
  EXPECT_EQ(md.Priority, -1);
  EXPECT_EQ(md.Persistence, 2);
  // Version is 1 here, yet members beyond the 324 bytes of MQMD1 still get their defaults.
  // OriginalLength, the last member, shows that the list reaches the end.
  EXPECT_EQ(md.MsgSeqNumber, 1);
  EXPECT_EQ(md.OriginalLength, -1);
  MQOD od = {MQOD_DEFAULT};
  EXPECT_EQ(memcmp(od.StrucId, "OD  ", 4), 0);
  EXPECT_EQ(od.ObjectType, MQOT_Q);
  // A string comparison works here because the text is shorter than its array, and the remaining
  // characters are initialised to zero.
  EXPECT_STREQ(od.DynamicQName, "AMQ.*");
  EXPECT_EQ(od.ObjectName[0], 0);
  MQPMO pmo = {MQPMO_DEFAULT};
  EXPECT_EQ(memcmp(pmo.StrucId, "PMO ", 4), 0);
  EXPECT_EQ(pmo.Timeout, -1);
  MQGMO gmo = {MQGMO_DEFAULT};
  EXPECT_EQ(memcmp(gmo.StrucId, "GMO ", 4), 0);
  EXPECT_EQ(gmo.MatchOptions, 3);
  EXPECT_EQ(gmo.GroupStatus, ' ');
  MQXQH xqh = {MQXQH_DEFAULT};
  // The descriptor is nested at offset 104, so this checks that the outer default also fills the
  // inner structure.
  EXPECT_EQ(memcmp(xqh.MsgDesc.StrucId, "MD  ", 4), 0);
  MQMDE mde = {MQMDE_DEFAULT};
  EXPECT_EQ(mde.StrucLength, 72);
  MQRFH2 rfh = {MQRFH2_DEFAULT};
  EXPECT_EQ(rfh.CodedCharSetId, -2);
  EXPECT_EQ(rfh.NameValueCCSID, 1208);
  MQCFH cfh = {MQCFH_DEFAULT};
  EXPECT_EQ(cfh.Control, MQCFC_LAST);
  MQCNO cno = {MQCNO_DEFAULT};
  EXPECT_EQ(memcmp(cno.StrucId, "CNO ", 4), 0);
  EXPECT_EQ(MQAT_DEFAULT, MQAT_UNIX);
  // Subtracting one drops the literal's terminator. sizeof also counts embedded nulls, where
  // strlen would stop at the first.
  EXPECT_EQ(sizeof(MQFMT_STRING) - 1, 8u);
  EXPECT_EQ(sizeof(MQMI_NONE) - 1, 24u);
  // The expected value is the character '0', not the integer 0.
  EXPECT_EQ(MQICM_COMMIT_THEN_SEND, '0');
}

// The defaults whose values a program is most likely to rely on.
TEST(CmqcTest, CurrentVersionDefaults) {
  MQMD md2 = {MQMD2_DEFAULT};
  EXPECT_EQ(md2.Version, MQMD_VERSION_2);
  EXPECT_EQ(md2.MsgSeqNumber, 1);
  MQGMO gmo = {MQGMO_DEFAULT};
  // Version stays at 1 although the initialiser covers the whole structure, so the checks below
  // also pin members that a caller uses only with a higher version.
  EXPECT_EQ(gmo.Version, MQGMO_VERSION_1);
  EXPECT_EQ(gmo.ReturnedLength, MQRL_UNDEFINED);
  EXPECT_EQ(gmo.MsgHandle, MQHM_NONE);
  MQPMO pmo = {MQPMO_DEFAULT};
  EXPECT_EQ(pmo.Action, MQACTP_NEW);
  EXPECT_EQ(pmo.PubLevel, 9);
  MQOD od = {MQOD_DEFAULT};
  // VSCCSID belongs to a structure nested in MQOD, so a misplaced inner list would show up here.
  EXPECT_EQ(od.ObjectString.VSCCSID, MQCCSI_APPL);
  EXPECT_EQ(od.ResolvedType, MQOT_NONE);
  MQCNO cno = {MQCNO_DEFAULT};
  EXPECT_EQ(cno.Version, MQCNO_VERSION_1);
  EXPECT_EQ(cno.ClientConnPtr, nullptr);
  MQCSP csp = {MQCSP_DEFAULT};
  EXPECT_EQ(memcmp(csp.StrucId, "CSP ", 4), 0);
  MQSCO sco = {MQSCO_DEFAULT};
  EXPECT_EQ(sco.EncryptionPolicySuiteB[0], MQ_SUITE_B_NONE);
  MQTM tm = {MQTM_DEFAULT};
  EXPECT_EQ(memcmp(tm.StrucId, "TM  ", 4), 0);
  MQTMC2 tmc = {MQTMC2_DEFAULT};
  // Version is four characters in this structure, right-aligned with blanks, and not an MQLONG as
  // in MQMD.
  EXPECT_EQ(memcmp(tmc.Version, "   2", 4), 0);
  MQIMPO impo = {MQIMPO_DEFAULT};
  EXPECT_EQ(impo.RequestedCCSID, MQCCSI_APPL);
  MQPD pd = {MQPD_DEFAULT};
  EXPECT_EQ(pd.CopyOptions, MQCOPY_DEFAULT);
  MQSTS sts = {MQSTS_DEFAULT};
  EXPECT_EQ(memcmp(sts.StrucId, "STAT", 4), 0);
  MQPMR pmr = {MQPMR_DEFAULT};
  EXPECT_EQ(pmr.Feedback, MQFB_NONE);
  // Each of these three options is a single bit, so it can be combined with others by OR. A
  // changed value would alter the meaning of programs already compiled with it.
  EXPECT_EQ(MQGMO_PROPERTIES_IN_HANDLE, 0x08000000);
  EXPECT_EQ(MQPMO_SYNC_RESPONSE, 0x00020000);
  EXPECT_EQ(MQCNO_HANDLE_SHARE_BLOCK, 0x40);
}

// The client-connection structures against the values the MQI reference publishes: version
// lengths (64-bit), initial values and the constants they use.
TEST(CmqcTest, ClientStructuresAsPublished) {
  // The columns are signed because some constants are negative, such as MQMON_Q_MGR at -3. An
  // unsigned type like the size_t of the offset table would turn them into huge numbers.
  struct Case {
    const char* name;
    long value, published;
  } cases[] = {
      {"MQCD_LENGTH_1", MQCD_LENGTH_1, 984},      {"MQCD_LENGTH_2", MQCD_LENGTH_2, 1312},
      {"MQCD_LENGTH_3", MQCD_LENGTH_3, 1480},     {"MQCD_LENGTH_4", MQCD_LENGTH_4, 1568},
      {"MQCD_LENGTH_6", MQCD_LENGTH_6, 1688},     {"MQCD_LENGTH_7", MQCD_LENGTH_7, 1792},
      {"MQCD_LENGTH_11", MQCD_LENGTH_11, 1984},   {"MQCD_CURRENT_LENGTH", MQCD_CURRENT_LENGTH, 1992},
      {"MQCD_CURRENT_VERSION", MQCD_CURRENT_VERSION, 12},
      {"MQSCO_LENGTH_1", MQSCO_LENGTH_1, 536},    {"MQSCO_LENGTH_5", MQSCO_LENGTH_5, 632},
      {"MQSCO_CURRENT_LENGTH", MQSCO_CURRENT_LENGTH, 648},
      {"MQSCO_CURRENT_VERSION", MQSCO_CURRENT_VERSION, 6},
      {"MQCSP_LENGTH_1", MQCSP_LENGTH_1, 56},     {"MQCSP_CURRENT_LENGTH", MQCSP_CURRENT_LENGTH, 104},
      {"MQCSP_AUTH_USER_ID_AND_PWD", MQCSP_AUTH_USER_ID_AND_PWD, 1},
      {"MQCSP_AUTH_ID_TOKEN", MQCSP_AUTH_ID_TOKEN, 2},
      {"MQ_SUITE_B_NOT_AVAILABLE", MQ_SUITE_B_NOT_AVAILABLE, 0},
      {"MQ_SUITE_B_NONE", MQ_SUITE_B_NONE, 1},   {"MQ_SUITE_B_192_BIT", MQ_SUITE_B_192_BIT, 4},
      {"MQ_CERT_VAL_POLICY_RFC5280", MQ_CERT_VAL_POLICY_RFC5280, 1},
      {"MQCHT_CLNTCONN", MQCHT_CLNTCONN, 6},      {"MQXPT_TCP", MQXPT_TCP, 2},
      {"MQCOMPRESS_ANY", MQCOMPRESS_ANY, 0x0FFFFFFF}, {"MQMON_Q_MGR", MQMON_Q_MGR, -3},
      {"MQRCN_DISABLED", MQRCN_DISABLED, 3},      {"MQKAI_AUTO", MQKAI_AUTO, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, c.published) << c.name;
  // This default differs from MQCD_DEFAULT only in its channel and transport types, so most checks
  // below hold for both.
  MQCD cd = {MQCD_CLIENT_CONN_DEFAULT};
  EXPECT_EQ(cd.Version, MQCD_VERSION_6);
  EXPECT_EQ(cd.ChannelType, MQCHT_CLNTCONN);
  EXPECT_EQ(cd.TransportType, MQXPT_TCP);
  // 4194304 is 4 * 1024 * 1024 bytes.
  EXPECT_EQ(cd.MaxMsgLength, 4194304);
  EXPECT_EQ(cd.HeartbeatInterval, 300);
  EXPECT_EQ(cd.KeepAliveInterval, MQKAI_AUTO);
  EXPECT_EQ(cd.SharingConversations, 10);
  EXPECT_EQ(cd.PropertyControl, MQPROP_COMPATIBILITY);
  // The second entry shows that unused slots are filled explicitly. Left out of the list, it would
  // be 0, which equals MQCOMPRESS_NONE.
  EXPECT_EQ(cd.MsgCompList[1], MQCOMPRESS_NOT_AVAILABLE);
  EXPECT_EQ(cd.SPLProtection, MQSPL_PASSTHRU);
  MQSCO sco = {MQSCO_DEFAULT};
  EXPECT_EQ(sco.Version, MQSCO_VERSION_1);
  EXPECT_EQ(sco.KeyResetCount, 0);
  EXPECT_EQ(sco.FipsRequired, MQSSL_FIPS_NO);
  // Only the first slot holds a setting by default, and the next one is marked unused.
  EXPECT_EQ(sco.EncryptionPolicySuiteB[1], MQ_SUITE_B_NOT_AVAILABLE);
  EXPECT_EQ(sco.CertificateValPolicy, 0);
  EXPECT_EQ(sco.KeyRepoPasswordPtr, nullptr);
  MQCSP csp = {MQCSP_DEFAULT};
  EXPECT_EQ(csp.Version, MQCSP_VERSION_1);
  EXPECT_EQ(csp.AuthenticationType, MQCSP_AUTH_NONE);
}

}  // namespace
