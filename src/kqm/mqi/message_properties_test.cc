// The message-handle calls (MQCRTMH, MQDLTMH, MQSETMP, MQINQMP, MQDLTMP, MQMHBUF, MQBUFMH) and
// properties on MQPUT / MQGET, as the MQI reference describes them.
#include <cmqc.h>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "kqm/testing/mqi_fixture.h"
#include "kqm/testing/rfh2_header.h"

namespace kqm {
namespace {

// The structure points at `text` and does not copy it, so the text must outlive each call that
// uses the result. The length is given explicitly and leaves out the terminating NUL.
MQCHARV Name(const char* text) {
  MQCHARV v = {MQCHARV_DEFAULT};
  v.VSPtr = const_cast<char*>(text);
  v.VSLength = static_cast<MQLONG>(strlen(text));
  return v;
}

// A message an application built itself: one MQRFH2 with the name/value folders `xml`, then "body".
std::string AppHeader(const std::vector<std::string>& xml) {
  return Header(xml, MQFMT_STRING, MQCCSI_INHERIT) + "body";
}
std::string AppHeader(const std::string& xml) { return AppHeader(std::vector<std::string>{xml}); }

// Each test starts with `hmsg_`, a validating handle that belongs to `hconn_`. The helpers take an
// optional handle argument in which 0 stands for `hmsg_`, so most tests never name it.
class PropertiesTest : public MqiTest {
 protected:
  void SetUp() override {
    MqiTest::SetUp();
    hmsg_ = Create(hconn_);
  }

  // This uses EXPECT because ASSERT can only appear in functions that return void. After a failure
  // the test goes on with whatever handle MQCRTMH left.
  MQHMSG Create(MQHCONN hconn, MQLONG options = MQCMHO_DEFAULT_VALIDATION) {
    MQCMHO cmho = {MQCMHO_DEFAULT};
    cmho.Options = options;
    MQHMSG h = MQHM_NONE;
    Codes c;
    MQCRTMH(hconn, &cmho, &h, &c.cc, &c.rc);
    EXPECT_EQ(c, kOk);
    return h;
  }

  // The property descriptor is always the default one, so tests that need a Context or CopyOptions
  // value of their own call MQSETMP directly.
  Codes Set(const char* name, MQLONG type, const void* value, MQLONG length,
            MQLONG options = MQSMPO_SET_FIRST, MQHMSG h = 0) {
    MQSMPO smpo = {MQSMPO_DEFAULT};
    smpo.Options = options;
    MQPD pd = {MQPD_DEFAULT};
    MQCHARV n = Name(name);
    Codes c;
    MQSETMP(hconn_, h ? h : hmsg_, &smpo, &n, &pd, type, length, const_cast<void*>(value), &c.cc,
            &c.rc);
    return c;
  }
  Codes SetString(const char* name, const char* value, MQLONG options = MQSMPO_SET_FIRST) {
    // MQVL_NULL_TERMINATED makes MQSETMP find the length itself from the terminating NUL, which it
    // accepts for strings but not for byte strings (see SetChecksItsArguments).
    return Set(name, MQTYPE_STRING, value, MQVL_NULL_TERMINATED, options);
  }
  Codes SetInt(const char* name, MQLONG value) {
    return Set(name, MQTYPE_INT32, &value, 4);
  }

  struct Inquired {
    Codes codes;
    MQLONG type = MQTYPE_AS_SET;
    std::string value, returned_name;
    MQLONG data_length = -1;
  };
  // `type` goes in as the requested type and comes back in the result as the actual one. The
  // request only counts with MQIMPO_CONVERT_TYPE.
  Inquired Inquire(const char* name, MQLONG options = MQIMPO_INQ_FIRST, MQLONG buffer = 256,
                   MQLONG type = MQTYPE_AS_SET, MQHMSG h = 0) {
    MQIMPO impo = {MQIMPO_DEFAULT};
    impo.Options = options;
    char returned[64];
    impo.ReturnedName.VSPtr = returned;
    impo.ReturnedName.VSBufSize = sizeof returned;
    MQPD pd = {MQPD_DEFAULT};
    MQCHARV n = Name(name);
    Inquired r;
    r.type = type;
    // The extra byte keeps data() a usable pointer when `buffer` is 0, as in the length query.
    std::vector<char> value(static_cast<size_t>(buffer) + 1);
    MQINQMP(hconn_, h ? h : hmsg_, &impo, &n, &pd, &r.type, buffer, value.data(), &r.data_length,
            &r.codes.cc, &r.codes.rc);
    // A warning still delivers data, so only a failure leaves the texts empty. `data_length` is
    // the full length of the value, not what was copied: "blue" into 2 bytes reports 4, and min(4,
    // 2) keeps "bl".
    if (r.codes.cc != MQCC_FAILED) {
      r.value.assign(value.data(), static_cast<size_t>(std::min(r.data_length, buffer)));
      r.returned_name.assign(returned, static_cast<size_t>(impo.ReturnedName.VSLength));
    }
    return r;
  }

