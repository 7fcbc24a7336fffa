/*
 * Builds descriptors from field texts and overrides and compares them byte for byte with an
 * expected MQMD, so that a change to a field outside the one under test also shows. Expected
 * descriptors start from DefaultBuilt and are altered with SetField; log lines are compared as
 * well, because warnings and errors are part of the outcome. The later tests take the opposite
 * direction: a descriptor as a queue manager would return it is stored as texts, built again from
 * those texts, and read through dotted variable names and message fields. The fixture's test block
 * and log are shared within a test, so loops that check the log clear it for each row.
 */
#include "harness/mqmd/mqmd_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "harness/mqmd/mqmd_fields.h"
#include "harness/mqmd/mqmd_store.h"
#include "harness/values/resolve.h"
#include "harness/values/values_test_fixture.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;
using M = MqmdField;

// The expected starting point of every build, with literal numbers in place of the constants that
// the builder assigns, so the comparisons also pin the values of those constants.
MQMD DefaultBuilt() {
  MQMD md = {MQMD_DEFAULT};
  md.Version = 2;
  md.Encoding = 546;
  md.CodedCharSetId = 0;
  return md;
}

/// Where two descriptors differ ("" when they are equal).
std::string Diff(const MQMD& a, const MQMD& b) {
  // Comparing raw bytes covers every field, including what follows the text in a character field:
  // a blank where a null is expected counts as a difference. The reported index is an offset into
  // MQMD; Version, for one, starts at byte 4, after the four-character StrucId.
  const auto* pa = reinterpret_cast<const unsigned char*>(&a);
  const auto* pb = reinterpret_cast<const unsigned char*>(&b);
  for (std::size_t i = 0; i < sizeof(MQMD); ++i) {
    if (pa[i] != pb[i]) {
      return "first difference at byte " + std::to_string(i) + ": " + std::to_string(pa[i]) + " vs " +
             std::to_string(pb[i]);
    }
  }
  return "";
}

// Pads with nulls, as the builder's CopyCut does. A field that is expected to be blank-padded,
// such as Format, must therefore be given with its blanks ("MQSTR   "). Text beyond the field's
// width is dropped.
template <std::size_t N>
void SetField(MQCHAR (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(N, text.size()));
}
template <std::size_t N>
void SetField(MQBYTE (&field)[N], const std::string& bytes) {
  std::memset(field, 0, N);
  std::memcpy(field, bytes.data(), std::min(N, bytes.size()));
}

// Adds a short form of BuildMqmd to the values fixture, which supplies mcb, test and the log
// helpers. Unless a test says otherwise, it builds in full mode with no overrides, no logging of
// resolutions and no group flags.
class MqmdBuilderTest : public ValuesTest {
 protected:
  int Build(const MQMDInfoBlk* info, MQMD& out, const MqmdOverrides& overrides = {},
            MqmdBuildMode mode = MqmdBuildMode::kFull, bool log = false,
            MqmdGroupFlags group = MqmdGroupFlags::kNone) {
    return BuildMqmd(mcb, test, info, overrides, out, mode, log, group);
  }
};

TEST_F(MqmdBuilderTest, NoTextsGiveTheDefaultDescriptorWithVersion2) {
  MQMD out;
  // The fill pattern makes any byte that the builder leaves unwritten show up as a difference.
  std::memset(&out, 0x5a, sizeof out);
  ASSERT_EQ(Build(nullptr, out), 0);
  EXPECT_EQ(Diff(out, DefaultBuilt()), "");
  EXPECT_EQ(out.Version, 2);
  EXPECT_EQ(out.Encoding, 546);
  EXPECT_EQ(out.CodedCharSetId, 0);
  // The default Format is eight blanks, not nulls.
  EXPECT_EQ(std::string(out.Format, 8), "        ");

  MQMDInfoBlk empty;
  for (auto& f : empty.fields) f = "";  // empty texts keep the defaults too
  ASSERT_EQ(Build(&empty, out), 0);
  EXPECT_EQ(Diff(out, DefaultBuilt()), "");
  EXPECT_EQ(LogLines(), Lines{});
}

