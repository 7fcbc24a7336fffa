/*
 * Checks how texts of constant names turn into MQ field values and which warnings they log. Tables
 * of rows drive the resolver, and each row states both the final field and the exact log lines, so
 * a change in either shows up. Integer rows run through both overloads, which must agree. Further
 * tests cover the default value, the element prefixes and the marker, and the last one walks the
 * family table itself, so a new name is checked without a new row. The log is shared by the calls
 * of a test and is cleared where their lines are compared separately.
 */
#include "harness/mqmd/cmq_value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "harness/values/values_test_fixture.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;
using F = CmqFamily;

// Test number 007 is fixed in the line, so it fits only calls that pass the fixture's test block;
// a call with a null block logs 000 and needs its line spelled out. An empty name stands for text
// in which the scanner found none.
std::string W199(const std::string& name, const std::string& prefix, const std::string& reason = "Value ignored") {
  return "W199 Test Num=007     Unable to resolve value \"" + name + "\" for \"" + prefix + "\". " + reason + ".";
}

class CmqValueTest : public ValuesTest {};

// With a default, the initial value must vanish from the result; without one, it is what the names
// build on. The log must match line for line, and an empty list means that no warning may appear.
struct IntegerRow {
  F family;
  std::optional<MQLONG> default_value;
  MQLONG initial;  // what the field holds before the call
  std::string text;
  MQLONG expected;
  Lines log;
};

