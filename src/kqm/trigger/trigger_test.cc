// Triggering through the MQI: the trigger types and their conditions, trigger messages, units of
// work, and the trigger attributes in MQINQ and MQSET.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "kqm/testing/mqi_fixture.h"
#include "kqm/trigger/process_def.h"

namespace kqm {
namespace {

// Drives triggering through MQI calls and judges it by the messages that reach the initiation
// queue. SetUp defines APP.INITQ and APP.PROCESS; a test then defines APP.Q from Triggered(),
// usually changing one condition. OpenMonitor plays the trigger monitor, and TakeTriggers drains
// the initiation queue through that handle and counts what it took. The monitor therefore has to
// be open before TakeTriggers is called. Further tests read and change the trigger attributes with
// MQINQ and MQSET, and open the process definition as an object.
class TriggerTest : public MqiTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, since Define and the store opened below need its queue manager.
    MqiTest::SetUp();
    Define(QueueDef::Defaults("APP.INITQ", QueueType::kLocal));
    std::unique_ptr<Store> store;
    ASSERT_TRUE(Store::Open("QMT", &store).ok());
    ProcessDef process;
    process.name = "APP.PROCESS";
    process.applicid = "/usr/local/bin/app server";
    process.envrdata = "env data";
    process.userdata = "user data";
    ASSERT_TRUE(DefineProcess(store.get(), process, false).ok());
  }

  // With the default depth of 1 and priority of 0, any message put on APP.Q qualifies, so a test
  // passes only the condition it is about.
  QueueDef Triggered(int32_t type, int32_t depth = 1, int32_t priority = 0) {
    QueueDef def = QueueDef::Defaults("APP.Q", QueueType::kLocal);
    def.trigger = true;
    def.trigtype = type;
    def.trigdpth = depth;
    def.trigmpri = priority;
    def.trigdata = "trigger data";
    def.initq = "APP.INITQ";
    def.process = "APP.PROCESS";
    return def;
  }

  /// Takes the trigger messages waiting on the initiation queue.
  int TakeTriggers(MQTM* last = nullptr, MQMD* last_md = nullptr) {
    int n = 0;
    for (;;) {
      // A fresh descriptor for each get: the message identifiers returned by one get could
      // otherwise act as selection criteria for the next.
      MQMD md = {MQMD_DEFAULT};
      std::string data;
      // Any result but kOk ends the count, so an unopened monitor_ also gives 0.
      if (Get(monitor_, &data, &md) != kOk) return n;
      ++n;
      // When several messages are waiting, the last one taken wins. Data of any other size leaves
      // `*last` untouched.
      if (last && data.size() == sizeof(MQTM)) memcpy(last, data.data(), sizeof(MQTM));
      if (last_md) *last_md = md;
    }
  }

  // This handle counts as the trigger monitor: without an input handle on the initiation queue, no
  // trigger message is made.
  void OpenMonitor() { monitor_ = Open("APP.INITQ", MQOO_INPUT_SHARED); }

  Codes PutPriority(MQHOBJ h, MQLONG priority, MQLONG pmo_options = 0) {
    MQMD md = {MQMD_DEFAULT};
    md.Priority = priority;
    return Put(h, "m", &md, pmo_options);
  }

  MQHOBJ monitor_ = MQHO_UNUSABLE_HOBJ;
};