  // Every property of `h` as "name=value" texts (strings and INT32s), in order.
  std::vector<std::string> All(MQHMSG h = 0) {
    std::vector<std::string> out;
    // The walk ends only when an inquiry fails, and the one reason expected is that no property is
    // left. It moves the handle's cursor, so a test that relies on the cursor has to inquire again
    // after calling this.
    for (MQLONG o = MQIMPO_INQ_FIRST;; o = MQIMPO_INQ_NEXT) {
      Inquired r = Inquire("%", o, 256, MQTYPE_AS_SET, h);
      if (r.codes.cc == MQCC_FAILED) {
        EXPECT_EQ(r.codes.rc, MQRC_PROPERTY_NOT_AVAILABLE);
        return out;
      }
      std::string value = r.value;
      if (r.type == MQTYPE_INT32) {
        MQLONG v;
        // An INT32 arrives as 4 raw bytes in native encoding, and memcpy reads them whatever their
        // alignment.
        memcpy(&v, r.value.data(), 4);
        value = std::to_string(v);
      }
      out.push_back(r.returned_name + "=" + value);
    }
  }

  MQHMSG hmsg_ = MQHM_NONE;
};

TEST_F(PropertiesTest, CreateAndDeleteHandleChecks) {
  struct Case {
    const char* what;
    MQLONG options;
    bool bad_id;
    Codes want;
  } cases[] = {
      {"validate", MQCMHO_VALIDATE, false, kOk},
      {"no validation", MQCMHO_NO_VALIDATION, false, kOk},
      {"both", MQCMHO_VALIDATE | MQCMHO_NO_VALIDATION, false, Failed(MQRC_OPTIONS_ERROR)},
      {"unknown bit", 0x100, false, Failed(MQRC_OPTIONS_ERROR)},
      {"bad StrucId", 0, true, Failed(MQRC_CMHO_ERROR)},
  };
  for (const Case& c : cases) {
    MQCMHO cmho = {MQCMHO_DEFAULT};
    cmho.Options = c.options;
    // Only the eye-catcher is spoilt; the options of that row are valid, so the structure check
    // alone can refuse it.
    if (c.bad_id) cmho.StrucId[0] = 'X';
    MQHMSG h = MQHM_NONE;
    Codes got;
    MQCRTMH(hconn_, &cmho, &h, &got.cc, &got.rc);
    EXPECT_EQ(got, c.want) << c.what;
  }
  MQCMHO cmho = {MQCMHO_DEFAULT};
  MQHMSG h = MQHM_NONE;
  Codes got;
  MQCRTMH(12345, &cmho, &h, &got.cc, &got.rc);
  EXPECT_EQ(got, Failed(MQRC_HCONN_ERROR));
  // This handle belongs to no connection, which is why the delete below may name `hconn_` although
  // the handle was not made with it.
  MQCRTMH(MQHC_UNASSOCIATED_HCONN, &cmho, &h, &got.cc, &got.rc);
  EXPECT_EQ(got, kOk);
  MQDMHO dmho = {MQDMHO_DEFAULT};
  MQDLTMH(hconn_, &h, &dmho, &got.cc, &got.rc);
  EXPECT_EQ(got, kOk);
  EXPECT_EQ(h, MQHM_UNUSABLE_HMSG);
  // MQDLTMH overwrites the caller's variable with MQHM_UNUSABLE_HMSG, so the second delete needs a
  // copy of the old number to show that the table no longer knows it.
  MQHMSG gone = hmsg_;
  MQDLTMH(hconn_, &hmsg_, &dmho, &got.cc, &got.rc);
  EXPECT_EQ(got, kOk);
  MQDLTMH(hconn_, &gone, &dmho, &got.cc, &got.rc);
  EXPECT_EQ(got, Failed(MQRC_HMSG_ERROR));
  EXPECT_EQ(SetInt("a", 1), Failed(MQRC_HMSG_ERROR)) << "deleted handle";
}

TEST_F(PropertiesTest, SetChecksItsArguments) {
  MQLONG v = 1;
  int64_t big = 1;
  // The rows run in order on one handle. Options 0 is MQSMPO_SET_FIRST. The rows named "c" all
  // fail, so that property never comes to exist, and the last row relies on no inquiry having
  // placed a cursor yet.
  struct Case {
    const char* what;
    const char* name;
    MQLONG type;
    const void* value;
    MQLONG length;
    MQLONG options;
    Codes want;
  } cases[] = {
      {"int32", "a", MQTYPE_INT32, &v, 4, 0, kOk},
      {"int64", "b", MQTYPE_INT64, &big, 8, 0, kOk},
      {"wrong length", "c", MQTYPE_INT32, &v, 8, 0, Failed(MQRC_BUFFER_LENGTH_ERROR)},
      {"negative length", "c", MQTYPE_BYTE_STRING, &v, -5, 0, Failed(MQRC_BUFFER_LENGTH_ERROR)},
      {"null-terminated bytes", "c", MQTYPE_BYTE_STRING, &v, MQVL_NULL_TERMINATED, 0,
       Failed(MQRC_BUFFER_LENGTH_ERROR)},
      {"no value", "c", MQTYPE_BYTE_STRING, nullptr, 3, 0, Failed(MQRC_BUFFER_ERROR)},
      {"unknown type", "c", 3, &v, 4, 0, Failed(MQRC_PROPERTY_TYPE_ERROR)},
      {"type as set", "c", MQTYPE_AS_SET, &v, 4, 0, Failed(MQRC_PROPERTY_TYPE_ERROR)},
      {"blank in name", "a b", MQTYPE_INT32, &v, 4, 0, Failed(MQRC_PROPERTY_NAME_ERROR)},
      {"wildcard", "a%", MQTYPE_INT32, &v, 4, 0, Failed(MQRC_PROPERTY_NAME_ERROR)},
      {"JMS type", "JMSPriority", MQTYPE_STRING, "x", 1, 0, Failed(MQRC_PROPERTY_TYPE_ERROR)},
      {"JMS", "JMSPriority", MQTYPE_INT32, &v, 4, 0, kOk},
      {"two options", "c", MQTYPE_INT32, &v, 4,
       MQSMPO_APPEND_PROPERTY | MQSMPO_SET_PROP_AFTER_CURSOR, Failed(MQRC_OPTIONS_ERROR)},
      {"no cursor", "c", MQTYPE_INT32, &v, 4, MQSMPO_SET_PROP_UNDER_CURSOR,
       Failed(MQRC_PROPERTY_NOT_AVAILABLE)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Set(c.name, c.type, c.value, c.length, c.options), c.want) << c.what;
  }
  MQSMPO smpo = {MQSMPO_DEFAULT};
  MQPD pd = {MQPD_DEFAULT};
  MQCHARV n = Name("x");
  Codes c;
  // From here each call has exactly one fault: the field spoilt for one call is put right before
  // the next is spoilt, so the reason code can only come from the field under test.
  pd.Context = 7;
  MQSETMP(hconn_, hmsg_, &smpo, &n, &pd, MQTYPE_INT32, 4, &v, &c.cc, &c.rc);
  EXPECT_EQ(c, Failed(MQRC_PD_ERROR));
  pd.Context = MQPD_NO_CONTEXT;
  smpo.Version = 2;
  MQSETMP(hconn_, hmsg_, &smpo, &n, &pd, MQTYPE_INT32, 4, &v, &c.cc, &c.rc);
  EXPECT_EQ(c, Failed(MQRC_SMPO_ERROR));
  smpo.Version = 1;
  n.VSLength = 0;
  MQSETMP(hconn_, hmsg_, &smpo, &n, &pd, MQTYPE_INT32, 4, &v, &c.cc, &c.rc);
  EXPECT_EQ(c, Failed(MQRC_PROPERTY_NAME_LENGTH_ERR));
  // The table above shows "a b" refused on `hmsg_`. Validation is a setting of the handle, so the
  // same name passes on this one.
  MQHMSG loose = Create(hconn_, MQCMHO_NO_VALIDATION);
  EXPECT_EQ(Set("a b", MQTYPE_INT32, &v, 4, 0, loose), kOk) << "MQCMHO_NO_VALIDATION";
}

TEST_F(PropertiesTest, InquireByNameAndWildcard) {
  ASSERT_EQ(SetString("Colour", "red"), kOk);
  ASSERT_EQ(SetInt("usr.Size", 42), kOk);
  ASSERT_EQ(SetString("JMSCorrelationID", "corr"), kOk);
  ASSERT_EQ(SetString("Colour", "blue"), kOk) << "replaces the first of the name";
  ASSERT_EQ(SetString("Colour", "green", MQSMPO_APPEND_PROPERTY), kOk);
  // The second "Colour" overwrote the value at the first position and kept its place in the order,
  // while the append made a separate property at the end. "usr.Size" comes back as "Size", because
  // usr is the default folder and is left out of returned names.
  EXPECT_EQ(All(), (std::vector<std::string>{"Colour=blue", "Size=42", "JMSCorrelationID=corr",
                                             "Colour=green"}));

  // These inquiries depend on their order, as each starts from the cursor the last one left.
  // "Colour" is found at index 0, then at index 3, then no more. "Size" at index 1 lies before
  // that cursor, and is found only because a changed name restarts the search.
  Inquired r = Inquire("Colour");
  EXPECT_EQ(r.codes, kOk);
  EXPECT_EQ(r.type, MQTYPE_STRING);
  EXPECT_EQ(r.value, "blue");
  EXPECT_EQ(r.returned_name, "Colour");
  EXPECT_EQ(Inquire("Colour", MQIMPO_INQ_NEXT).value, "green") << "the next of the same name";
  EXPECT_EQ(Inquire("Colour", MQIMPO_INQ_NEXT).codes, Failed(MQRC_PROPERTY_NOT_AVAILABLE));
  EXPECT_EQ(Inquire("Size", MQIMPO_INQ_NEXT).codes, kOk) << "a new name starts again";
  // The name "x" matches nothing here; under the cursor it is ignored and the property of the last
  // inquiry is returned.
  EXPECT_EQ(Inquire("x", MQIMPO_INQ_PROP_UNDER_CURSOR).returned_name, "Size");
  EXPECT_EQ(Inquire("Nothing").codes, Failed(MQRC_PROPERTY_NOT_AVAILABLE));
  // The property was set as "JMSCorrelationID" with no folder, yet it counts as part of the jms
  // folder for the wildcard.
  EXPECT_EQ(Inquire("jms.%").returned_name, "JMSCorrelationID");

  // A short buffer gives a warning, the first 2 bytes and the full length of 4, so a caller can
  // allocate and ask again.
  r = Inquire("Colour", MQIMPO_INQ_FIRST, 2);
  EXPECT_EQ(r.codes, Warning(MQRC_PROPERTY_VALUE_TOO_BIG));
  EXPECT_EQ(r.data_length, 4);
  EXPECT_EQ(r.value, "bl");
  // A length query succeeds with no buffer at all, where an ordinary inquiry would warn.
  r = Inquire("Colour", MQIMPO_QUERY_LENGTH, 0);
  EXPECT_EQ(r.codes, kOk);
  EXPECT_EQ(r.data_length, 4);

  r = Inquire("Size", MQIMPO_CONVERT_TYPE, 256, MQTYPE_STRING);
  EXPECT_EQ(r.codes, kOk);
  EXPECT_EQ(r.type, MQTYPE_STRING);
  EXPECT_EQ(r.value, "42");
  // "blue" cannot be read as a number, so the conversion fails instead of returning 0.
  EXPECT_EQ(Inquire("Colour", MQIMPO_CONVERT_TYPE, 256, MQTYPE_INT32).codes,
            Failed(MQRC_PROP_NUMBER_FORMAT_ERROR));

  // The calls below are made directly because Inquire always passes a 64-byte name buffer and the
  // default CCSID and encoding.
  MQIMPO impo = {MQIMPO_DEFAULT};
  impo.Options = MQIMPO_CONVERT_VALUE;
  impo.RequestedCCSID = 500;
  impo.RequestedEncoding = MQENC_INTEGER_NORMAL;
  // Two bytes cannot hold the 4 characters of "Size". Unlike a value that is too big, a name that
  // is too big fails the call.
  char small[2];
  impo.ReturnedName.VSPtr = small;
  impo.ReturnedName.VSBufSize = sizeof small;
  MQPD pd = {MQPD_DEFAULT};
  MQCHARV n = Name("Size");
  MQLONG type = MQTYPE_AS_SET, length = 0, value = 0;
  Codes c;
  MQINQMP(hconn_, hmsg_, &impo, &n, &pd, &type, 4, &value, &length, &c.cc, &c.rc);
  EXPECT_EQ(c, Failed(MQRC_PROPERTY_NAME_TOO_BIG));
  // With no name buffer the caller is not asking for the name, so the call succeeds, yet VSLength
  // still reports the 4 characters it would need.
  impo.ReturnedName.VSPtr = nullptr;
  MQINQMP(hconn_, hmsg_, &impo, &n, &pd, &type, 4, &value, &length, &c.cc, &c.rc);
  EXPECT_EQ(c, kOk);
  // The comparison assumes a little-endian machine: 42 is 0x0000002a, and read back after
  // conversion to big-endian it is 0x2a000000.
  EXPECT_EQ(value, static_cast<MQLONG>(__builtin_bswap32(42))) << "converted to big-endian";
  EXPECT_EQ(impo.ReturnedEncoding, MQENC_INTEGER_NORMAL);
  EXPECT_EQ(impo.ReturnedName.VSLength, 4);
  n = Name("Colour");
  char text[8] = {};
  // `type` still holds the INT32 of the call before. It is not taken as a request because Options
  // has no MQIMPO_CONVERT_TYPE.
  MQINQMP(hconn_, hmsg_, &impo, &n, &pd, &type, sizeof text, text, &length, &c.cc, &c.rc);
  EXPECT_EQ(c, kOk);
  EXPECT_EQ(impo.ReturnedCCSID, 500);
  // The value is built from the returned length because MQINQMP returns no terminating NUL. CCSID
  // 500 has one byte per character, so the length stays 4.
  EXPECT_EQ(std::string(text, static_cast<size_t>(length)), "\x82\x93\xa4\x85") << "EBCDIC blue";
}

TEST_F(PropertiesTest, CursorOptionsAndDelete) {
  ASSERT_EQ(SetInt("a", 1), kOk);
  ASSERT_EQ(SetInt("b", 2), kOk);
  ASSERT_EQ(SetInt("c", 3), kOk);
  // This puts the cursor on "b" at index 1, the reference point for the two sets that follow.
  ASSERT_EQ(Inquire("b").codes, kOk);
  MQLONG v = 9;
  // Inserting before the cursor moves "b" to index 2, and the cursor has to move with it. If it
  // stayed at index 1 it would point at "x", and "y" would land between "x" and "b".
  EXPECT_EQ(Set("x", MQTYPE_INT32, &v, 4, MQSMPO_SET_PROP_BEFORE_CURSOR), kOk);
  EXPECT_EQ(Set("y", MQTYPE_INT32, &v, 4, MQSMPO_SET_PROP_AFTER_CURSOR), kOk);
  EXPECT_EQ(All(), (std::vector<std::string>{"a=1", "x=9", "b=2", "y=9", "c=3"}));
  // All() walked the cursor to the end of the list, so it is placed on "b" again.
  ASSERT_EQ(Inquire("b").codes, kOk);
  EXPECT_EQ(Set("b", MQTYPE_INT32, &v, 4, MQSMPO_SET_PROP_UNDER_CURSOR), kOk);

  MQDMPO dmpo = {MQDMPO_DEFAULT};
  MQCHARV n = Name("x");
  Codes c;
  // The default options delete the first property of the given name. Deleting a name that is not
  // there is only a warning, unlike deleting under a cursor whose property is gone, which fails
  // below.
  MQDLTMP(hconn_, hmsg_, &dmpo, &n, &c.cc, &c.rc);
  EXPECT_EQ(c, kOk);
  MQDLTMP(hconn_, hmsg_, &dmpo, &n, &c.cc, &c.rc);
  EXPECT_EQ(c, Warning(MQRC_PROPERTY_NOT_AVAILABLE));
  // Walk with INQ_NEXT and delete each under the cursor: the walk goes on after it.
  std::vector<std::string> seen;
  // Deleting "a" at index 0 moves "b" into index 0. The next INQ_NEXT must therefore return what
  // now stands at the cursor instead of stepping past it, or "b" and "c" would be skipped.
  for (MQLONG o = MQIMPO_INQ_FIRST;; o = MQIMPO_INQ_NEXT) {
    Inquired r = Inquire("%", o);
    if (r.codes.cc == MQCC_FAILED) break;
    seen.push_back(r.returned_name);
    dmpo.Options = MQDMPO_DEL_PROP_UNDER_CURSOR;
    MQDLTMP(hconn_, hmsg_, &dmpo, nullptr, &c.cc, &c.rc);
    EXPECT_EQ(c, kOk);
    // The cursor stays on the deleted property, so a second delete must fail rather than take the
    // neighbour that moved into its place.
    MQDLTMP(hconn_, hmsg_, &dmpo, nullptr, &c.cc, &c.rc);
    EXPECT_EQ(c, Failed(MQRC_PROPERTY_NOT_AVAILABLE)) << "already deleted";
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "y", "c"}));
  EXPECT_TRUE(All().empty());
}

