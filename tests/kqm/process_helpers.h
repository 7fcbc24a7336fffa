// Helpers for the cross-process tests: forked children that run a function and _exit with its
// result, and small MQI wrappers that report failures as exit codes.
#ifndef KQM_TESTS_PROCESS_HELPERS_H_
#define KQM_TESTS_PROCESS_HELPERS_H_

#include <cmqc.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "kqm/store/message_context.h"

namespace kqm {

/// Forks a child that runs `body` and exits with its return value; returns the child's pid.
inline pid_t Spawn(const std::function<int()>& body) {
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  return pid;
}

/// Waits for `pid`; returns its exit status, or 128 + signal when a signal ended it.
inline int Reap(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

/// A connection and one open queue for a child process.
struct Client {
  MQHCONN hconn = MQHC_UNUSABLE_HCONN;
  MQLONG cc = 0, rc = 0;

  bool Connect(const char* qmgr) {
    MQCHAR48 name = {};
    strncpy(name, qmgr, sizeof name);
    MQCONN(name, &hconn, &cc, &rc);
    return cc == MQCC_OK;
  }
  MQHOBJ Open(const std::string& queue, MQLONG options) {
    MQOD od = {MQOD_DEFAULT};
    SetField(od.ObjectName, queue);
    MQHOBJ h = MQHO_UNUSABLE_HOBJ;
    MQOPEN(hconn, &od, options, &h, &cc, &rc);
    return h;
  }
  bool Put(MQHOBJ h, const std::string& data, MQLONG options = MQPMO_NO_SYNCPOINT,
           MQLONG persistence = MQPER_NOT_PERSISTENT) {
    MQMD md = {MQMD_DEFAULT};
    md.Persistence = persistence;
    MQPMO pmo = {MQPMO_DEFAULT};
    pmo.Options = options;
    MQPUT(hconn, h, &md, &pmo, static_cast<MQLONG>(data.size()), const_cast<char*>(data.data()),
          &cc, &rc);
    return cc == MQCC_OK;
  }
  /// Gets one message; false with rc set when none (2033) or on failure.
  bool Get(MQHOBJ h, std::string* data, MQLONG options = MQGMO_NO_SYNCPOINT, MQLONG wait = 0,
           MQMD* md_out = nullptr) {
    MQMD md = {MQMD_DEFAULT};
    MQGMO gmo = {MQGMO_DEFAULT};
    gmo.Options = options;
    gmo.WaitInterval = wait;
    char buffer[1024];
    MQLONG length = 0;
    MQGET(hconn, h, &md, &gmo, sizeof buffer, buffer, &length, &cc, &rc);
    if (cc != MQCC_OK) return false;
    data->assign(buffer, static_cast<size_t>(length));
    if (md_out) *md_out = md;
    return true;
  }
  bool Commit() {
    MQCMIT(hconn, &cc, &rc);
    return cc == MQCC_OK;
  }
  void Disconnect() { MQDISC(&hconn, &cc, &rc); }
};

}  // namespace kqm

#endif  // KQM_TESTS_PROCESS_HELPERS_H_