// Every number and flags family: numbers, names joined by "+" and "|", the "off" names, the setting
// names, unknown names and left-over text.
TEST_F(CmqValueTest, NumberAndFlagsFamilies) {
  const MQLONG marker = kCmqMarker;
  // Where the default is 0, the initial 7 would show in the flags if the default were not copied
  // in. MQGMO_WAIT+MQGMO_CONVERT gives 0 | 1 | 0x4000 = 0x4001. A comma is no separator, so the
  // comma row is one long unknown name. In the first Report row, MQRO_PASS_CORREL_ID adds 0x40 to
  // the 0x100 of MQRO_COA, and the "off" name after it clears that bit again, leaving 0x100.
  const std::vector<IntegerRow> rows = {
      // GMO options: the edge cases of the name scanner and of numbers.
      {F::kMqgmo, 0, 7, "MQGMO_WAIT+MQGMO_CONVERT", 0x4001, {}},
      {F::kMqgmo, 0, 7, "MQGMO_WAIT | MQGMO_CONVERT", 0x4001, {}},
      {F::kMqgmo, 0, 7, "  MQGMO_WAIT|MQGMO_CONVERT  ", 0x4001, {}},
      {F::kMqgmo, 0, 7, "MQGMO_WAIT,MQGMO_CONVERT", 0, {W199("MQGMO_WAIT,MQGMO_CONVERT", "MQGMO")}},
      {F::kMqgmo, 0, 7, "16385", 0x4001, {}},
      {F::kMqgmo, 0, 7, "-1", -1, {}},
      {F::kMqgmo, 0, 7, " 16385", 0, {W199("", "MQGMO")}},
      {F::kMqgmo, 0, 7, "MQGMO_WAIT+MQGMO_NO_WAIT", 0, {}},
      {F::kMqgmo, 0, 7, "MQGMO_NO_WAIT", 0, {}},
      {F::kMqgmo, std::nullopt, marker, "MQGMO_NO_WAIT", 0, {}},
      {F::kMqgmo, std::nullopt, marker, "MQGMO_CONVERT", 0x4000, {}},
      {F::kMqgmo, std::nullopt, 0x4, "MQGMO_CONVERT", 0x4004, {}},
      {F::kMqgmo, std::nullopt, 0x4, "", 0x4, {}},
      {F::kMqgmo, 0, 7, "MQGMO_SYNCPOINT+MQGMO_NONE+MQGMO_CONVERT", 0x4000, {}},
      {F::kMqgmo, 0, 7, "MQGMO_WAIT+MQGMO_BOGUS+MQGMO_CONVERT", 0x4001, {W199("MQGMO_BOGUS", "MQGMO")}},
      {F::kMqgmo, 0, 7, "MQGMO_WAIT+", 1, {W199("", "MQGMO")}},
      {F::kMqgmo, 0, 7, "junk MQGMO_BROWSE_FIRST", 0x10, {}},
      {F::kMqgmo, 0, 7, "WAIT", 0, {W199("", "MQGMO")}},
      {F::kMqgmo, 0, 7, "MQGMO_ALL_SEGMENTS_AVAILABLE+MQGMO_LOCK+MQGMO_FAIL_IF_QUIESCING", 0x42200, {}},
      // Report: the three "off" names clear their partners; the composite names carry their bits.
      {F::kMqro, 0, 0, "MQRO_COA+MQRO_PASS_CORREL_ID+MQRO_COPY_MSG_ID_TO_CORREL_ID", 0x100, {}},
      {F::kMqro, 0, 0, "MQRO_COA+MQRO_PASS_MSG_ID+MQRO_COPY_MSG_ID_TO_CORREL_ID", 0x180, {}},
      {F::kMqro, std::nullopt, 0x80, "MQRO_NEW_MSG_ID", 0, {}},
      {F::kMqro, std::nullopt, 0x08000100, "MQRO_DEAD_LETTER_Q", 0x100, {}},
      {F::kMqro, std::nullopt, 0x100, "MQRO_NONE", 0, {}},
      {F::kMqro, 0, 0, "MQRO_EXCEPTION_WITH_FULL_DATA+MQRO_PAN+MQRO_NAN", 0x07000003, {}},
      {F::kMqro, 0, 0, "MQRO_COD_WITH_DATA|MQRO_EXPIRATION_WITH_DATA", 0x601800, {}},
      {F::kMqro, 0, 0, "MQRO_BOGUS", 0, {W199("MQRO_BOGUS", "MQRO")}},
      // MsgFlags, MatchOptions, PMO options.
      {F::kMqmf, 0, 0, "MQMF_SEGMENTATION_ALLOWED+MQMF_SEGMENTATION_INHIBITED", 0, {}},
      {F::kMqmf, 0, 0, "MQMF_MSG_IN_GROUP+MQMF_LAST_MSG_IN_GROUP+MQMF_SEGMENT+MQMF_LAST_SEGMENT", 30, {}},
      {F::kMqmf, std::nullopt, 8, "MQMF_NONE", 0, {}},
      {F::kMqmo, 0, 0, "MQMO_MATCH_MSG_ID+MQMO_MATCH_CORREL_ID+MQMO_MATCH_GROUP_ID", 7, {}},
      {F::kMqmo, std::nullopt, 3, "MQMO_NONE+MQMO_MATCH_MSG_TOKEN", 32, {}},
      {F::kMqpmo, 0, 0, "MQPMO_SYNCPOINT+MQPMO_FAIL_IF_QUIESCING+MQPMO_SET_ALL_CONTEXT", 0x2802, {}},
      {F::kMqpmo, std::nullopt, 0x40, "MQPMO_NONE", 0, {}},
      // The header integer families: setting names replace the value, "off" names clear.
      {F::kMqiih, 0, 0, "MQIIH_PASS_EXPIRATION+MQIIH_REPLY_FORMAT_NONE", 9, {}},
      {F::kMqiih, std::nullopt, 9, "MQIIH_UNLIMITED_EXPIRATION", 8, {}},
      {F::kMqiih, std::nullopt, 9, "MQIIH_LENGTH_1", 84, {}},
      {F::kMqiih, std::nullopt, 9, "MQIIH_STRUC_ID", 1, {}},
      {F::kMqiih, std::nullopt, 9, "MQIIH_NONE", 0, {}},
      {F::kMqcih, 0, 0, "MQCIH_REPLY_WITHOUT_NULLS+MQCIH_SYNC_ON_RETURN+MQCIH_PASS_EXPIRATION", 7, {}},
      {F::kMqcih, std::nullopt, 7, "MQCIH_REPLY_WITH_NULLS+MQCIH_NO_SYNC_ON_RETURN", 1, {}},
      {F::kMqcih, std::nullopt, 7, "MQCIH_UNLIMITED_EXPIRATION", 6, {}},
      {F::kMqcih, std::nullopt, 7, "MQCIH_CURRENT_LENGTH", 180, {}},
      {F::kMqcih, std::nullopt, 7, "MQCIH_VERSION_2", 2, {}},
      {F::kMqcih, std::nullopt, 7, "MQCIH_STRUC_ID", 1, {}},
      {F::kMqrfh, std::nullopt, 5, "MQRFH_VERSION_2", 2, {}},
      {F::kMqrfh, std::nullopt, 5, "MQRFH_STRUC_ID", 1, {}},
      {F::kMqrfh, std::nullopt, 5, "MQRFH_NONE", 0, {}},
      {F::kMqcadsd, 0, 0, "MQCADSD_SEND+MQCADSD_RECV+MQCADSD_MSGFORMAT", 0x111, {}},
      {F::kMqcadsd, std::nullopt, 0x111, "MQCADSD_NONE", 0, {}},
      // Number families take the first name only.
      {F::kMqmt, std::nullopt, 8, "MQMT_REQUEST", 1, {}},
      {F::kMqmt, std::nullopt, 8, "MQMT_REPLY+MQMT_REPORT", 2, {}},
      {F::kMqmt, std::nullopt, 8, "MQMT_BOGUS", 8, {W199("MQMT_BOGUS", "MQMT")}},
      {F::kMqmt, std::nullopt, 8, "REQUEST", 8, {W199("", "MQMT")}},
      {F::kMqmt, std::nullopt, 8, "", 8, {W199("", "MQMT")}},
      {F::kMqmt, std::nullopt, 8, "4", 4, {}},
      {F::kMqat, std::nullopt, 0, "MQAT_DEFAULT", 6, {}},  // the Linux header's value (MQAT_UNIX)
      {F::kMqat, std::nullopt, 0, "MQAT_UNIX", 6, {}},
      {F::kMqat, std::nullopt, 0, "MQAT_UNKNOWN", -1, {}},
      {F::kMqat, std::nullopt, 0, "MQAT_CHANNEL_INITIATOR", 30, {}},
      {F::kMqmd, std::nullopt, 2, "MQMD_VERSION_1", 1, {}},
      {F::kMqmd, std::nullopt, 2, "MQMD_STRUC_ID", 1, {}},
      {F::kMqmd, std::nullopt, 1, "MQMD_CURRENT_VERSION", 2, {}},
      {F::kMqei, std::nullopt, 0, "MQEI_UNLIMITED", -1, {}},
      {F::kMqei, std::nullopt, 0, "300", 300, {}},
      {F::kMqpri, std::nullopt, 0, "MQPRI_PRIORITY_AS_Q_DEF", -1, {}},
      {F::kMqper, std::nullopt, 2, "MQPER_PERSISTENT", 1, {}},
      {F::kMqper, std::nullopt, 2, "MQPER_NOT_PERSISTENT", 0, {}},
      {F::kMqper, std::nullopt, 0, "MQPER_PERSISTENCE_AS_Q_DEF", 2, {}},
      {F::kMqper, std::nullopt, 2, "mqper_persistent", 2, {W199("", "MQPER")}},
      {F::kMqol, std::nullopt, 0, "MQOL_UNDEFINED", -1, {}},
      {F::kMqenc, std::nullopt, 0, "MQENC_NATIVE", 546, {}},
      {F::kMqenc, std::nullopt, 0, "273", 273, {}},
      {F::kMqccsi, std::nullopt, 5, "MQCCSI_INHERIT", -2, {}},
      {F::kMqccsi, std::nullopt, 5, "MQCCSI_EMBEDDED", -1, {}},
      {F::kMqccsi, std::nullopt, 5, "MQCCSI_Q_MGR", 0, {}},
      {F::kMqfb, std::nullopt, 5, "MQFB_NONE", 0, {}},
      {F::kMqcrc, std::nullopt, 0, "MQCRC_BRIDGE_TIMEOUT", 8, {}},
      {F::kMqcc, std::nullopt, 3, "MQCC_OK", 0, {}},
      {F::kMqrc, std::nullopt, 3, "MQRC_NONE", 0, {}},
      {F::kMqcuowc, std::nullopt, 0, "MQCUOWC_ONLY", 273, {}},
      {F::kMqcgwi, std::nullopt, 0, "MQCGWI_DEFAULT", -2, {}},
      {F::kMqclt, std::nullopt, 0, "MQCLT_TRANSACTION", 2, {}},
      {F::kMqcodl, std::nullopt, 0, "MQCODL_AS_INPUT", -1, {}},
      {F::kMqcct, std::nullopt, 0, "MQCCT_YES", 1, {}},
      {F::kMqctes, std::nullopt, 0, "MQCTES_ENDTASK", 65536, {}},
      // Numbers outside 32 bits are held to the range instead of wrapping.
      {F::kMqei, std::nullopt, 0, "99999999999", INT_MAX, {}},
      {F::kMqei, std::nullopt, 0, "-99999999999", INT_MIN, {}},
  };
  for (const IntegerRow& row : rows) {
    SCOPED_TRACE(row.text);
    ClearLog();
    MQLONG field = row.initial;
    ResolveCmqValue(mcb, &test, field, row.default_value, row.text, row.family);
    EXPECT_EQ(field, row.expected);
    EXPECT_EQ(LogLines(), row.log);
    // The byte-field form gives the same.
    ClearLog();
    MQLONG bytes = row.initial;
    std::optional<std::span<const unsigned char>> def;
    // The span points into the row, which outlives the call. A row without a default leaves def
    // empty, so the resolver keeps the initial bytes.
    if (row.default_value) def = std::span(reinterpret_cast<const unsigned char*>(&*row.default_value), 4);
    ResolveCmqValue(mcb, &test, std::span(reinterpret_cast<unsigned char*>(&bytes), 4), def, row.text, row.family);
    EXPECT_EQ(bytes, row.expected);
    EXPECT_EQ(LogLines(), row.log);
  }
  // Checked once after the loop, when the rows that log a W199 have run too.
  EXPECT_EQ(test.result, 0);  // warnings never fail
  EXPECT_FALSE(mcb.Failed());
}