TEST_F(PropertiesTest, PutAndGetCarryProperties) {
  ASSERT_EQ(SetString("Colour", "red"), kOk);
  ASSERT_EQ(SetInt("Size", 7), kOk);
  MQHOBJ out = Open("KORVANE.IN", MQOO_OUTPUT);
  MQHOBJ in = Open("KORVANE.IN", MQOO_INPUT_SHARED | MQOO_BROWSE);
  MQMD md = {MQMD_DEFAULT};
  memcpy(md.Format, MQFMT_STRING, 8);
  MQPMO pmo = {MQPMO_DEFAULT};
  // NewMsgHandle exists only from version 3 of the structure; with a lower version the field is
  // not looked at.
  pmo.Version = MQPMO_VERSION_3;
  pmo.NewMsgHandle = hmsg_;
  std::string data = "hello";
  Codes c;
  // The three messages are identical, so it does not matter which one a get receives. The browse
  // below removes none, and each successful get after it removes one.
  for (int i = 0; i < 3; i++) {
    // MQPUT fills in descriptor fields such as MsgId, so each put starts from a fresh copy of
    // `md`.
    MQMD put_md = md;
    MQPUT(hconn_, out, &put_md, &pmo, 5, data.data(), &c.cc, &c.rc);
    ASSERT_EQ(c, kOk);
    EXPECT_EQ(memcmp(put_md.Format, MQFMT_STRING, 8), 0) << "the caller's descriptor is kept";
  }

  // Into a handle: the data is the application's, the properties are in the handle.
  MQHMSG got = Create(hconn_);
  MQGMO gmo = {MQGMO_DEFAULT};
  gmo.Version = MQGMO_VERSION_4;
  gmo.MsgHandle = got;
  MQMD got_md = {MQMD_DEFAULT};
  std::string text;
  ASSERT_EQ(Get(in, &text, &got_md, MQGMO_BROWSE_FIRST, 0, 100, &gmo), kOk);
  EXPECT_EQ(text, "hello");
  EXPECT_EQ(memcmp(got_md.Format, MQFMT_STRING, 8), 0);
  EXPECT_EQ(All(got), (std::vector<std::string>{"Colour=red", "Size=7"}));
  gmo.Options = MQGMO_PROPERTIES_IN_HANDLE;
  // A get returns the MsgId and CorrelId of its message in the descriptor, and the next get would
  // then look for a message with just those ids. The reset lets it take the next one on the queue.
  got_md = MQMD{MQMD_DEFAULT};
  ASSERT_EQ(Get(in, &text, &got_md, 0, 0, 100, &gmo), kOk);
  EXPECT_EQ(text, "hello");
  // The data length counts only the application's 5 bytes, not the header that was taken out.
  EXPECT_EQ(last_data_length_, 5);

  // Without a handle they arrive as an MQRFH2 with a usr folder.
  got_md = MQMD{MQMD_DEFAULT};
  ASSERT_EQ(Get(in, &text, &got_md), kOk);
  EXPECT_EQ(memcmp(got_md.Format, MQFMT_RF_HEADER_2, 8), 0);
  ASSERT_GT(text.size(), sizeof(MQRFH2));
  MQRFH2 h;
  memcpy(&h, text.data(), sizeof h);
  // The descriptor now describes the header, and the header's own Format carries the format the
  // application put, which describes the data after it.
  EXPECT_EQ(memcmp(h.Format, MQFMT_STRING, 8), 0);
  EXPECT_NE(text.find("<usr><Colour>red</Colour><Size dt='i4'>7</Size></usr>"),
            std::string::npos);
  // StrucLength covers the fixed part and the folders, so the application data starts right there.
  EXPECT_EQ(text.substr(static_cast<size_t>(h.StrucLength)), "hello");

  // MQGMO_NO_PROPERTIES removes them; a handle given then holds none.
  MQMD md2 = md;
  MQPUT(hconn_, out, &md2, &pmo, 5, data.data(), &c.cc, &c.rc);
  ASSERT_EQ(c, kOk);
  gmo.Options = MQGMO_NO_PROPERTIES;
  got_md = MQMD{MQMD_DEFAULT};
  ASSERT_EQ(Get(in, &text, &got_md, 0, 0, 100, &gmo), kOk);
  EXPECT_EQ(text, "hello");
  // `got` still held Colour and Size from the earlier get, so an empty list shows that this get
  // cleared it.
  EXPECT_TRUE(All(got).empty());

  // Handle numbers count up from 1, so this one has not been given out.
  gmo.MsgHandle = 999999;
  EXPECT_EQ(Get(in, &text, nullptr, 0, 0, 100, &gmo), Failed(MQRC_HMSG_ERROR));
  pmo.NewMsgHandle = 999999;
  MQPUT(hconn_, out, &md2, &pmo, 5, data.data(), &c.cc, &c.rc);
  EXPECT_EQ(c, Failed(MQRC_HMSG_ERROR));
  // A valid handle goes back in first, so that the unknown action is the only fault.
  pmo.NewMsgHandle = hmsg_;
  pmo.Action = 9;
  MQPUT(hconn_, out, &md2, &pmo, 5, data.data(), &c.cc, &c.rc);
  EXPECT_EQ(c, Failed(MQRC_ACTION_ERROR));
}

