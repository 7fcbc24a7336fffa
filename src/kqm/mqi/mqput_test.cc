// MQPUT and MQPUT1: argument checks, generated identifiers and context, limits, defaults.
#include <cmqc.h>

#include <cstring>

#include "kqm/testing/mqi_fixture.h"

namespace kqm {
namespace {

// Checks message puts by the codes they return, the fields written back to the caller's descriptor
// and the messages that end up stored. SetUp adds a tiny queue and a put-inhibited queue to the
// base fixture, then opens KORVANE.IN for output; the tests share that handle through out_. RawPut
// hands pointers and lengths to MQPUT unaltered, for calls with broken arguments. The last two
// tests also open the store directly, to change definitions or read queue status beside the
// connection under test.
class MqputTest : public MqiTest {
 protected:
  void SetUp() override {
    MqiTest::SetUp();
    QueueDef small = QueueDef::Defaults("SMALL.Q", QueueType::kLocal);
    // Limits low enough to reach at once: the third message finds the queue full, and 11 bytes are
    // one too many.
    small.maxdepth = 2;
    small.maxmsgl = 10;
    // A message put with the "as queue default" priority and persistence must be read back with
    // these two values.
    small.defprty = 4;
    small.defpsist = MQPER_PERSISTENT;
    Define(small);
    QueueDef inhibited = QueueDef::Defaults("INHIBITED.Q", QueueType::kLocal);
    inhibited.put_enabled = false;
    Define(inhibited);
    out_ = Open("KORVANE.IN", MQOO_OUTPUT);
  }

  // The untyped pointers let a test pass null, or a descriptor shorter than MQMD as
  // VersionOneDescriptorIsNotOverrun does.
  Codes RawPut(MQHOBJ h, void* md, void* pmo, MQLONG length, void* buffer) {
    Codes c;
    MQPUT(hconn_, h, md, pmo, length, buffer, &c.cc, &c.rc);
    return c;
  }