// One field text and its whole effect. The expect function changes only what the text should
// change, so an empty one states that the field keeps its default; log lists the complete log
// output of the build, in order.
struct FieldRow {
  M field;
  std::string text;
  std::function<void(MQMD&)> expect;  // applied to the default descriptor
  Lines log;
};

// The warning for a constant name that cannot be resolved. The last part depends on the target:
// the numeric fields tested here report "Value ignored", while the identifier row with MQMSG_FOO1
// reports "Using data as is" and the text itself is stored.
std::string W199(const std::string& name, const std::string& prefix, const std::string& reason = "Value ignored") {
  return "W199 Test Num=007     Unable to resolve value \"" + name + "\" for \"" + prefix + "\". " + reason + ".";
}

// Each field text and what it makes of the descriptor; nothing else may change.
TEST_F(MqmdBuilderTest, FieldTextsBecomeMqmdFields) {
  // Rows worth knowing before changing a parser: "0x123456789" keeps its first eight digits and
  // gives 0x12345678; MQRO_COA+MQRO_PASS_MSG_ID is 0x100 + 0x80 = 0x180; fifty "1" digits fill the
  // 24 bytes of CorrelId with 0x11 and the last two are dropped; "true" warns with an empty name
  // because the text holds no constant name. MQAT_DEFAULT is expected to be 6, the Unix value, so
  // that row depends on the platform.
  const std::vector<FieldRow> rows = {
      {M::kVersion, "1", [](MQMD& m) { m.Version = 1; }, {}},
      {M::kVersion, "MQMD_VERSION_1", [](MQMD& m) { m.Version = 1; }, {}},
      {M::kVersion, "MQMD_VERSION_9", [](MQMD&) {}, {W199("MQMD_VERSION_9", "MQMD")}},
      {M::kReport, "0x100", [](MQMD& m) { m.Report = 0x100; }, {}},
      {M::kReport, "0x123456789", [](MQMD& m) { m.Report = 0x12345678; }, {}},
      {M::kReport, "MQRO_COA+MQRO_PASS_MSG_ID", [](MQMD& m) { m.Report = 0x180; }, {}},
      {M::kMsgType, "MQMT_REQUEST", [](MQMD& m) { m.MsgType = 1; }, {}},
      {M::kExpiry, "300", [](MQMD& m) { m.Expiry = 300; }, {}},
      {M::kFeedback, "258", [](MQMD& m) { m.Feedback = 258; }, {}},
      {M::kEncoding, "273", [](MQMD& m) { m.Encoding = 273; }, {}},
      {M::kEncoding, "0x111", [](MQMD& m) { m.Encoding = 273; }, {}},
      {M::kEncoding, "MQENC_NATIVE", [](MQMD& m) { m.Encoding = 546; }, {}},
      {M::kCodedCharSetId, "0x4b8", [](MQMD& m) { m.CodedCharSetId = 1208; }, {}},
      {M::kCodedCharSetId, "MQCCSI_INHERIT", [](MQMD& m) { m.CodedCharSetId = -2; }, {}},
      {M::kFormat, "MQFMT_STRING", [](MQMD& m) { SetField(m.Format, "MQSTR   "); }, {}},
      {M::kFormat, "MQHRF2", [](MQMD& m) { SetField(m.Format, "MQHRF2  "); }, {}},
      {M::kPriority, "5", [](MQMD& m) { m.Priority = 5; }, {}},
      {M::kPersistence, "TRUE", [](MQMD& m) { m.Persistence = 1; }, {}},
      {M::kPersistence, "FALSE", [](MQMD& m) { m.Persistence = 0; }, {}},
      {M::kPersistence, "true", [](MQMD&) {}, {W199("", "MQPER")}},
      {M::kPersistence, "MQPER_PERSISTENT", [](MQMD& m) { m.Persistence = 1; }, {}},
      {M::kMsgId, "0x414243", [](MQMD& m) { SetField(m.MsgId, "ABC"); }, {}},
      {M::kMsgId, "ABC", [](MQMD& m) { SetField(m.MsgId, "ABC"); }, {}},
      {M::kMsgId, "MQMI_NONE", [](MQMD&) {}, {}},
      {M::kCorrelId, "0x" + std::string(50, '1'), [](MQMD& m) { SetField(m.CorrelId, std::string(24, '\x11')); }, {}},
      {M::kCorrelId, "MQMSG_FOO1", [](MQMD& m) { SetField(m.CorrelId, "MQMSG_FOO1"); },
       {W199("MQMSG_FOO1", "MQCI", "Using data as is")}},
      {M::kGroupId, "0x01", [](MQMD& m) { SetField(m.GroupId, "\x01"); }, {}},
      {M::kBackoutCount, "3", [](MQMD& m) { m.BackoutCount = 3; }, {}},
      {M::kReplyToQ, "REPLY.Q", [](MQMD& m) { SetField(m.ReplyToQ, "REPLY.Q"); }, {}},
      {M::kReplyToQ, std::string(60, 'Q'), [](MQMD& m) { SetField(m.ReplyToQ, std::string(48, 'Q')); }, {}},
      {M::kReplyToQMgr, "QM1", [](MQMD& m) { SetField(m.ReplyToQMgr, "QM1"); }, {}},
      {M::kUserIdentifier, "abcdefghijklmnop", [](MQMD& m) { SetField(m.UserIdentifier, "abcdefghijkl"); }, {}},
      {M::kAccountingToken, "0x0102", [](MQMD& m) { SetField(m.AccountingToken, "\x01\x02"); }, {}},
      {M::kAccountingToken, "MQACT_NONE", [](MQMD& m) { SetField(m.AccountingToken, "MQACT_NONE"); }, {}},
      {M::kApplIdentityData, "identity", [](MQMD& m) { SetField(m.ApplIdentityData, "identity"); }, {}},
      {M::kPutApplType, "MQAT_JAVA", [](MQMD& m) { m.PutApplType = 28; }, {}},
      {M::kPutApplType, "MQAT_DEFAULT", [](MQMD& m) { m.PutApplType = 6; }, {}},
      {M::kPutApplName, std::string(30, 'n'), [](MQMD& m) { SetField(m.PutApplName, std::string(28, 'n')); }, {}},
      {M::kPutDate, "20261218", [](MQMD& m) { SetField(m.PutDate, "20261218"); }, {}},
      {M::kPutTime, "103045001", [](MQMD& m) { SetField(m.PutTime, "10304500"); }, {}},
      {M::kApplOriginData, "ABCDE", [](MQMD& m) { SetField(m.ApplOriginData, "ABCD"); }, {}},
      {M::kMsgSeqNumber, "7", [](MQMD& m) { m.MsgSeqNumber = 7; }, {}},
      {M::kOffset, "100", [](MQMD& m) { m.Offset = 100; }, {}},
      {M::kMsgFlags, "0x18", [](MQMD& m) { m.MsgFlags = 24; }, {}},
      {M::kMsgFlags, "MQMF_SEGMENTATION_ALLOWED", [](MQMD& m) { m.MsgFlags = 1; }, {}},
      {M::kOriginalLength, "MQOL_UNDEFINED", [](MQMD& m) { m.OriginalLength = -1; }, {}},
      {M::kOriginalLength, "42", [](MQMD& m) { m.OriginalLength = 42; }, {}},
  };
  for (const FieldRow& row : rows) {
    SCOPED_TRACE(std::string(kMqmdFieldNames[static_cast<std::size_t>(row.field)]) + "=" + row.text);
    // Each row compares the entire log, so lines from the row before must be gone.
    ClearLog();
    MQMDInfoBlk info;
    // FieldText returns a reference into the block, so this assignment sets the field. The block
    // is new for each row, which leaves all other fields without a text.
    FieldText(info, row.field) = row.text;
    MQMD out;
    ASSERT_EQ(Build(&info, out), 0);
    MQMD expected = DefaultBuilt();
    row.expect(expected);
    EXPECT_EQ(Diff(out, expected), "");
    EXPECT_EQ(LogLines(), row.log);
  }
  // Checked once after all rows, including those that log W199: an unresolved constant name does
  // not mark the test as failed.
  EXPECT_EQ(test.result, 0);
}