TEST_F(PropertiesTest, ForwardingCopiesWhatTheActionAllows) {
  MQHOBJ out = Open("KORVANE.IN", MQOO_OUTPUT);
  MQHOBJ in = Open("KORVANE.IN", MQOO_INPUT_SHARED);
  ASSERT_EQ(SetString("Keep", "k"), kOk);
  MQSMPO smpo = {MQSMPO_DEFAULT};
  MQPD pd = {MQPD_DEFAULT};
  // The property may be copied into replies only, so the forward below must leave it behind.
  pd.CopyOptions = MQCOPY_REPLY;
  MQCHARV n = Name("ReplyOnly");
  Codes c;
  MQSETMP(hconn_, hmsg_, &smpo, &n, &pd, MQTYPE_STRING, 1, const_cast<char*>("r"), &c.cc, &c.rc);
  ASSERT_EQ(c, kOk);
  MQHMSG extra = Create(hconn_);
  ASSERT_EQ(Set("Keep", MQTYPE_STRING, "new", 3, 0, extra), kOk);
  MQPMO pmo = {MQPMO_DEFAULT};
  pmo.Version = MQPMO_VERSION_3;
  // For a forward, the original handle supplies the properties to carry over and the new handle
  // those that replace or add to them. Here "Keep" is in both and the new value wins, giving one
  // property and not two.
  pmo.OriginalMsgHandle = hmsg_;
  pmo.NewMsgHandle = extra;
  pmo.Action = MQACTP_FORWARD;
  MQMD md = {MQMD_DEFAULT};
  MQPUT(hconn_, out, &md, &pmo, 1, const_cast<char*>("x"), &c.cc, &c.rc);
  ASSERT_EQ(c, kOk);
  MQHMSG got = Create(hconn_);
  MQGMO gmo = {MQGMO_DEFAULT};
  gmo.Version = MQGMO_VERSION_4;
  gmo.MsgHandle = got;
  ASSERT_EQ(Get(in, nullptr, nullptr, 0, 0, 100, &gmo), kOk);
  EXPECT_EQ(All(got), (std::vector<std::string>{"Keep=new"}));
}