// Each step is one operation on APP.Q, followed by the number of trigger messages it made:
// "p" put (digit: priority, else 0), "g" get (through the handle open for input, else one opened
// for that get), "o" open for input, "c" close that handle.
TEST_F(TriggerTest, TriggerTypesAndConditions) {
  struct Case {
    const char* name;
    int32_t type, depth, priority;
    // In the DEPTH 3 case the third put reaches the depth and triggers; the fourth brings the
    // count to 4 but makes nothing, because TRIGGER is now off. With TRIGMPRI 5, the two messages
    // of priority 4 are not counted, so p5 is the first that qualifies and p9 the second.
    const char* steps;  // operation=triggers, blank-separated
  } cases[] = {
      {"FIRST on the first message only", MQTT_FIRST, 1, 0, "p=1 p=0 p=0 g=0 g=0 g=0 p=1"},
      {"FIRST not while open for input", MQTT_FIRST, 1, 0, "o=0 p=0 g=0 p=0 c=0"},
      {"FIRST again once closed and drained", MQTT_FIRST, 1, 0, "o=0 p=0 g=0 c=0 p=1"},
      {"FIRST counts messages of TRIGMPRI or more", MQTT_FIRST, 1, 5, "p4=0 p4=0 p5=1 p9=0"},
      {"EVERY on each message", MQTT_EVERY, 1, 0, "p=1 p=1 p=1"},
      {"EVERY even while open for input", MQTT_EVERY, 1, 0, "o=0 p=1 p=1 c=0"},
      {"EVERY skips low priorities", MQTT_EVERY, 1, 3, "p2=0 p3=1 p=0"},
      {"DEPTH at TRIGDPTH, then switched off", MQTT_DEPTH, 3, 0, "p=0 p=0 p=1 p=0 g=0 g=0 g=0 g=0 p=0"},
      {"DEPTH not while open for input", MQTT_DEPTH, 2, 0, "o=0 p=0 p=0 c=0"},
      {"NONE never", MQTT_NONE, 1, 0, "p=0 p=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Define(Triggered(c.type, c.depth, c.priority));
    // Opened while APP.Q is still empty, so the check made at this open finds nothing to trigger.
    OpenMonitor();
    MQHOBJ app = Open("APP.Q", MQOO_OUTPUT);
    MQHOBJ reader = MQHO_UNUSABLE_HOBJ;
    std::istringstream steps(c.steps);
    std::string step;
    while (steps >> step) {
      SCOPED_TRACE(step);
      char op = step[0];
      if (op == 'p') {
        // In "p5=1" the second character is the priority; in "p=1" it is '=', which gives priority
        // 0.
        ASSERT_EQ(PutPriority(app, isdigit(step[1]) ? step[1] - '0' : 0), kOk);
      } else if (op == 'g') {
        // A handle left open after the get would hold back FIRST and DEPTH at the next put. The
        // next "g" relies on Close resetting `reader` to the unusable value.
        bool transient = reader == MQHO_UNUSABLE_HOBJ;
        if (transient) reader = Open("APP.Q", MQOO_INPUT_SHARED);
        ASSERT_EQ(Get(reader, nullptr), kOk);
        if (transient) Close(&reader);
      } else if (op == 'o') {
        reader = Open("APP.Q", MQOO_INPUT_SHARED);
      } else if (op == 'c') {
        Close(&reader);
      }
      // Draining after every step ties the count to that step alone. The expected number follows
      // '=', so "p5=1" expects 1.
      EXPECT_EQ(TakeTriggers(), std::stoi(step.substr(step.find('=') + 1)));
    }
    Close(&app);
    Close(&monitor_);
    std::unique_ptr<Store> store;
    ASSERT_TRUE(Store::Open("QMT", &store).ok());
    // Some cases leave messages on APP.Q, and DEPTH leaves TRIGGER off. Deleting the queue gives
    // the next case a fresh start.
    ASSERT_TRUE(store->DeleteQueue("APP.Q", QueueType::kLocal, true).ok());
  }
}

TEST_F(TriggerTest, NoTriggerMessageWithoutEverythingInPlace) {
  struct Case {
    const char* name;
    void (*change)(QueueDef*);
    bool open_monitor;
  } cases[] = {
      {"NOTRIGGER", [](QueueDef* d) { d->trigger = false; }, true},
      {"no trigger monitor", [](QueueDef*) {}, false},
      {"no such process", [](QueueDef* d) { d->process = "NO.SUCH.PROCESS"; }, true},
      {"no process named", [](QueueDef* d) { d->process = ""; }, true},
      {"no such initiation queue", [](QueueDef* d) { d->initq = "NO.SUCH.Q"; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // EVERY depends neither on the number of messages nor on readers, so only the changed item can
    // prevent the trigger message.
    QueueDef def = Triggered(MQTT_EVERY);
    c.change(&def);
    Define(def);
    if (c.open_monitor) OpenMonitor();
    ASSERT_EQ(Put1("APP.Q", "m"), kOk);
    // Opened late just to look at the queue. The check made at this open skips EVERY, so the
    // message already waiting triggers nothing.
    if (!c.open_monitor) OpenMonitor();
    EXPECT_EQ(TakeTriggers(), 0);
    Close(&monitor_);
  }
}

TEST_F(TriggerTest, TriggerMessageAsDocumented) {
  Define(Triggered(MQTT_FIRST));
  OpenMonitor();
  ASSERT_EQ(Put1("APP.Q", "m"), kOk);
  MQTM tm;
  MQMD md;
  ASSERT_EQ(TakeTriggers(&tm, &md), 1);
  // The field has no NUL terminator, so the length of 4 has to be given.
  EXPECT_EQ(std::string(tm.StrucId, 4), MQTM_STRUC_ID);
  EXPECT_EQ(tm.Version, MQTM_VERSION_1);
  EXPECT_EQ(NameOfForTest(tm.QName), "APP.Q");
  EXPECT_EQ(NameOfForTest(tm.ProcessName), "APP.PROCESS");
  EXPECT_EQ(NameOfForTest(tm.TriggerData), "trigger data");
  // SetUp leaves appltype alone, so this is the default of ProcessDef.
  EXPECT_EQ(tm.ApplType, MQAT_UNIX);
  EXPECT_EQ(NameOfForTest(tm.ApplId), "/usr/local/bin/app server");
  EXPECT_EQ(NameOfForTest(tm.EnvData), "env data");
  EXPECT_EQ(NameOfForTest(tm.UserData), "user data");
  EXPECT_EQ(std::string(md.Format, 8), MQFMT_TRIGGER);
  EXPECT_EQ(md.MsgType, MQMT_DATAGRAM);
  EXPECT_EQ(md.Persistence, MQPER_NOT_PERSISTENT);
  EXPECT_EQ(md.PutApplType, MQAT_QMGR);
  EXPECT_EQ(NameOfForTest(md.PutApplName), "QMT");
}

TEST_F(TriggerTest, TriggerOfAUnitOfWorkIsAvailableWhenItEndsEitherWay) {
  Define(Triggered(MQTT_FIRST));
  OpenMonitor();
  MQHOBJ app = Open("APP.Q", MQOO_OUTPUT);
  // Backout has to come first: it leaves APP.Q empty, so the put in the commit round is again the
  // first message. In the other order the second put would count 2, and FIRST would not trigger.
  for (bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "commit" : "backout");
    ASSERT_EQ(PutPriority(app, 0, MQPMO_SYNCPOINT), kOk);
    EXPECT_EQ(TakeTriggers(), 0) << "held while the unit of work is open";
    Codes c;
    if (commit) {
      MQCMIT(hconn_, &c.cc, &c.rc);
    } else {
      MQBACK(hconn_, &c.cc, &c.rc);
    }
    ASSERT_EQ(c, kOk);
    EXPECT_EQ(TakeTriggers(), 1);
  }
  // Only the committed message remains, although both rounds produced a trigger message.
  EXPECT_EQ(Depth("APP.Q"), 1);
}

TEST_F(TriggerTest, MessagesWaitingWhenTheMonitorOpensOrTriggeringIsSwitchedOn) {
  QueueDef def = Triggered(MQTT_DEPTH, 2);
  Define(def);
  ASSERT_EQ(Put1("APP.Q", "one"), kOk);
  // This put reaches TRIGDPTH, but with no monitor the trigger message is given up before TRIGGER
  // is switched off. The queue is therefore still armed when the monitor opens.
  ASSERT_EQ(Put1("APP.Q", "two"), kOk);
  OpenMonitor();  // the trigger monitor starts after the messages arrived
  EXPECT_EQ(TakeTriggers(), 1);
  // DEPTH switched TRIGGER off; MQSET switches it on again over the messages still there.
  MQHOBJ set = Open("APP.Q", MQOO_SET | MQOO_INQUIRE);
  // Starting from -1 shows that MQINQ really wrote the value.
  MQLONG selector = MQIA_TRIGGER_CONTROL, value = -1;
  Codes c;
  MQINQ(hconn_, set, 1, &selector, 1, &value, 0, nullptr, &c.cc, &c.rc);
  ASSERT_EQ(c, kOk);
  EXPECT_EQ(value, MQTC_OFF);
  value = MQTC_ON;
  // The handle is open for set and inquire, not for input, so it does not hold back DEPTH. The 2
  // waiting messages still meet TRIGDPTH 2, and the event happens at once.
  MQSET(hconn_, set, 1, &selector, 1, &value, 0, nullptr, &c.cc, &c.rc);
  ASSERT_EQ(c, kOk);
  EXPECT_EQ(TakeTriggers(), 1);
}

TEST_F(TriggerTest, InquireAndSetTriggerAttributes) {
  // Depth 7 and priority 3 differ from each other and from the defaults of Triggered(), so swapped
  // or unset attributes would show.
  Define(Triggered(MQTT_EVERY, 7, 3));
  MQHOBJ h = Open("APP.Q", MQOO_SET | MQOO_INQUIRE);
  MQLONG selectors[] = {MQIA_TRIGGER_CONTROL, MQIA_TRIGGER_TYPE, MQIA_TRIGGER_DEPTH,
                        MQIA_TRIGGER_MSG_PRIORITY, MQCA_TRIGGER_DATA, MQCA_INITIATION_Q_NAME,
                        MQCA_PROCESS_NAME};
  MQLONG ints[4] = {};
  // Character attributes come back to back in selector order, without terminators: trigger data at
  // 0, the initiation queue at 64 and the process at 64 + 48 = 112. Integers go to their own
  // array, also in selector order.
  char chars[64 + 48 + 48];
  Codes c;
  MQINQ(hconn_, h, 7, selectors, 4, ints, sizeof chars, chars, &c.cc, &c.rc);
  ASSERT_EQ(c, kOk);
  EXPECT_EQ(ints[0], MQTC_ON);
  EXPECT_EQ(ints[1], MQTT_EVERY);
  EXPECT_EQ(ints[2], 7);
  EXPECT_EQ(ints[3], 3);
  EXPECT_EQ(FieldText(chars, 64), "trigger data");
  EXPECT_EQ(FieldText(chars + 64, 48), "APP.INITQ");
  EXPECT_EQ(FieldText(chars + 112, 48), "APP.PROCESS");

  MQLONG set_selectors[] = {MQIA_TRIGGER_TYPE, MQIA_TRIGGER_DEPTH, MQCA_TRIGGER_DATA};
  MQLONG set_ints[] = {MQTT_DEPTH, 9};
  char data[64];
  SetField(data, sizeof data, "new data");
  MQSET(hconn_, h, 3, set_selectors, 2, set_ints, sizeof data, data, &c.cc, &c.rc);
  ASSERT_EQ(c, kOk);
  MQINQ(hconn_, h, 7, selectors, 4, ints, sizeof chars, chars, &c.cc, &c.rc);
  EXPECT_EQ(ints[1], MQTT_DEPTH);
  EXPECT_EQ(ints[2], 9);
  EXPECT_EQ(FieldText(chars, 64), "new data");

  // Each value lies just outside its range: control is 0 or 1, type 0 to 3, depth at least 1 and
  // priority 0 to 9.
  struct Bad {
    MQLONG selector, value, reason;
  } bad[] = {
      {MQIA_TRIGGER_CONTROL, 2, MQRC_TRIGGER_CONTROL_ERROR},
      {MQIA_TRIGGER_TYPE, 4, MQRC_TRIGGER_TYPE_ERROR},
      {MQIA_TRIGGER_DEPTH, 0, MQRC_TRIGGER_DEPTH_ERROR},
      {MQIA_TRIGGER_MSG_PRIORITY, 10, MQRC_TRIGGER_MSG_PRIORITY_ERR},
  };
  for (const Bad& b : bad) {
    // The casts are needed because the MQI takes non-const pointers even for values it only reads.
    MQSET(hconn_, h, 1, const_cast<MQLONG*>(&b.selector), 1, const_cast<MQLONG*>(&b.value), 0, nullptr, &c.cc,
          &c.rc);
    EXPECT_EQ(c, Failed(b.reason)) << b.selector;
  }
  MQLONG data_selector = MQCA_TRIGGER_DATA;
  // The attribute is 64 characters long, so a length of 10 is too short to supply it.
  MQSET(hconn_, h, 1, &data_selector, 0, nullptr, 10, data, &c.cc, &c.rc);
  EXPECT_EQ(c, Failed(MQRC_CHAR_ATTR_LENGTH_ERROR));

  QueueDef alias = QueueDef::Defaults("APP.ALIAS", QueueType::kAlias);
  alias.target = "APP.Q";
  Define(alias);
  MQHOBJ a = Open("APP.ALIAS", MQOO_SET | MQOO_INQUIRE);
  MQLONG on = MQTC_ON;
  // A count of 1 uses only the first selector, trigger control. The set is refused for the alias
  // and not passed on to its target APP.Q.
  MQSET(hconn_, a, 1, selectors, 1, &on, 0, nullptr, &c.cc, &c.rc);
  EXPECT_EQ(c, Failed(MQRC_SELECTOR_NOT_FOR_TYPE));
}

TEST_F(TriggerTest, ProcessDefinitionsOpenForInquireOnly) {
  MQOD od = {MQOD_DEFAULT};
  od.ObjectType = MQOT_PROCESS;
  SetField(od.ObjectName, "APP.PROCESS");
  MQHOBJ h = MQHO_UNUSABLE_HOBJ;
  Codes c;
  MQOPEN(hconn_, &od, MQOO_INQUIRE, &h, &c.cc, &c.rc);
  ASSERT_EQ(c, kOk);
  MQLONG selectors[] = {1 /* MQIA_APPL_TYPE */, MQCA_PROCESS_NAME, 2001 /* MQCA_APPL_ID */,
                        2007 /* MQCA_ENV_DATA */, 2021 /* MQCA_USER_DATA */};
  MQLONG appl_type = 0;
  // The four strings are packed in selector order, so they start at 0, 48, 48 + 256 = 304 and 304
  // + 128 = 432.
  char chars[48 + 256 + 128 + 128];
  MQINQ(hconn_, h, 5, selectors, 1, &appl_type, sizeof chars, chars, &c.cc, &c.rc);
  ASSERT_EQ(c, kOk);
  EXPECT_EQ(appl_type, MQAT_UNIX);
  EXPECT_EQ(FieldText(chars, 48), "APP.PROCESS");
  EXPECT_EQ(FieldText(chars + 48, 256), "/usr/local/bin/app server");
  EXPECT_EQ(FieldText(chars + 304, 128), "env data");
  EXPECT_EQ(FieldText(chars + 432, 128), "user data");
  // A valid queue selector is still an error on a process handle.
  MQLONG queue_selector = MQIA_CURRENT_Q_DEPTH;
  MQINQ(hconn_, h, 1, &queue_selector, 1, &appl_type, 0, nullptr, &c.cc, &c.rc);
  EXPECT_EQ(c, Failed(MQRC_SELECTOR_ERROR));
  Close(&h);

  struct Case {
    const char* name;
    MQLONG options;
    MQLONG reason;
  } cases[] = {
      {"APP.PROCESS", MQOO_OUTPUT, MQRC_OPTION_NOT_VALID_FOR_TYPE},
      {"APP.PROCESS", MQOO_INPUT_SHARED | MQOO_INQUIRE, MQRC_OPTION_NOT_VALID_FOR_TYPE},
      {"APP.PROCESS", MQOO_SET, MQRC_OPTION_NOT_VALID_FOR_TYPE},
      {"NO.SUCH.PROCESS", MQOO_INQUIRE, MQRC_UNKNOWN_OBJECT_NAME},
      {"", MQOO_INQUIRE, MQRC_UNKNOWN_OBJECT_NAME},
  };
  for (const Case& k : cases) {
    // Only the name changes; ObjectType stays MQOT_PROCESS from above, so each open looks for a
    // process. Adding MQOO_INQUIRE to an input option does not make the open acceptable.
    SetField(od.ObjectName, k.name);
    MQOPEN(hconn_, &od, k.options, &h, &c.cc, &c.rc);
    EXPECT_EQ(c, Failed(k.reason)) << k.name << " " << k.options;
  }
}

}  // namespace
}  // namespace kqm