// There is no initial value here: the field starts as filler, and the length of expected doubles
// as the family's width when the field is built.
struct TextRow {
  F family;
  std::string text;
  std::string expected;  // the whole field
  Lines log;
};

// A string literal with embedded nulls would end at the first one when converted to std::string,
// so null padding has to be built by count.
std::string Nulls(std::size_t n) { return std::string(n, '\0'); }

// Every text and bytes family: known names, literal texts with their pad, unknown names.
TEST_F(CmqValueTest, TextAndBytesFamilies) {
  // The blank before MQSTR is kept and takes one of the eight places: 1 + 5 characters and 2 of
  // padding. An unknown name fares differently by family: MQCI_FOO_BAR goes in silently,
  // MQMSG_FOO1 is reported because it begins with MQM, and MQISS_WRONG is cut to M in a
  // one-character field, under the same eight-character wording. Thirty z hold no name and are cut
  // to 24 without a warning.
  const std::vector<TextRow> rows = {
      {F::kMqfmt, "MQFMT_STRING", "MQSTR   ", {}},
      {F::kMqfmt, "MQFMT_RF_HEADER_2", "MQHRF2  ", {}},
      {F::kMqfmt, "MQFMT_XMIT_Q_HEADER", "MQXMIT  ", {}},
      {F::kMqfmt, "MQFMT_NONE", "        ", {}},
      {F::kMqfmt, "MQSTR", "MQSTR   ", {}},
      {F::kMqfmt, "MQHRF2", "MQHRF2  ", {}},
      {F::kMqfmt, " MQSTR", " MQSTR  ", {}},
      {F::kMqfmt, "MQFMT_XY", "MQFMT_XY", {}},
      {F::kMqfmt, "MQFMT_XYZ", "MQFMT_XY", {W199("MQFMT_XYZ", "MQFMT", "Using first 8 characters")}},
      {F::kMqfmt, "", "        ", {}},
      {F::kMqmi, "MQMI_NONE", Nulls(24), {}},
      {F::kMqmi, "MQGI_NONE", Nulls(24), {}},
      {F::kMqgi, "MQCI_NONE", Nulls(24), {}},
      {F::kMqci, "MQCI_NONE", Nulls(24), {}},
      {F::kMqci, "ABC", "ABC" + Nulls(21), {}},
      {F::kMqci, "MQMSG_FOO1", "MQMSG_FOO1" + Nulls(14), {W199("MQMSG_FOO1", "MQCI", "Using data as is")}},
      {F::kMqci, "MQCI_FOO_BAR", "MQCI_FOO_BAR" + Nulls(12), {}},
      {F::kMqmi, std::string(30, 'z'), std::string(24, 'z'), {}},
      {F::kMqact, "MQACT_NONE", Nulls(32), {}},
      {F::kMqact, "token", "token" + Nulls(27), {}},
      {F::kMqiaut, "MQIAUT_NONE", "        ", {}},
      {F::kMqiaut, "abc", "abc" + Nulls(5), {}},
      {F::kMqitii, "MQITII_NONE", Nulls(16), {}},
      {F::kMqits, "MQITS_IN_CONVERSATION", "C", {}},
      {F::kMqits, "MQITS_NOT_IN_CONVERSATION", " ", {}},
      {F::kMqits, "MQITS_ARCHITECTED", "A", {}},
      {F::kMqits, "X", "X", {}},
      {F::kMqicm, "MQICM_SEND_THEN_COMMIT", "1", {}},
      {F::kMqicm, "MQICM_COMMIT_THEN_SEND", "0", {}},
      {F::kMqiss, "MQISS_FULL", "F", {}},
      {F::kMqiss, "MQISS_CHECK", "C", {}},
      {F::kMqiss, "MQISS_WRONG", "M", {W199("MQISS_WRONG", "MQISS", "Using first 8 characters")}},
      {F::kMqcfac, "MQCFAC_NONE", Nulls(8), {}},
      {F::kMqcfac, "FAC", "FAC     ", {}},
      {F::kMqcfunc, "MQCFUNC_MQPUT1", "PUT1", {}},
      {F::kMqcfunc, "MQCFUNC_MQGET", "GET ", {}},
      {F::kMqcfunc, "MQCFUNC_NONE", "    ", {}},
      {F::kMqcsc, "MQCSC_STARTDATA", "SD  ", {}},
      {F::kMqcsc, "MQCSC_BOGUS", "MQCS", {W199("MQCSC_BOGUS", "MQCSC", "Using first 8 characters")}},
  };
  for (const TextRow& row : rows) {
    SCOPED_TRACE(row.text);
    ClearLog();
    std::string field(row.expected.size(), 'x');
    field += "TAIL";  // bytes beyond the family's width stay untouched
    // The span covers the tail as well, so TAIL survives only because the resolver itself stops at
    // the family's width.
    ResolveCmqValue(mcb, &test, std::span(reinterpret_cast<unsigned char*>(field.data()), field.size()),
                    std::nullopt, row.text, row.family);
    EXPECT_EQ(field, row.expected + "TAIL");
    EXPECT_EQ(LogLines(), row.log);
  }
}