TEST_F(PropertiesTest, BufferConversionsBothWays) {
  ASSERT_EQ(SetString("Colour", "red"), kOk);
  ASSERT_EQ(SetInt("Size", 7), kOk);
  MQMHBO mhbo = {MQMHBO_DEFAULT};
  // The constant initializes a name that matches every property.
  MQCHARV all = {MQPROP_INQUIRE_ALL};
  MQMD md = {MQMD_DEFAULT};
  memcpy(md.Format, MQFMT_STRING, 8);
  char buffer[512];
  MQLONG length = 0;
  Codes c;
  // Ten bytes cannot hold even the fixed part of an MQRFH2. The call fails but returns the length
  // it needs, and the second call must produce exactly that length.
  MQMHBUF(hconn_, hmsg_, &mhbo, &all, &md, 10, buffer, &length, &c.cc, &c.rc);
  EXPECT_EQ(c, Failed(MQRC_PROPERTY_VALUE_TOO_BIG));
  MQLONG needed = length;
  EXPECT_GT(needed, 36);
  // Deletion is asked for only now. It is added to the default options, so the properties still go
  // into an MQRFH2.
  mhbo.Options |= MQMHBO_DELETE_PROPERTIES;
  MQMHBUF(hconn_, hmsg_, &mhbo, &all, &md, sizeof buffer, buffer, &length, &c.cc, &c.rc);
  ASSERT_EQ(c, kOk);
  EXPECT_EQ(length, needed);
  EXPECT_EQ(memcmp(md.Format, MQFMT_RF_HEADER_2, 8), 0);
  EXPECT_TRUE(All().empty()) << "MQMHBO_DELETE_PROPERTIES";

  // Header and body together make up a complete message, and MQBUFMH is given the length of both.
  // It moves the properties into the handle and the body to the front of the buffer, leaving 4
  // bytes.
  memcpy(buffer + length, "body", 4);
  MQBMHO bmho = {MQBMHO_DEFAULT};
  MQLONG out_length = 0;
  MQBUFMH(hconn_, hmsg_, &bmho, &md, length + 4, buffer, &out_length, &c.cc, &c.rc);
  ASSERT_EQ(c, kOk);
  EXPECT_EQ(out_length, 4);
  EXPECT_EQ(std::string(buffer, 4), "body");
  EXPECT_EQ(memcmp(md.Format, MQFMT_STRING, 8), 0);
  // The handle was emptied by MQMHBUF above, so what is listed here was read back out of the
  // buffer.
  EXPECT_EQ(All(), (std::vector<std::string>{"Colour=red", "Size=7"}));
}

