// Test fixture for MQI tests: a temporary data root with queue manager "QMT", connected, and small
// helpers to open, put and get. Header-only, for kqm tests.
#ifndef KQM_TESTING_MQI_FIXTURE_H_
#define KQM_TESTING_MQI_FIXTURE_H_

#include <cmqc.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "kqm/store/message_context.h"
#include "kqm/store/queue_managers.h"
#include "kqm/store/store.h"
#include "kqm/testing/temp_data_root.h"

namespace kqm {

/// A fixed name field as text.
template <size_t N>
std::string NameOfForTest(const char (&field)[N]) {
  return FieldText(field, N);
}

/// The completion and reason codes of one call.
struct Codes {
  // -1 differs from MQCC_OK and MQRC_NONE, which are both 0, so codes that a call never filled in
  // do not compare equal to kOk.
  MQLONG cc = -1;
  MQLONG rc = -1;
  bool operator==(const Codes& o) const { return cc == o.cc && rc == o.rc; }
};
// GoogleTest picks this up to print both sides of a failed comparison as numbers instead of raw
// bytes.
inline std::ostream& operator<<(std::ostream& os, const Codes& c) {
  return os << "{cc " << c.cc << ", rc " << c.rc << "}";
}
constexpr Codes kOk{MQCC_OK, MQRC_NONE};
inline Codes Failed(MQLONG rc) { return Codes{MQCC_FAILED, rc}; }
inline Codes Warning(MQLONG rc) { return Codes{MQCC_WARNING, rc}; }

// SetUp leaves one connection in hconn_, which the MQI helpers share. Open and Get also leave the
// last descriptor and data length in members, for tests that look past the returned codes.
class MqiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // root_ is constructed with the fixture, before SetUp runs, so KQM_DATA already names the
    // temporary folder here.
    ASSERT_TRUE(CreateQueueManager("QMT", CreateOptions()).ok());
    MQCHAR48 name = {};
    memcpy(name, "QMT", 3);
    Codes c;
    MQCONN(name, &hconn_, &c.cc, &c.rc);
    ASSERT_EQ(c, kOk);
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after a fatal failure in SetUp; the handle then still has its
    // initial value and there is nothing to disconnect.
    if (hconn_ != MQHC_UNUSABLE_HCONN) {
      Codes c;
      MQDISC(&hconn_, &c.cc, &c.rc);
    }
  }

  /// Opens queue `name` with `options`; returns the handle (MQHO_UNUSABLE_HOBJ on failure).
  MQHOBJ Open(const std::string& name, MQLONG options, Codes* codes = nullptr) {
    MQOD od = {MQOD_DEFAULT};
    // ResolvedQName and ResolvedQMgrName belong to version 3 of MQOD; a test can read them from
    // last_od_ after the open.
    od.Version = MQOD_VERSION_3;
    SetField(od.ObjectName, name);
    MQHOBJ h = MQHO_UNUSABLE_HOBJ;
    Codes c;
    MQOPEN(hconn_, &od, options, &h, &c.cc, &c.rc);
    // A caller that passes `codes` judges the result itself, which is how a test expects a
    // failure; without it, anything but kOk fails the test, though the test runs on.
    if (codes) {
      *codes = c;
    } else {
      EXPECT_EQ(c, kOk) << "open " << name;
    }
    last_od_ = od;
    return h;
  }

  void Close(MQHOBJ* h, MQLONG options = MQCO_NONE, Codes* codes = nullptr) {
    Codes c;
    MQCLOSE(hconn_, h, options, &c.cc, &c.rc);
    if (codes) {
      *codes = c;
    } else {
      EXPECT_EQ(c, kOk);
    }
  }

  Codes Put(MQHOBJ h, const std::string& data, MQMD* md = nullptr, MQLONG pmo_options = 0) {
    MQMD local = {MQMD_DEFAULT};
    // With a caller's descriptor, fields that MQPUT fills in, such as MsgId, come back to the
    // test; the local one is dropped.
    if (!md) md = &local;
    MQPMO pmo = {MQPMO_DEFAULT};
    pmo.Options = pmo_options;
    Codes c;
    MQPUT(hconn_, h, md, &pmo, static_cast<MQLONG>(data.size()),
          const_cast<char*>(data.data()), &c.cc, &c.rc);
    return c;
  }

  /// Puts to queue `name` with MQPUT1.
  Codes Put1(const std::string& name, const std::string& data, MQMD* md = nullptr,
             MQLONG pmo_options = 0) {
    MQOD od = {MQOD_DEFAULT};
    SetField(od.ObjectName, name);
    MQMD local = {MQMD_DEFAULT};
    if (!md) md = &local;
    MQPMO pmo = {MQPMO_DEFAULT};
    pmo.Options = pmo_options;
    Codes c;
    MQPUT1(hconn_, &od, md, &pmo, static_cast<MQLONG>(data.size()),
           const_cast<char*>(data.data()), &c.cc, &c.rc);
    return c;
  }

  /// Gets one message into `*data` (buffer of `buffer_length`).
  Codes Get(MQHOBJ h, std::string* data, MQMD* md = nullptr, MQLONG gmo_options = 0,
            MQLONG wait_ms = 0, MQLONG buffer_length = 65536, MQGMO* gmo_in = nullptr) {
    MQMD local = {MQMD_DEFAULT};
    if (!md) md = &local;
    MQGMO gmo = {MQGMO_DEFAULT};
    if (gmo_in) gmo = *gmo_in;
    // Options are added to those in `gmo_in`, while WaitInterval is always overwritten by
    // `wait_ms`, even when that is 0.
    gmo.Options |= gmo_options;
    gmo.WaitInterval = wait_ms;
    // At least one byte is allocated, but MQGET still receives `buffer_length` as given, so a test
    // can pass 0.
    std::string buffer(static_cast<size_t>(buffer_length > 0 ? buffer_length : 1), '\0');
    MQLONG length = -1;
    Codes c;
    MQGET(hconn_, h, md, &gmo, buffer_length, buffer.data(), &length, &c.cc, &c.rc);
    if (data) {
      if (length >= 0 && c.cc != MQCC_FAILED) {
        // MQGET reports the full message length even when it truncates: 100 bytes read into a
        // buffer of 10 give length 100, and min keeps the 10 that were delivered. A warning
        // therefore still yields data.
        data->assign(buffer.data(), static_cast<size_t>(std::min(length, buffer_length)));
      } else {
        data->clear();
      }
    }
    last_data_length_ = length;
    // The copy goes back with the merged options and whatever MQGET returned, so a reused `gmo_in`
    // keeps those options in the next Get.
    if (gmo_in) *gmo_in = gmo;
    return c;
  }

  /// CURDEPTH of queue `name` through the store.
  int32_t Depth(const std::string& name) {
    std::unique_ptr<Store> store;
    EXPECT_TRUE(Store::Open("QMT", &store).ok());
    QueueStatus st;
    EXPECT_TRUE(store->GetQueueStatus(name, &st).ok());
    return st.curdepth;
  }

  /// Defines queue `def` through the store.
  void Define(const QueueDef& def) {
    std::unique_ptr<Store> store;
    ASSERT_TRUE(Store::Open("QMT", &store).ok());
    Status s = store->DefineQueue(def, true);
    ASSERT_TRUE(s.ok()) << s.ToString();
  }

  TempDataRoot root_;
  MQHCONN hconn_ = MQHC_UNUSABLE_HCONN;
  MQOD last_od_;
  MQLONG last_data_length_ = -1;
};

}  // namespace kqm

#endif  // KQM_TESTING_MQI_FIXTURE_H_
