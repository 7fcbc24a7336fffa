// Stop signals and waiting gets of the kqm tool's servers.
#include "serve_loop.h"

#include <csignal>

namespace kqm::cli {
namespace {

// A signal handler does no more than set this flag, and GetNext waits at most kPollMs per get, so
// a loop that tests StopRequested between gets soon notices a stop. CatchStopSignals also clears
// the flag, so it must run before the loop starts.
volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

}  // namespace

void CatchStopSignals() {
  g_stop = 0;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() { return g_stop != 0; }

MQLONG GetNext(Connection* connection, Queue* queue, MQMD* md, std::string* data, bool syncpoint) {
  // The caller's string doubles as the buffer: after a 10-byte message the next get offers 10
  // bytes, and a longer message takes a second round.
  if (data->empty()) data->resize(64 * 1024);
  while (true) {
    *md = MQMD{MQMD_DEFAULT};
    MQGMO gmo = {MQGMO_DEFAULT};
    gmo.Options = MQGMO_WAIT | MQGMO_FAIL_IF_QUIESCING | (syncpoint ? MQGMO_SYNCPOINT : MQGMO_NO_SYNCPOINT);
    gmo.WaitInterval = kPollMs;
    MQLONG length = 0, cc, rc;
    MQGET(connection->handle(), queue->handle(), md, &gmo, static_cast<MQLONG>(data->size()), data->data(),
          &length, &cc, &rc);
    // The message is still queued. If 65536 bytes were offered for 100000, length says 100000 and
    // the retry has room.
    if (rc == MQRC_TRUNCATED_MSG_FAILED && static_cast<size_t>(length) > data->size()) {
      data->resize(static_cast<size_t>(length));
      continue;
    }
    if (cc == MQCC_FAILED) return rc;
    data->resize(static_cast<size_t>(length));
    return 0;
  }
}

}  // namespace kqm::cli