TEST_F(PropertiesTest, HandlesBelongToTheirConnection) {
  MQHCONN other = MQHC_UNUSABLE_HCONN;
  // The second connection is made on a thread of its own, because a thread that is already
  // connected to a queue manager gets its existing connection back. The join keeps the two threads
  // from using `hmsg_` at the same time.
  std::thread([&] {
    MQCHAR48 name = {};
    memcpy(name, "QMT", 3);
    Codes c;
    MQCONN(name, &other, &c.cc, &c.rc);
    ASSERT_EQ(c, kOk);
    MQSMPO smpo = {MQSMPO_DEFAULT};
    MQPD pd = {MQPD_DEFAULT};
    MQCHARV n = Name("a");
    MQLONG v = 1;
    MQSETMP(other, hmsg_, &smpo, &n, &pd, MQTYPE_INT32, 4, &v, &c.cc, &c.rc);
    EXPECT_EQ(c, Failed(MQRC_HCONN_ERROR)) << "another connection's handle";
    MQCMHO cmho = {MQCMHO_DEFAULT};
    MQHMSG mine = MQHM_NONE;
    MQCRTMH(other, &cmho, &mine, &c.cc, &c.rc);
    ASSERT_EQ(c, kOk);
    MQDISC(&other, &c.cc, &c.rc);
    // `other` is no longer a valid connection handle, so the call uses the unassociated one, which
    // passes the connection check. The reason then tells the cases apart: a handle that still
    // existed would give MQRC_HCONN_ERROR, a deleted one gives MQRC_HMSG_ERROR.
    MQSETMP(MQHC_UNASSOCIATED_HCONN, mine, &smpo, &n, &pd, MQTYPE_INT32, 4, &v, &c.cc, &c.rc);
    EXPECT_EQ(c, Failed(MQRC_HMSG_ERROR)) << "MQDISC deleted it";
  }).join();
}