TEST_F(CmqValueTest, DefaultValueIsCopiedFirstAndLongNamesAreCutInTheWarning) {
  // Old content, default and result all differ, so the final blanks can only come from the name,
  // which wins over both.
  std::string field = "oldvalue";
  const std::string def = "MQADMIN ";
  ResolveCmqValue(mcb, &test, std::span(reinterpret_cast<unsigned char*>(field.data()), 8),
                  std::span(reinterpret_cast<const unsigned char*>(def.data()), 8), "MQFMT_NONE", F::kMqfmt);
  EXPECT_EQ(field, "        ");

  ClearLog();
  MQLONG value = 5;
  // The name is 5 + 300 characters long and the warning shows 128, hence 123 letters A in the
  // expected line. The null test block is why that line carries number 000.
  ResolveCmqValue(mcb, nullptr, value, std::nullopt, "MQMT_" + std::string(300, 'A'), F::kMqmt);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(LogLines(), Lines{"W199 Test Num=000     Unable to resolve value \"MQMT_" + std::string(123, 'A') +
                              "\" for \"MQMT\". Value ignored."});
}

TEST_F(CmqValueTest, MessageSetElementPrefixes) {
  using K = CmqElementKind;
  struct Row {
    K kind;
    std::string text;
    std::optional<F> family;
  };
  // The same text can be a constant for one kind and data for another: MQFMT_STRING picks a family
  // for kChar and none for kHex or kInteger. Surrounding blanks do not hide a prefix.
  const std::vector<Row> rows = {
      {K::kChar, "MQFMT_STRING", F::kMqfmt},     {K::kChar, " MQMD_VERSION_2 ", F::kMqmd},
      {K::kChar, "MQCSC_START", F::kMqcsc},      {K::kChar, "MQRO_COA", std::nullopt},
      {K::kChar, "hello", std::nullopt},         {K::kHex, "MQCUOWC_ONLY", F::kMqcuowc},
      {K::kHex, "MQFMT_STRING", std::nullopt},   {K::kHex, "MQCTES_COMMIT", F::kMqctes},
      {K::kInteger, "MQRC_NONE", F::kMqrc},      {K::kInteger, "MQRFH_VERSION_2", F::kMqrfh},
      {K::kInteger, "MQFMT_STRING", std::nullopt}, {K::kInteger, "MQCODL_AS_INPUT", F::kMqcodl},
  };
  for (const Row& row : rows) EXPECT_EQ(CmqElementFamily(row.kind, row.text), row.family) << row.text;
}