  MQHOBJ out_ = MQHO_UNUSABLE_HOBJ;
};

// Each case starts from a valid four-byte put and makes one edit, so the expected code can only
// come from that edit. A new case that stores a message also changes the depth expected after the
// loop.
TEST_F(MqputTest, RefusedArguments) {
  char data[] = "data";
  struct Case {
    const char* what;
    Codes codes;
    // The lambdas capture nothing, so they convert to this plain function pointer. The last
    // argument asks for a null buffer while the length stays as it is.
    void (*edit)(MQMD*, MQPMO*, MQLONG*, MQHOBJ*, bool*);
  } cases[] = {
      {"bad hobj", Failed(MQRC_HOBJ_ERROR), [](MQMD*, MQPMO*, MQLONG*, MQHOBJ* h, bool*) { *h = 999; }},
      {"md StrucId", Failed(MQRC_MD_ERROR),
       [](MQMD* md, MQPMO*, MQLONG*, MQHOBJ*, bool*) { md->StrucId[0] = 'X'; }},
      {"md Version 3", Failed(MQRC_MD_ERROR),
       [](MQMD* md, MQPMO*, MQLONG*, MQHOBJ*, bool*) { md->Version = 3; }},
      {"pmo StrucId", Failed(MQRC_PMO_ERROR),
       [](MQMD*, MQPMO* pmo, MQLONG*, MQHOBJ*, bool*) { pmo->StrucId[0] = 'X'; }},
      {"pmo Version 0", Failed(MQRC_PMO_ERROR),
       [](MQMD*, MQPMO* pmo, MQLONG*, MQHOBJ*, bool*) { pmo->Version = 0; }},
      {"negative length", Failed(MQRC_BUFFER_LENGTH_ERROR),
       [](MQMD*, MQPMO*, MQLONG* len, MQHOBJ*, bool*) { *len = -1; }},
      {"null buffer", Failed(MQRC_BUFFER_ERROR), [](MQMD*, MQPMO*, MQLONG*, MQHOBJ*, bool* null) { *null = true; }},
      {"unknown option", Failed(MQRC_OPTIONS_ERROR),
       [](MQMD*, MQPMO* pmo, MQLONG*, MQHOBJ*, bool*) { pmo->Options = 0x40000000; }},
      {"sync and async response", Failed(MQRC_OPTIONS_ERROR),
       [](MQMD*, MQPMO* pmo, MQLONG*, MQHOBJ*, bool*) {
         // Each of these options is valid alone; the pair is refused because the two contradict
         // each other.
         pmo->Options = MQPMO_SYNC_RESPONSE | MQPMO_ASYNC_RESPONSE;
       }},
      {"syncpoint and no syncpoint", Failed(MQRC_OPTIONS_ERROR),
       [](MQMD*, MQPMO* pmo, MQLONG*, MQHOBJ*, bool*) {
         pmo->Options = MQPMO_SYNCPOINT | MQPMO_NO_SYNCPOINT;
       }},
      {"two context options", Failed(MQRC_OPTIONS_ERROR),
       [](MQMD*, MQPMO* pmo, MQLONG*, MQHOBJ*, bool*) {
         pmo->Options = MQPMO_NO_CONTEXT | MQPMO_DEFAULT_CONTEXT;
       }},
      {"set context not opened for it", Failed(MQRC_OPTIONS_ERROR),
       [](MQMD*, MQPMO* pmo, MQLONG*, MQHOBJ*, bool*) { pmo->Options = MQPMO_SET_ALL_CONTEXT; }},
      {"pass context without a context handle", Failed(MQRC_OPTIONS_ERROR),
       [](MQMD*, MQPMO* pmo, MQLONG*, MQHOBJ*, bool*) { pmo->Options = MQPMO_PASS_ALL_CONTEXT; }},
      {"persistence", Failed(MQRC_PERSISTENCE_ERROR),
       [](MQMD* md, MQPMO*, MQLONG*, MQHOBJ*, bool*) { md->Persistence = 3; }},
      {"priority", Failed(MQRC_PRIORITY_ERROR),
       [](MQMD* md, MQPMO*, MQLONG*, MQHOBJ*, bool*) { md->Priority = -2; }},
      {"message type", Failed(MQRC_MSG_TYPE_ERROR),
       [](MQMD* md, MQPMO*, MQLONG*, MQHOBJ*, bool*) { md->MsgType = 0; }},
      {"expiry", Failed(MQRC_EXPIRY_ERROR),
       [](MQMD* md, MQPMO*, MQLONG*, MQHOBJ*, bool*) { md->Expiry = 0; }},
      {"request without reply queue", Failed(MQRC_MISSING_REPLY_TO_Q),
       [](MQMD* md, MQPMO*, MQLONG*, MQHOBJ*, bool*) { md->MsgType = MQMT_REQUEST; }},
      {"priority above 9 is a warning", Warning(MQRC_PRIORITY_EXCEEDS_MAXIMUM),
       [](MQMD* md, MQPMO*, MQLONG*, MQHOBJ*, bool*) { md->Priority = 12; }},
  };
  for (const Case& c : cases) {
    // Built afresh for each case, because a put writes outputs into both structures and an earlier
    // edit would otherwise carry over.
    MQMD md = {MQMD_DEFAULT};
    MQPMO pmo = {MQPMO_DEFAULT};
    MQLONG length = 4;
    MQHOBJ h = out_;
    bool null_buffer = false;
    c.edit(&md, &pmo, &length, &h, &null_buffer);
    // With a null buffer the length is still 4, which is what makes it an error; the empty put
    // after the loop passes null with length 0 and succeeds.
    EXPECT_EQ(RawPut(h, &md, &pmo, length, null_buffer ? nullptr : data), c.codes) << c.what;
  }
  // Both structures are null here, so this also fixes the order of the checks: the descriptor is
  // reported before the put options.
  EXPECT_EQ(RawPut(out_, nullptr, nullptr, 4, data), Failed(MQRC_MD_ERROR));
  MQMD md = {MQMD_DEFAULT};
  EXPECT_EQ(RawPut(out_, &md, nullptr, 4, data), Failed(MQRC_PMO_ERROR));
  MQPMO pmo = {MQPMO_DEFAULT};
  EXPECT_EQ(RawPut(out_, &md, &pmo, 0, nullptr), kOk) << "an empty message needs no buffer";
  EXPECT_EQ(Depth("KORVANE.IN"), 2) << "only the warning put and the empty one were stored";
  // This handle is valid but open for input only, so the reason must differ from the one for an
  // unknown handle.
  MQHOBJ in = Open("KORVANE.IN", MQOO_INPUT_SHARED);
  EXPECT_EQ(Put(in, "x"), Failed(MQRC_NOT_OPEN_FOR_OUTPUT));
}

TEST_F(MqputTest, VersionOneDescriptorIsNotOverrun) {
  // A caller's version-1 descriptor is exactly 324 bytes: the put must neither read nor write
  // past it (the sanitizer build checks this).
  auto md = std::make_unique<char[]>(MQMD_LENGTH_1);
  MQMD full = {MQMD_DEFAULT};
  // The later version's fields come after the version-1 ones, so the first MQMD_LENGTH_1 bytes of
  // a default MQMD form a complete version-1 descriptor.
  memcpy(md.get(), &full, MQMD_LENGTH_1);
  MQPMO pmo = {MQPMO_DEFAULT};
  char data[] = "v1";
  EXPECT_EQ(RawPut(out_, md.get(), &pmo, 2, data), kOk);
  MQMD1 back;
  memcpy(&back, md.get(), sizeof back);
  // A generated MsgId begins with these three bytes, so finding them shows that the output reached
  // the short descriptor.
  EXPECT_EQ(memcmp(back.MsgId, "KQM", 3), 0);
}

TEST_F(MqputTest, IdentifiersAndDefaultContext) {
  // The default MsgId is all zeros, which asks the queue manager to generate one.
  MQMD a = {MQMD_DEFAULT}, b = {MQMD_DEFAULT};
  ASSERT_EQ(Put(out_, "a", &a), kOk);
  ASSERT_EQ(Put(out_, "b", &b), kOk);
  EXPECT_FALSE(AllZero(a.MsgId, 24));
  EXPECT_NE(memcmp(a.MsgId, b.MsgId, 24), 0);
  // Unlike MsgId, a zero CorrelId is left alone unless MQPMO_NEW_CORREL_ID is given.
  EXPECT_TRUE(AllZero(a.CorrelId, 24));
  EXPECT_EQ(a.PutApplType, MQAT_UNIX);
  EXPECT_EQ(NameOfForTest(a.PutApplName).empty(), false);
  EXPECT_FALSE(NameOfForTest(a.UserIdentifier).empty());
  // PutDate and PutTime are fixed eight-character fields with no terminating null, so the length
  // must be given.
  std::string date(a.PutDate, 8), time(a.PutTime, 8);
  EXPECT_EQ(date.find_first_not_of("0123456789"), std::string::npos) << date;
  EXPECT_EQ(time.find_first_not_of("0123456789"), std::string::npos) << time;
  // Holds for the years 2000 to 2099.
  EXPECT_EQ(date.substr(0, 2), "20");

  // A given MsgId is kept unless MQPMO_NEW_MSG_ID; MQPMO_NEW_CORREL_ID makes a CorrelId.
  MQMD c = {MQMD_DEFAULT};
  // Only 8 of the 24 bytes are set; the rest stay zero, and one non-zero byte is enough for the id
  // to count as given.
  memcpy(c.MsgId, "GIVEN-ID", 8);
  ASSERT_EQ(Put(out_, "c", &c), kOk);
  EXPECT_EQ(memcmp(c.MsgId, "GIVEN-ID", 8), 0);
  // The descriptor still carries GIVEN-ID from the put before, so a changed MsgId proves that the
  // option overrides a given one.
  ASSERT_EQ(Put(out_, "c", &c, MQPMO_NEW_MSG_ID | MQPMO_NEW_CORREL_ID), kOk);
  EXPECT_NE(memcmp(c.MsgId, "GIVEN-ID", 8), 0);
  EXPECT_FALSE(AllZero(c.CorrelId, 24));

  // MQPMO_NO_CONTEXT blanks the context.
  MQMD d = {MQMD_DEFAULT};
  ASSERT_EQ(Put(out_, "d", &d, MQPMO_NO_CONTEXT), kOk);
  EXPECT_EQ(d.PutApplType, MQAT_NO_CONTEXT);
  EXPECT_EQ(NameOfForTest(d.UserIdentifier), "");
}

TEST_F(MqputTest, SetAndPassContext) {
  // Setting context must be asked for at open as well as at the put; out_ lacks this option, and
  // RefusedArguments expects the same put to fail there.
  MQHOBJ setter = Open("KORVANE.IN", MQOO_OUTPUT | MQOO_SET_ALL_CONTEXT);
  MQMD md = {MQMD_DEFAULT};
  SetField(md.UserIdentifier, "someone");
  SetField(md.PutApplName, "their app");
  // A date that the clock cannot supply, so finding it later proves that the caller's value was
  // kept and not replaced by default context.
  SetField(md.PutDate, "19991231");
  md.PutApplType = MQAT_JAVA;
  ASSERT_EQ(Put(setter, "set", &md, MQPMO_SET_ALL_CONTEXT), kOk);
  // The save option has to be in place before the get, since it is that get which stores the
  // message's context in the handle.
  MQHOBJ in = Open("KORVANE.IN", MQOO_INPUT_SHARED | MQOO_SAVE_ALL_CONTEXT);
  MQMD got = {MQMD_DEFAULT};
  std::string data;
  ASSERT_EQ(Get(in, &data, &got), kOk);
  EXPECT_EQ(NameOfForTest(got.UserIdentifier), "someone");
  EXPECT_EQ(NameOfForTest(got.PutApplName), "their app");
  EXPECT_EQ(std::string(got.PutDate, 8), "19991231");
  EXPECT_EQ(got.PutApplType, MQAT_JAVA);

  // Passing all context copies what the input handle saved.
  MQHOBJ passer = Open("KORVANE.OUT", MQOO_OUTPUT | MQOO_PASS_ALL_CONTEXT);
  MQMD fwd = {MQMD_DEFAULT};
  // Passing context needs the source handle in pmo.Context as well as the option, so the call is
  // made directly.
  MQPMO pmo = {MQPMO_DEFAULT};
  pmo.Options = MQPMO_PASS_ALL_CONTEXT;
  pmo.Context = in;
  Codes c;
  char text[] = "fwd";
  MQPUT(hconn_, passer, &fwd, &pmo, 3, text, &c.cc, &c.rc);
  ASSERT_EQ(c, kOk);
  // The passed context is written back to the caller's descriptor, which started with defaults, so
  // KORVANE.OUT need not be read.
  EXPECT_EQ(NameOfForTest(fwd.UserIdentifier), "someone");
  EXPECT_EQ(std::string(fwd.PutDate, 8), "19991231");
  pmo.Context = setter;  // not opened with MQOO_SAVE_ALL_CONTEXT
  MQPUT(hconn_, passer, &fwd, &pmo, 3, text, &c.cc, &c.rc);
  EXPECT_EQ(c, Failed(MQRC_CONTEXT_HANDLE_ERROR));
}

TEST_F(MqputTest, QueueDefaultsAndLimits) {
  MQHOBJ small = Open("SMALL.Q", MQOO_OUTPUT);
  // One byte over maxmsgl. The refused message takes no place in the queue, so two more still fit
  // below.
  EXPECT_EQ(Put(small, std::string(11, 'x')), Failed(MQRC_MSG_TOO_BIG_FOR_Q));
  MQMD md = {MQMD_DEFAULT};
  ASSERT_EQ(Put(small, "one", &md), kOk);
  EXPECT_EQ(md.Priority, MQPRI_PRIORITY_AS_Q_DEF) << "an input field of MQPUT";
  EXPECT_EQ(md.Persistence, MQPER_PERSISTENCE_AS_Q_DEF) << "an input field of MQPUT";
  ASSERT_EQ(Put(small, "two"), kOk);
  EXPECT_EQ(Put(small, "three"), Failed(MQRC_Q_FULL));
  EXPECT_EQ(Depth("SMALL.Q"), 2);
  MQHOBJ small_in = Open("SMALL.Q", MQOO_INPUT_SHARED);
  MQMD got = {MQMD_DEFAULT};
  std::string data;
  ASSERT_EQ(Get(small_in, &data, &got), kOk);
  EXPECT_EQ(got.Priority, 4) << "MQPRI_PRIORITY_AS_Q_DEF takes DEFPRTY";
  EXPECT_EQ(got.Persistence, MQPER_PERSISTENT) << "MQPER_PERSISTENCE_AS_Q_DEF takes DEFPSIST";
  EXPECT_EQ(got.CodedCharSetId, 1208) << "MQCCSI_Q_MGR is stored as the queue manager's CCSID";
  MQHOBJ inhibited = Open("INHIBITED.Q", MQOO_OUTPUT);
  EXPECT_EQ(Put(inhibited, "no"), Failed(MQRC_PUT_INHIBITED));
  // The queue manager's MAXMSGL: 2031 when the message is longer than it.
  std::unique_ptr<Store> store;
  // A second way into the same queue manager; changes committed here must reach the puts made
  // through hconn_.
  ASSERT_TRUE(Store::Open("QMT", &store).ok());
  QmgrAttrs qm;
  ASSERT_TRUE(store->GetQmgr(&qm).ok());
  qm.maxmsgl = 40000;
  ASSERT_TRUE(store->AlterQmgr(qm).ok());
  // The pair of lengths pins the limit as inclusive: 40001 bytes are refused and 40000 pass.
  // KORVANE.IN's own limit must not be lower than that.
  EXPECT_EQ(Put(out_, std::string(40001, 'y')), Failed(MQRC_MSG_TOO_BIG_FOR_Q_MGR));
  EXPECT_EQ(Put(out_, std::string(40000, 'y')), kOk);
  // Altering the queue is seen by an open handle at its next put.
  QueueDef def;
  // The whole definition is read first so that altering it changes put_enabled alone. This step
  // stays last because out_ can put nothing afterwards.
  ASSERT_TRUE(store->GetQueue("KORVANE.IN", &def).ok());
  def.put_enabled = false;
  ASSERT_TRUE(store->AlterQueue(def).ok());
  EXPECT_EQ(Put(out_, "now inhibited"), Failed(MQRC_PUT_INHIBITED));
}

TEST_F(MqputTest, Put1OpensPutsAndCloses) {
  MQMD md = {MQMD_DEFAULT};
  EXPECT_EQ(Put1("KORVANE.OUT", "one shot", &md), kOk);
  EXPECT_FALSE(AllZero(md.MsgId, 24));
  EXPECT_EQ(Depth("KORVANE.OUT"), 1);
  EXPECT_EQ(Put1("NO.SUCH.Q", "x"), Failed(MQRC_UNKNOWN_OBJECT_NAME));
  EXPECT_EQ(Put1("INHIBITED.Q", "x"), Failed(MQRC_PUT_INHIBITED));
  MQMD set = {MQMD_DEFAULT};
  SetField(set.UserIdentifier, "put1user");
  // MQPUT1 takes no open options, so the put option alone must be enough to set context.
  EXPECT_EQ(Put1("KORVANE.OUT", "ctx", &set, MQPMO_SET_ALL_CONTEXT), kOk);
  EXPECT_EQ(NameOfForTest(set.UserIdentifier), "put1user");
  // No handle is left behind: OPPROCS is back to zero.
  std::unique_ptr<Store> store;
  ASSERT_TRUE(Store::Open("QMT", &store).ok());
  QueueStatus st;
  ASSERT_TRUE(store->GetQueueStatus("KORVANE.OUT", &st).ok());
  EXPECT_EQ(st.opprocs, 0);
  Codes c;
  // The put options are null too, yet the missing object descriptor is the error reported.
  MQPUT1(hconn_, nullptr, &md, nullptr, 0, nullptr, &c.cc, &c.rc);
  EXPECT_EQ(c, Failed(MQRC_OD_ERROR));
}

}  // namespace
}  // namespace kqm