// Without a message handle (the default PROPCTL, COMPATIBILITY) an application's own MQRFH2
// stays as it was put when it holds one usr, jms, mcd or mqext property; otherwise its property
// folders are removed, and a header left without folders with them, the descriptor taking over
// what it described.
TEST_F(PropertiesTest, CompatibilityKeepsOnlyApplicationFolders) {
  MQHOBJ out = Open("KORVANE.IN", MQOO_OUTPUT);
  MQHOBJ in = Open("KORVANE.IN", MQOO_INPUT_SHARED);
  const std::string usr = "<usr><a>1</a></usr>", mqps = "<mqps><Top>t</Top></mqps>",
                    psc = "<psc><Command>x</Command></psc>";
  // One usr folder is enough to keep the whole header, mqps included. psc is not a property
  // folder, so alone it is left as it is, and next to mqps it is the one that stays.
  struct Case {
    std::vector<std::string> folders;
    bool kept;                          // the message arrives as it was put
    std::vector<std::string> left = {};  // else the folders of the header left (none: no header)
  } cases[] = {
      {{usr}, true},
      {{"<jms><Dst>queue:///Q</Dst></jms>"}, true},
      {{"<mcd><Msd>jms_text</Msd></mcd>"}, true},
      {{"<mqext><Exp dt='i8'>5</Exp></mqext>"}, true},
      {{mqps}, false},
      {{"<other content='properties'><x>1</x></other>"}, false},
      {{mqps, usr}, true},
      {{psc}, true},
      {{psc, mqps}, false, {psc}},
  };
  for (const Case& c : cases) {
    std::string data = AppHeader(c.folders);
    std::string what;
    for (const std::string& f : c.folders) what += f;
    MQMD md = {MQMD_DEFAULT};
    memcpy(md.Format, MQFMT_RF_HEADER_2, 8);
    ASSERT_EQ(Put(out, data, &md), kOk);
    MQMD got = {MQMD_DEFAULT};
    std::string text;
    ASSERT_EQ(Get(in, &text, &got), kOk);
    // When the header goes only the body is left; when it shrinks, the result must equal a header
    // built from the start with just the remaining folders.
    std::string expected = c.kept ? data : c.left.empty() ? "body" : AppHeader(c.left);
    EXPECT_EQ(text, expected) << what;
    bool header = c.kept || !c.left.empty();
    // MQFMT_STRING is the format AppHeader wrote into the MQRFH2, and the descriptor takes it over
    // when the header is removed.
    EXPECT_EQ(memcmp(got.Format, header ? MQFMT_RF_HEADER_2 : MQFMT_STRING, 8), 0) << what;
    EXPECT_EQ(got.Encoding, MQENC_NATIVE) << what;
  }
}