TEST_F(CmqValueTest, MessageSetElementValuesUseTheMarker) {
  using K = CmqElementKind;
  // Reads the first four bytes in machine order, as the integer branch of ResolveCmqValue wrote
  // them. The area is a byte array with no alignment promised for an MQLONG, hence memcpy.
  auto integer = [](const CmqElementValue& v) {
    MQLONG n = 0;
    std::memcpy(&n, v.area.data(), 4);
    return n;
  };
  CmqElementValue reply = ResolveCmqElementValue(mcb, &test, K::kInteger, " MQMT_REPLY ");
  EXPECT_TRUE(reply.constant && reply.resolved);
  EXPECT_EQ(integer(reply), 2);

  // The prefix alone makes the text a constant, but the unknown name leaves the marker in place. A
  // caller can thus tell a misspelt constant from ordinary data, where both flags are false.
  CmqElementValue unknown = ResolveCmqElementValue(mcb, &test, K::kInteger, "MQMT_BOGUS");
  EXPECT_TRUE(unknown.constant);
  EXPECT_FALSE(unknown.resolved);

  // Names whose value is 0 still count as resolved: "on" 0, "off" on the marker, a setting name.
  for (const char* zero : {"MQCC_OK", "MQMF_SEGMENTATION_INHIBITED", "MQMF_NONE"}) {
    // MQCC_OK gets its 0 from the number branch of ResolveInteger, while the two MQMF names go
    // through Apply, one clearing and one setting. Each must overwrite the marker.
    CmqElementValue v = ResolveCmqElementValue(mcb, &test, K::kInteger, zero);
    EXPECT_TRUE(v.resolved) << zero;
    EXPECT_EQ(integer(v), 0) << zero;
  }
  CmqElementValue flags = ResolveCmqElementValue(mcb, &test, K::kInteger, "MQMF_MSG_IN_GROUP+MQMF_SEGMENT");
  EXPECT_EQ(integer(flags), 10);  // the marker is replaced, not ORed into

  CmqElementValue format = ResolveCmqElementValue(mcb, &test, K::kChar, "MQFMT_STRING");
  EXPECT_TRUE(format.resolved);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(format.area.data()), 8), "MQSTR   ");

  // Without a matching prefix the function returns before the marker is written, so the area stays
  // all zeros and the caller has to use its own text.
  CmqElementValue data = ResolveCmqElementValue(mcb, &test, K::kChar, "plain");
  EXPECT_FALSE(data.constant);
  EXPECT_FALSE(data.resolved);
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// Each name of each family, written alone, is found (no name is shorter than its family's minimum
// length) and has its table effect.
TEST_F(CmqValueTest, EveryNameOfEveryFamilyResolvesAlone) {
  // The bound comes from kMqrfh as the last enumerator, so a family appended after it is visited
  // only once kCmqFamilyCount is moved along.
  for (std::size_t i = 0; i < kCmqFamilyCount; ++i) {
    const CmqFamily family = static_cast<CmqFamily>(i);
    const CmqFamilyInfo& info = CmqFamilyOf(family);
    for (const CmqName& name : info.names) {
      SCOPED_TRACE(std::string(name.name));
      // Bytes families are exempt because they also list names of sibling identifiers, such as
      // MQGI_NONE for a MsgId.
      EXPECT_TRUE(name.name.starts_with(std::string(info.prefix) + "_") || info.shape == CmqShape::kBytes);
      if (info.shape == CmqShape::kText || info.shape == CmqShape::kBytes) {
        // Stops the test at once: ResolveText copies only as many bytes as the entry holds, so a
        // shorter entry would leave filler in the field.
        ASSERT_EQ(name.bytes.size(), info.width);
        std::string field(info.width, 'x');
        ResolveCmqValue(mcb, &test, std::span(reinterpret_cast<unsigned char*>(field.data()), field.size()),
                        std::nullopt, name.name, family);
        EXPECT_EQ(field, name.bytes);
        continue;
      }
      // Starting with all bits set makes an "off" name show exactly what it clears: value 1 leaves
      // ~1 = -2. An "on" name of a flags family cannot change -1, so for it the empty log at the
      // end shows that the name was found. Number and setting names replace the whole field with
      // their own value.
      MQLONG field = -1;
      ResolveCmqValue(mcb, &test, field, std::nullopt, name.name, family);
      MQLONG expected = name.value;
      if (info.shape == CmqShape::kFlags && name.effect == CmqEffect::kOn) expected = -1;
      if (name.effect == CmqEffect::kOff) expected = ~name.value;
      EXPECT_EQ(field, expected);
    }
  }
  // Checked after the loops, so one number or flags name that the scanner or the lookup missed is
  // enough to fail here.
  EXPECT_EQ(LogLines(), Lines{});
}

}  // namespace
}  // namespace korvane
