/*
 * Runs InterruptibleGet on a real queue handle with waits shorter and longer than one slice. The
 * main thread waits inside Get while a second thread puts a message or records a signal, so the
 * delays decide which slice sees the event.
 */
#include "harness/mq/interruptible_get.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "harness/core/interrupt.h"
#include "harness/mq/mq_test_fixture.h"

namespace korvane {
namespace {

class InterruptibleGetTest : public MqTest {
 protected:
  void SetUp() override {
    MqTest::SetUp();
    MQOD od = {MQOD_DEFAULT};
    SetMqField(od.ObjectName, "KORVANE.IN");
    MQLONG cc = 0;
    MQLONG rc = 0;
    MQOPEN(hconn_, &od, MQOO_INPUT_SHARED, &hobj_, &cc, &rc);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no get runs on a handle
    // that was not opened.
    ASSERT_EQ(rc, MQRC_NONE);
  }
  void TearDown() override {
    // A signal left recorded would outlast the test and could cut short a wait in the next one.
    SetPendingInterrupt(0);
    MqTest::TearDown();
  }

  // A get that waits `wait_ms`; whether it was interrupted.
  bool Get(MQLONG wait_ms, MQLONG& rc, std::string* data = nullptr) {
    MQMD md = {MQMD_DEFAULT};
    MQGMO gmo = {MQGMO_DEFAULT};
    gmo.Options = MQGMO_WAIT | MQGMO_NO_SYNCPOINT;
    gmo.WaitInterval = wait_ms;
    char buffer[64] = {};
    MQLONG length = 0;
    MQLONG cc = 0;
    const bool interrupted = InterruptibleGet({hconn_, hobj_, sizeof buffer, buffer}, md, gmo, length, cc, rc);
    // The slices overwrite WaitInterval, so each call also checks that the caller's value is back.
    EXPECT_EQ(gmo.WaitInterval, wait_ms);
    if (data) data->assign(buffer, static_cast<std::size_t>(std::max<MQLONG>(length, 0)));
    return interrupted;
  }

  MQHOBJ hobj_ = MQHO_UNUSABLE_HOBJ;
};

// Puts `text` to KORVANE.IN of QMT on a connection of its own, after `delay`.
std::thread PutLater(std::chrono::milliseconds delay, std::string text) {
  // The text is captured by copy, as PutLater returns before the thread uses it; mutable lets
  // MQPUT1 take a non-const pointer to it.
  return std::thread([delay, text]() mutable {
    std::this_thread::sleep_for(delay);
    MQCHAR48 name;
    SetMqField(name, "QMT");
    MQHCONN hconn = MQHC_UNUSABLE_HCONN;
    MQLONG cc = 0;
    MQLONG rc = 0;
    MQCONN(name, &hconn, &cc, &rc);
    MQOD od = {MQOD_DEFAULT};
    SetMqField(od.ObjectName, "KORVANE.IN");
    MQMD md = {MQMD_DEFAULT};
    MQPMO pmo = {MQPMO_DEFAULT};
    // Outside syncpoint the message can be got at once, without a commit.
    pmo.Options = MQPMO_NO_SYNCPOINT;
    MQPUT1(hconn, &od, &md, &pmo, static_cast<MQLONG>(text.size()), text.data(), &cc, &rc);
    MQDISC(&hconn, &cc, &rc);
  });
}

TEST_F(InterruptibleGetTest, AnInterruptEndsALongWaitAfterTheSliceThatFoundNothing) {
  // The signal comes 300 ms into the first slice, which still runs its 1000 ms; only then is it
  // noticed.
  std::thread interrupt([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    SetPendingInterrupt(15);
  });
  MQLONG rc = 0;
  EXPECT_TRUE(Get(60000, rc)) << "a wait of a minute was not cut short";
  EXPECT_EQ(rc, MQRC_NO_MSG_AVAILABLE);
  // Reached even when a check above fails, because EXPECT does not return; destroying an unjoined
  // thread would end the program.
  interrupt.join();
}

TEST_F(InterruptibleGetTest, AMessageThatArrivesInALaterSliceIsGot) {
  // Put after 1500 ms, during the second of up to three slices.
  std::thread put = PutLater(std::chrono::milliseconds(kWaitSliceMs + 500), "late");
  MQLONG rc = 0;
  std::string data;
  EXPECT_FALSE(Get(3 * kWaitSliceMs, rc, &data));
  EXPECT_EQ(rc, MQRC_NONE);
  EXPECT_EQ(data, "late");
  put.join();
}

TEST_F(InterruptibleGetTest, AWaitWithoutAMessageEndsWithNoMessageAvailable) {
  MQLONG rc = 0;
  EXPECT_FALSE(Get(kWaitSliceMs + 200, rc));  // two slices
  EXPECT_EQ(rc, MQRC_NO_MSG_AVAILABLE);
  // Recorded before the get, but with 100 ms left the loop ends before it asks for a pending
  // interrupt.
  SetPendingInterrupt(2);
  EXPECT_FALSE(Get(100, rc)) << "a wait within one slice is one MQGET, interrupt or not";
  EXPECT_EQ(rc, MQRC_NO_MSG_AVAILABLE);
}

TEST_F(InterruptibleGetTest, AnIntervalTheQueueManagerRefusesReachesIt) {
  MQLONG rc = 0;
  // Below MQWI_UNLIMITED, which is -1, so the value goes to a single MQGET unchanged.
  EXPECT_FALSE(Get(-5, rc));
  EXPECT_EQ(rc, MQRC_WAIT_INTERVAL_ERROR);
}

}  // namespace
}  // namespace korvane