// The queue's PROPCTL decides for MQGMO_PROPERTIES_AS_Q_DEF: per value, a message put with a
// usr property through a handle and a message whose MQRFH2 holds only a non-application folder,
// got without a handle and with one; MQINQ answers the value. An alias's own PROPCTL applies.
TEST_F(PropertiesTest, QueuePropctlDecidesWherePropertiesGo) {
  ASSERT_EQ(SetString("Colour", "red"), kOk);
  const std::string other = AppHeader("<mqps><Top>t</Top></mqps>");
  enum Arrives { kRfh2, kData };  // the data with the MQRFH2 as stored, or without it
  struct Case {
    const char* name;
    MQLONG propctl;
    bool alias;              // got through an alias of that PROPCTL over a COMPAT queue
    Arrives usr_no_handle;   // the usr property, no handle
    Arrives other_no_handle; // the mqps folder, no handle
    Arrives usr_handle;      // the usr property, with a handle (kData: the handle has it)
  } cases[] = {
      {"COMPAT", MQPROP_COMPATIBILITY, false, kRfh2, kData, kData},
      {"NONE", MQPROP_NONE, false, kData, kData, kData},
      {"ALL", MQPROP_ALL, false, kRfh2, kRfh2, kData},
      {"FORCE", MQPROP_FORCE_MQRFH2, false, kRfh2, kRfh2, kRfh2},
      {"V6COMPAT", MQPROP_V6COMPAT, false, kRfh2, kRfh2, kData},
      {"alias NONE", MQPROP_NONE, true, kData, kData, kData},
      {"alias FORCE", MQPROP_FORCE_MQRFH2, true, kRfh2, kRfh2, kRfh2},
  };
  std::string stored;  // the usr message as it is on the queue (the MQRFH2 MQPUT built)
  for (const Case& c : cases) {
    QueueDef local = QueueDef::Defaults("P.Q", QueueType::kLocal);
    // For the alias rows the base queue is COMPAT, so a NONE or FORCE result can only come from
    // the alias.
    local.propctl = c.alias ? MQPROP_COMPATIBILITY : c.propctl;
    Define(local);
    QueueDef alias = QueueDef::Defaults("P.ALIAS", QueueType::kAlias);
    alias.target = "P.Q";
    alias.propctl = c.propctl;
    Define(alias);
    const char* name = c.alias ? "P.ALIAS" : "P.Q";
    MQHOBJ q = Open(name, MQOO_OUTPUT | MQOO_INPUT_SHARED | MQOO_INQUIRE);

    MQLONG selector = MQIA_PROPERTY_CONTROL, value = -1;
    Codes inq;
    MQINQ(hconn_, q, 1, &selector, 1, &value, 0, nullptr, &inq.cc, &inq.rc);
    EXPECT_EQ(inq, kOk) << c.name;
    EXPECT_EQ(value, c.propctl) << c.name;

    // Every put in a row is followed by a get that removes the message, so each get sees exactly
    // the message put just before it and the queue is empty when the row ends.
    auto put_usr = [&] {
      MQMD md = {MQMD_DEFAULT};
      memcpy(md.Format, MQFMT_STRING, 8);
      MQPMO pmo = {MQPMO_DEFAULT};
      pmo.Version = MQPMO_VERSION_3;
      pmo.NewMsgHandle = hmsg_;
      Codes p;
      MQPUT(hconn_, q, &md, &pmo, 5, const_cast<char*>("hello"), &p.cc, &p.rc);
      ASSERT_EQ(p, kOk) << c.name;
    };
    // Without a handle.
    put_usr();
    MQMD md = {MQMD_DEFAULT};
    std::string text;
    ASSERT_EQ(Get(q, &text, &md), kOk) << c.name;
    if (c.propctl == MQPROP_COMPATIBILITY) stored = text;
    if (c.usr_no_handle == kRfh2) {
      EXPECT_EQ(text, stored) << c.name;
      EXPECT_EQ(memcmp(md.Format, MQFMT_RF_HEADER_2, 8), 0) << c.name;
    } else {
      EXPECT_EQ(text, "hello") << c.name;
      EXPECT_EQ(memcmp(md.Format, MQFMT_STRING, 8), 0) << c.name;
    }
    md = MQMD{MQMD_DEFAULT};
    memcpy(md.Format, MQFMT_RF_HEADER_2, 8);
    ASSERT_EQ(Put(q, other, &md), kOk) << c.name;
    // The descriptor came back from the put with the message's own ids and format, so it is reset
    // before it is used for the get.
    md = MQMD{MQMD_DEFAULT};
    ASSERT_EQ(Get(q, &text, &md), kOk) << c.name;
    EXPECT_EQ(text, c.other_no_handle == kRfh2 ? other : "body") << c.name;

    // With a handle (MQGMO version 4).
    put_usr();
    MQHMSG got = Create(hconn_);
    MQGMO gmo = {MQGMO_DEFAULT};
    gmo.Version = MQGMO_VERSION_4;
    gmo.MsgHandle = got;
    md = MQMD{MQMD_DEFAULT};
    ASSERT_EQ(Get(q, &text, &md, 0, 0, 65536, &gmo), kOk) << c.name;
    if (c.usr_handle == kRfh2) {
      EXPECT_EQ(text, stored) << c.name;
      // Under FORCE the properties stay in the data even though a handle was given, so the handle
      // must hold nothing.
      EXPECT_TRUE(All(got).empty()) << c.name;
    } else {
      EXPECT_EQ(text, "hello") << c.name;
      EXPECT_EQ(All(got), std::vector<std::string>{"Colour=red"}) << c.name;
    }
    // The get's own property options still win over the queue's PROPCTL.
    put_usr();
    // This matters most in the FORCE rows: the same handle got nothing a moment ago, and the
    // explicit option now takes the header out of the data.
    gmo.Options = MQGMO_PROPERTIES_IN_HANDLE;
    ASSERT_EQ(Get(q, &text, nullptr, 0, 0, 65536, &gmo), kOk) << c.name;
    EXPECT_EQ(text, "hello") << c.name;
    put_usr();
    // Without the option, the COMPAT, ALL, FORCE and V6COMPAT rows would return the header here.
    ASSERT_EQ(Get(q, &text, nullptr, MQGMO_NO_PROPERTIES), kOk) << c.name;
    EXPECT_EQ(text, "hello") << c.name;

    Codes closed;
    // The queue is closed before the next row defines it again with another PROPCTL, and `got` is
    // deleted because each row makes its own, which starts empty.
    MQCLOSE(hconn_, &q, MQCO_NONE, &closed.cc, &closed.rc);
    MQDMHO dmho = {MQDMHO_DEFAULT};
    MQDLTMH(hconn_, &got, &dmho, &closed.cc, &closed.rc);
  }
}

}  // namespace
}  // namespace kqm
