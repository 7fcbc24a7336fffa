// The waiting MQGET in slices (see interruptible_get.h); tested by interruptible_get_test.cc.
#include "harness/mq/interruptible_get.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "harness/core/interrupt.h"

namespace korvane {

bool InterruptibleGet(const GetCall& call, MQMD& md, MQGMO& gmo, MQLONG& data_length, MQLONG& cc,
                      MQLONG& rc) {
  using Clock = std::chrono::steady_clock;
  const MQLONG wait = gmo.WaitInterval;
  if (wait < MQWI_UNLIMITED) {
    // An interval the queue manager refuses (2090) reaches it as it is.
    call.get(call.hconn, call.hobj, &md, &gmo, call.buffer_length, call.buffer, &data_length, &cc, &rc);
    return false;
  }
  const MQMD asked = md;  // the selection (MsgId, CorrelId ...) that every slice asks for
  const bool unlimited = wait == MQWI_UNLIMITED;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(std::max<MQLONG>(wait, 0));
  bool interrupted = false;
  for (;;) {
    const std::int64_t left =
        unlimited ? kWaitSliceMs + 1
                  : std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    gmo.WaitInterval = static_cast<MQLONG>(std::clamp<std::int64_t>(left, 0, kWaitSliceMs));
    md = asked;
    call.get(call.hconn, call.hobj, &md, &gmo, call.buffer_length, call.buffer, &data_length, &cc, &rc);
    if (rc != MQRC_NO_MSG_AVAILABLE || left <= kWaitSliceMs) break;
    if (PendingInterrupt() != 0) {
      interrupted = true;
      break;
    }
  }
  gmo.WaitInterval = wait;
  return interrupted;
}

}  // namespace korvane