// Covers the two ways a build ends early: a strict integer that ParseInteger refuses, and a text
// that ResolveValue cannot resolve.
TEST_F(MqmdBuilderTest, StrictIntegersAndResolutionFailuresEndTheBuild) {
  struct Row {
    M field;
    std::string text;
    Lines log;
  };
  // The strict fields refuse a fraction and even a leading plus sign. Priority is not a strict
  // field; its row fails earlier, when the undefined variable is resolved, and so logs E046
  // instead of E198.
  const std::vector<Row> rows = {
      {M::kBackoutCount, "abc", {"E198 Test Num=007     Non-numeric value \"abc\" for \"MQMD.BackoutCount\"."}},
      {M::kOffset, "1.5", {"E198 Test Num=007     Non-numeric value \"1.5\" for \"MQMD.Offset\"."}},
      {M::kMsgSeqNumber, "+1", {"E198 Test Num=007     Non-numeric value \"+1\" for \"MQMD.MsgSeqNumber\"."}},
      {M::kPriority, "%Nope%", {"E046 Test Num=007     Variable Name=\"Nope\" not defined. Trying to resolve=%Nope%."}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    ClearLog();
    // The previous row left -1 here. Without the reset, the check of test.result below would pass
    // even if this row's build did not set it.
    test.result = 0;
    mcb.failure = 0;
    MQMDInfoBlk info;
    FieldText(info, row.field) = row.text;
    MQMD out;
    EXPECT_EQ(Build(&info, out), -1);
    EXPECT_EQ(test.result, -1);
    EXPECT_EQ(LogLines(), row.log);
  }
}

TEST_F(MqmdBuilderTest, FieldTextsAreResolvedWithTheGivenLogFlag) {
  PutTest("Pri", "6");
  // The value of Q contains a reference itself, so ReplyToQ needs two resolution steps: "%Q%" to
  // "REPLY.%Pri%" to "REPLY.6".
  PutTest("Q", "REPLY.%Pri%");
  MQMDInfoBlk info;
  FieldText(info, M::kPriority) = "%Pri%";
  FieldText(info, M::kReplyToQ) = "%Q%";
  MQMD out;
  ASSERT_EQ(Build(&info, out, {}, MqmdBuildMode::kFull, false), 0);
  EXPECT_EQ(out.Priority, 6);
  // Reading the field as a C string works because the text is shorter than the 48-byte field and
  // nulls follow it.
  EXPECT_EQ(std::string(out.ReplyToQ), "REPLY.6");
  EXPECT_EQ(LogLines(), Lines{});
  ASSERT_EQ(Build(&info, out, {}, MqmdBuildMode::kFull, true), 0);
  // The lines come in the builder's field order, Priority before ReplyToQ, with one line for each
  // step. The log was not cleared after the first build because that build is shown to log
  // nothing.
  EXPECT_EQ(LogLines(), (Lines{"I061 Test Num=007     Value resolution \"%Pri%\" to formatted string \"6\".",
                               "I061 Test Num=007     Value resolution \"%Q%\" to formatted string \"REPLY.%Pri%\".",
                               "I061 Test Num=007     Value resolution \"REPLY.%Pri%\" to formatted string \"REPLY.6\"."}));
}

// Builds three times: with the variable's texts alone, with overrides on top of them, and with
// overrides but no variable.
TEST_F(MqmdBuilderTest, OverridesComeBeforeTheVariablesTexts) {
  MQMDInfoBlk info;
  FieldText(info, M::kMsgId) = "VARID";
  FieldText(info, M::kCorrelId) = "VARCORREL";
  FieldText(info, M::kGroupId) = "VARGROUP";
  FieldText(info, M::kMsgSeqNumber) = "3";
  FieldText(info, M::kFormat) = "MQHRF2";

  MQMD out;
  ASSERT_EQ(Build(&info, out), 0);  // no overrides: the variable's texts
  MQMD expected = DefaultBuilt();
  SetField(expected.MsgId, "VARID");
  SetField(expected.CorrelId, "VARCORREL");
  SetField(expected.GroupId, "VARGROUP");
  expected.MsgSeqNumber = 3;
  SetField(expected.Format, "MQHRF2  ");
  EXPECT_EQ(Diff(out, expected), "");

  MqmdOverrides overrides;
  overrides.msg_id = "";          // given but empty: 24 nulls, not the variable's text
  overrides.correl_id = "0x4142";
  overrides.msg_seq_number = "9";
  overrides.format = "MQFMT_STRING";
  // The group identifier has no override, so "VARGROUP" still comes through, while the empty
  // msg_id hides "VARID" and leaves nulls.
  ASSERT_EQ(Build(&info, out, overrides), 0);
  expected = DefaultBuilt();
  SetField(expected.CorrelId, "AB");
  SetField(expected.GroupId, "VARGROUP");
  expected.MsgSeqNumber = 9;
  SetField(expected.Format, "MQSTR   ");
  EXPECT_EQ(Diff(out, expected), "");

  // The MsgSeqNumber override is used whether or not the variable has a text of its own.
  ASSERT_EQ(Build(nullptr, out, overrides), 0);
  EXPECT_EQ(out.MsgSeqNumber, 9);
}

// The undefined variable in Priority would end a full build, so the 0 return shows that get mode
// stops before it. Format and MsgSeqNumber have both a text and an override here, and neither may
// reach the descriptor.
TEST_F(MqmdBuilderTest, GetModeBuildsOnlyTheVersionAndTheIdentifiers) {
  MQMDInfoBlk info;
  FieldText(info, M::kVersion) = "1";
  FieldText(info, M::kMsgId) = "ID";
  FieldText(info, M::kGroupId) = "0x07";
  FieldText(info, M::kPriority) = "%Nope%";  // not resolved in get mode
  FieldText(info, M::kFormat) = "MQSTR";
  FieldText(info, M::kMsgSeqNumber) = "bad";
  MqmdOverrides overrides;
  overrides.correl_id = "CID";
  overrides.format = "MQFMT_STRING";
  overrides.msg_seq_number = "5";
  MQMD out;
  ASSERT_EQ(Build(&info, out, overrides, MqmdBuildMode::kGet), 0);
  // The comparison covers the whole descriptor, so the fields that get mode skips must still hold
  // the defaults.
  MQMD expected = DefaultBuilt();
  expected.Version = 1;
  SetField(expected.MsgId, "ID");
  SetField(expected.CorrelId, "CID");
  SetField(expected.GroupId, "\x07");
  EXPECT_EQ(Diff(out, expected), "");
  EXPECT_EQ(LogLines(), Lines{});
}

// The variable asks for last-in-group (16) and segment (2), 18 in all. The in-group mode must drop
// the 16 and add 8, giving 10; the last mode gives 8 + 16 + 2 = 26. The segment bit survives in
// each case.
TEST_F(MqmdBuilderTest, GroupFlagsReplaceTheGroupBitsOfTheBuiltFlags) {
  MQMDInfoBlk info;
  FieldText(info, M::kMsgFlags) = "MQMF_LAST_MSG_IN_GROUP+MQMF_SEGMENT";
  struct Row {
    MqmdGroupFlags group;
    MQLONG flags;
  };
  for (const Row& row : {Row{MqmdGroupFlags::kNone, 18}, Row{MqmdGroupFlags::kInGroup, 10},
                         Row{MqmdGroupFlags::kLastInGroup, 26}}) {
    MQMD out;
    ASSERT_EQ(Build(&info, out, {}, MqmdBuildMode::kFull, false, row.group), 0);
    EXPECT_EQ(out.MsgFlags, row.flags);
  }
  MQMD out;
  ASSERT_EQ(Build(nullptr, out, {}, MqmdBuildMode::kFull, false, MqmdGroupFlags::kLastInGroup), 0);
  // With no text the flags start at 0, so only the two group bits remain: 8 + 16.
  EXPECT_EQ(out.MsgFlags, 24);
  ASSERT_EQ(Build(nullptr, out, {}, MqmdBuildMode::kGet, false, MqmdGroupFlags::kLastInGroup), 0);
  EXPECT_EQ(out.MsgFlags, 0);  // get mode never touches MsgFlags
}

// A descriptor as MQ returns one, for the store tests.
MQMD Received() {
  MQMD md = {MQMD_DEFAULT};
  md.Version = 2;
  md.Report = 0x180;
  md.MsgType = 2;
  md.Expiry = 300;
  md.Feedback = 0;
  md.Encoding = 273;
  md.CodedCharSetId = 1208;
  SetField(md.Format, "MQSTR   ");
  md.Priority = 4;
  md.Persistence = 1;
  SetField(md.MsgId, "ABC");
  // The percent sign is printable, but the reference rule rejects it, so this identifier is stored
  // in hexadecimal while MsgId stays readable.
  SetField(md.CorrelId, "A%B");
  SetField(md.GroupId, "");
  md.BackoutCount = 2;
  // Seven characters and 41 blanks fill the 48 bytes, so there is no null to end the text. The
  // next field has blanks on both sides and then nulls; the two exercise different ends of the
  // trimming.
  SetField(md.ReplyToQ, "REPLY.Q" + std::string(41, ' '));
  SetField(md.ReplyToQMgr, "  QM1  ");
  SetField(md.UserIdentifier, "tester      ");
  SetField(md.AccountingToken, "\x16\x01");
  SetField(md.ApplIdentityData, "");
  md.PutApplType = 6;
  SetField(md.PutApplName, "korvane_tests               ");
  SetField(md.PutDate, "20261218");
  SetField(md.PutTime, "10304512");
  SetField(md.ApplOriginData, "    ");
  md.MsgSeqNumber = 3;
  md.Offset = 0;
  md.MsgFlags = 0x18;
  md.OriginalLength = -1;
  return md;
}

TEST_F(MqmdBuilderTest, StoreWritesTheFieldTexts) {
  MQMDInfoBlk info = MqmdInfoFromMqmd(Received());
  // Listed in the order of kMqmdFieldNames. Report and MsgFlags are written as "0x" and eight
  // digits, the other numbers in decimal. Format keeps its trailing blanks, whereas names such as
  // ReplyToQMgr lose them at both ends. An identifier of nulls and a field of blanks both become
  // an empty text, not a missing one.
  const std::vector<std::string> expected = {
      "2",         "0x00000180", "2",  "300",   "0",       "273",
      "1208",      "MQSTR   ",   "4",  "1",     "ABC",     "0x412542" + std::string(42, '0'),
      "2",         "REPLY.Q",    "QM1", "tester", "0x1601" + std::string(60, '0'),
      "",          "6",          "korvane_tests", "20261218", "10304512", "",
      "",          "3",          "0",  "0x00000018", "-1"};
  ASSERT_EQ(expected.size(), kMqmdFieldCount);
  for (std::size_t i = 0; i < kMqmdFieldCount; ++i) {
    EXPECT_EQ(info.fields[i], expected[i]) << kMqmdFieldNames[i];
  }
  EXPECT_FALSE(info.mqmd_file);
  EXPECT_FALSE(info.dir);
  EXPECT_TRUE(info.filled);
}

// Round trip: storing a descriptor and building from the stored texts must give the same bytes,
// apart from blanks trimmed from the character fields. This ties the text forms chosen by the
// store to the forms the builder accepts.
TEST_F(MqmdBuilderTest, StoredTextsBuildTheSameDescriptor) {
  std::vector<MQMD> cases;
  cases.push_back(Received());
  cases.push_back(DefaultBuilt());
  MQMD odd = Received();
  SetField(odd.MsgId, "0x41");  // printable, but it would read back as hexadecimal
  // MQCI_NONE is the first constant name in this text, so reading it back as plain text would give
  // nulls; the round trip depends on the hexadecimal form.
  SetField(odd.CorrelId, "xMQCI_NONE");
  // The bytes run from 0 to 253 in steps of 11, so none overflows. The null at the start is
  // followed by other values, which forces the hexadecimal form.
  for (int i = 0; i < 24; ++i) odd.GroupId[i] = static_cast<MQBYTE>(i * 11);
  for (int i = 0; i < 32; ++i) odd.AccountingToken[i] = static_cast<MQBYTE>(255 - i);
  // A negative number in a field that is stored in hexadecimal: eight "f" digits must come back as
  // -1 and not as a large positive value.
  odd.Report = -1;
  odd.MsgFlags = 0x7fffffff;
  odd.CodedCharSetId = -2;
  cases.push_back(odd);
  for (const MQMD& md : cases) {
    MQMDInfoBlk info = MqmdInfoFromMqmd(md);
    MQMD rebuilt;
    ASSERT_EQ(Build(&info, rebuilt), 0);
    MQMD expected = md;
    // The character fields lose leading and trailing blanks, which the builder pads with nulls.
    SetField(expected.ReplyToQ, "REPLY.Q");
    SetField(expected.ReplyToQMgr, "QM1");
    SetField(expected.UserIdentifier, "tester");
    SetField(expected.PutApplName, "korvane_tests");
    SetField(expected.ApplOriginData, "");
    // Compares addresses to single out the default descriptor, which works because the loop binds
    // to the vector's elements by reference. Its names are empty, so the values set just above do
    // not apply to it.
    if (&md == &cases[1]) expected = DefaultBuilt();
    // Fields 10 and 11 are MsgId and CorrelId; their texts are shown on a failure to tell the
    // cases apart.
    EXPECT_EQ(Diff(rebuilt, expected), "") << info.fields[10].value_or("") << " " << info.fields[11].value_or("");
  }
}

// Stores into a variable of the MQMD type and reads the result back through dotted names. A
// variable of another type is refused with E082, and its value must stay as it was.
TEST_F(MqmdBuilderTest, StoreIntoAVariableReplacesItsBlockAndFeedsDottedNames) {
  VarInfoBlk* md = Put(test.variables, "Md", std::nullopt, VarType::kMqmd);
  ASSERT_EQ(StoreMqmd(mcb, test, *md, Received()), 0);
  ASSERT_NE(md->Mqmd(), nullptr);
  EXPECT_EQ(FieldText(*md->Mqmd(), M::kPriority), "4");
  std::optional<std::string> out;
  // The slashes only separate the three values. ReplyToQ arrives trimmed, and CorrelId arrives in
  // hexadecimal, so its percent sign cannot be taken as the start of another reference.
  ASSERT_EQ(ResolveValue(mcb, test, out, "%Md.ReplyToQ%/%Md.MsgId%/%Md.CorrelId%", false), 0);
  EXPECT_EQ(out, "REPLY.Q/ABC/0x412542" + std::string(42, '0'));

  VarInfoBlk* str = PutTest("S", "text");
  EXPECT_EQ(StoreMqmd(mcb, test, *str, Received()), -1);
  EXPECT_EQ(test.result, -1);
  EXPECT_EQ(str->value, "text");
  EXPECT_EQ(LogLines(), Lines{"E082 Test Num=007     Variable=\"S\" is not of type V_MQMD."});
}

// The built-in message fields carry each identifier twice, as raw bytes and as text under the
// reference rule. Unlike the stored variable, the reply-to names keep their blanks here and lose
// only the trailing nulls, so "  QM1  " stays seven characters long.
TEST_F(MqmdBuilderTest, MessageFieldsForTheBuiltins) {
  MessageBuiltinSource m = MessageFieldsOf(Received());
  EXPECT_EQ(m.msg_id_text, "ABC");
  EXPECT_EQ(m.correl_id_text, "0x412542" + std::string(42, '0'));
  EXPECT_EQ(m.group_id_text, "");
  EXPECT_EQ(m.msg_id[0], 'A');
  EXPECT_EQ(m.group_id, (std::array<unsigned char, 24>{}));
  EXPECT_EQ(m.msg_seq_number, 3);
  EXPECT_EQ(m.msg_type, 2);
  EXPECT_EQ(m.priority, 4);
  EXPECT_EQ(m.persistence, 1);
  EXPECT_EQ(m.reply_to_q, "REPLY.Q" + std::string(41, ' '));
  EXPECT_EQ(m.reply_to_q_mgr, "  QM1  ");
}

}  // namespace
}  // namespace korvane
