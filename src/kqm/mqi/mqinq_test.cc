// MQINQ: selectors of queues and of the queue manager, counts and lengths.
#include <cmqc.h>

#include <cstring>

#include "kqm/testing/mqi_fixture.h"

namespace kqm {
namespace {

// Checks what MQINQ returns for the queue manager object, a local queue and an alias queue. Each
// test opens its object, has Inq make the call with freshly filled arrays, and compares the codes
// and, in most tests, the returned values. Integers and characters come back in two separate
// arrays, so expected values are written per array and not per selector.
class MqinqTest : public MqiTest {
 protected:
  Codes Inq(MQHOBJ h, std::vector<MQLONG> selectors, std::vector<MQLONG>* ints, MQLONG int_count,
            std::string* chars, MQLONG char_length) {
    // Both arrays get at least one element, so a count of 0 or -1 still comes with a valid pointer
    // while MQINQ sees the count as given. The fills -99 and '?' make an element the call left
    // alone stand out.
    ints->assign(static_cast<size_t>(std::max<MQLONG>(int_count, 1)), -99);
    chars->assign(static_cast<size_t>(std::max<MQLONG>(char_length, 1)), '?');
    Codes c;
    MQINQ(hconn_, h, static_cast<MQLONG>(selectors.size()), selectors.data(), int_count,
          ints->data(), char_length, chars->data(), &c.cc, &c.rc);
    return c;
  }
  MQHOBJ OpenQmgr() {
    MQOD od = {MQOD_DEFAULT};
    od.ObjectType = MQOT_Q_MGR;
    MQHOBJ h = MQHO_UNUSABLE_HOBJ;
    Codes c;
    MQOPEN(hconn_, &od, MQOO_INQUIRE, &h, &c.cc, &c.rc);
    // A gtest ASSERT needs a void function, so a failed open is recorded here and the test goes
    // on.
    EXPECT_EQ(c, kOk);
    return h;
  }
};

TEST_F(MqinqTest, QueueManagerAttributes) {
  MQHOBJ qm = OpenQmgr();
  std::vector<MQLONG> ints;
  std::string chars;
  // Three integer selectors fill three ints in selector order, and two names of 48 characters need
  // 2 * 48 = 96.
  ASSERT_EQ(Inq(qm, {MQIA_CODED_CHAR_SET_ID, MQCA_Q_MGR_NAME, MQIA_MAX_MSG_LENGTH,
                     MQCA_DEAD_LETTER_Q_NAME, MQIA_PLATFORM},
                &ints, 3, &chars, 96),
            kOk);
  EXPECT_EQ(ints, (std::vector<MQLONG>{1208, 4194304, MQPL_UNIX}));
  EXPECT_EQ(chars, std::string("QMT") + std::string(45, ' ') + "SYSTEM.DEAD.LETTER.QUEUE" +
                       std::string(24, ' '));
  EXPECT_EQ(Inq(qm, {MQIA_CURRENT_Q_DEPTH}, &ints, 1, &chars, 0), Failed(MQRC_SELECTOR_ERROR))
      << "a queue attribute is not the queue manager's";
  std::string data;
  EXPECT_EQ(Put(qm, "x"), Failed(MQRC_NOT_OPEN_FOR_OUTPUT));
  EXPECT_EQ(Get(qm, &data), Failed(MQRC_NOT_OPEN_FOR_INPUT));
}

TEST_F(MqinqTest, LocalQueueAttributesAndCounts) {
  MQHOBJ q = Open("KORVANE.OUT", MQOO_INQUIRE | MQOO_OUTPUT);
  MQHOBJ in1 = Open("KORVANE.OUT", MQOO_INPUT_SHARED);
  MQHOBJ in2 = Open("KORVANE.OUT", MQOO_INPUT_SHARED);
  ASSERT_EQ(Put(q, "1"), kOk);
  ASSERT_EQ(Put(q, "2"), kOk);
  std::vector<MQLONG> ints;
  std::string chars;
  // MQCA_Q_NAME takes no integer slot, so seven selectors need six ints and MQIA_INHIBIT_PUT lands
  // in ints[5]. The handle q is itself the one output open counted.
  ASSERT_EQ(Inq(q, {MQIA_CURRENT_Q_DEPTH, MQIA_MAX_Q_DEPTH, MQIA_Q_TYPE, MQIA_OPEN_INPUT_COUNT,
                    MQIA_OPEN_OUTPUT_COUNT, MQCA_Q_NAME, MQIA_INHIBIT_PUT},
                &ints, 6, &chars, 48),
            kOk);
  EXPECT_EQ(ints, (std::vector<MQLONG>{2, 5000, MQQT_LOCAL, 2, 1, MQQA_PUT_ALLOWED}));
  EXPECT_EQ(chars, "KORVANE.OUT" + std::string(37, ' '));
  Close(&in2);
  // The handle q was opened before in2 was closed, so the drop from 2 to 1 shows a count read at
  // the call.
  ASSERT_EQ(Inq(q, {MQIA_OPEN_INPUT_COUNT}, &ints, 1, &chars, 0), kOk);
  EXPECT_EQ(ints[0], 1);
  Close(&in1);
}

TEST_F(MqinqTest, SelectorErrorsAndShortArrays) {
  MQHOBJ q = Open("KORVANE.OUT", MQOO_INQUIRE);
  std::vector<MQLONG> ints;
  std::string chars;
  struct Case {
    const char* what;
    std::vector<MQLONG> selectors;
    MQLONG int_count, char_length;
    Codes codes;
  } cases[] = {
      {"unknown integer selector", {MQIA_CURRENT_Q_DEPTH, 1999}, 2, 0, Failed(MQRC_SELECTOR_ERROR)},
      {"unknown character selector", {3999}, 0, 48, Failed(MQRC_SELECTOR_ERROR)},
      {"not an attribute at all", {-5}, 0, 0, Failed(MQRC_SELECTOR_ERROR)},
      {"queue-manager selector on a queue", {MQCA_Q_MGR_NAME}, 0, 48, Failed(MQRC_SELECTOR_ERROR)},
      {"negative int count", {MQIA_Q_TYPE}, -1, 0, Failed(MQRC_INT_ATTR_COUNT_ERROR)},
      {"negative char length", {MQCA_Q_NAME}, 0, -1, Failed(MQRC_CHAR_ATTR_LENGTH_ERROR)},
      {"too few ints", {MQIA_Q_TYPE, MQIA_MAX_Q_DEPTH}, 1, 0, Warning(MQRC_INT_ATTR_COUNT_TOO_SMALL)},
      {"too short chars", {MQCA_Q_NAME}, 0, 10, Warning(MQRC_CHAR_ATTRS_TOO_SHORT)},
      {"nothing asked", {}, 0, 0, kOk},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Inq(q, c.selectors, &ints, c.int_count, &chars, c.char_length), c.codes) << c.what;
  }
  // One selector above the 256 that MQINQ accepts, with room for every integer so that only the
  // selector count can fail.
  std::vector<MQLONG> many(257, MQIA_Q_TYPE);
  EXPECT_EQ(Inq(q, many, &ints, 257, &chars, 0), Failed(MQRC_SELECTOR_COUNT_ERROR));
  // The table compares codes only, so the short array is asked for again to look at the integer.
  ASSERT_EQ(Inq(q, {MQIA_Q_TYPE, MQIA_MAX_Q_DEPTH}, &ints, 1, &chars, 0),
            Warning(MQRC_INT_ATTR_COUNT_TOO_SMALL));
  EXPECT_EQ(ints[0], MQQT_LOCAL) << "the ones that fit are returned";
  MQHOBJ out = Open("KORVANE.OUT", MQOO_OUTPUT);
  EXPECT_EQ(Inq(out, {MQIA_Q_TYPE}, &ints, 1, &chars, 0), Failed(MQRC_NOT_OPEN_FOR_INQUIRE));
}

TEST_F(MqinqTest, AliasAttributesAndNotForType) {
  QueueDef alias = QueueDef::Defaults("ALIAS.OUT", QueueType::kAlias);
  alias.target = "KORVANE.OUT";
  Define(alias);
  MQHOBJ a = Open("ALIAS.OUT", MQOO_INQUIRE);
  std::vector<MQLONG> ints;
  std::string chars;
  // An alias has no depth of its own: that slot gets -1, the other attributes are still returned,
  // and the call ends in a warning.
  ASSERT_EQ(Inq(a, {MQIA_Q_TYPE, MQIA_CURRENT_Q_DEPTH, MQCA_BASE_Q_NAME}, &ints, 2, &chars, 48),
            Warning(MQRC_SELECTOR_NOT_FOR_TYPE));
  EXPECT_EQ(ints, (std::vector<MQLONG>{MQQT_ALIAS, -1}));
  EXPECT_EQ(chars, "KORVANE.OUT" + std::string(37, ' '));
}

}  // namespace
}  // namespace kqm
