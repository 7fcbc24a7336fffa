// Set-up shared by the kqm benchmarks: a queue manager BENCH in a data root of its own with a
// local queue BENCH.Q, a connection with the queue open, and the checkpoint mode chosen by
// $KQM_BENCH_CHECKPOINT.
#ifndef BENCH_KQM_BENCH_SETUP_H_
#define BENCH_KQM_BENCH_SETUP_H_

#include <cmqc.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "kqm/store/data_root.h"
#include "kqm/store/queue_managers.h"
#include "kqm/store/store.h"
#include "kqm/store/wal_checkpointer.h"

namespace bench {

/// Defines local queue `name` on BENCH, deep enough for any run; false with a message on stderr
/// when it cannot.
inline bool DefineBenchQueue(const std::string& name) {
  std::unique_ptr<kqm::Store> store;
  kqm::Status s = kqm::Store::Open("BENCH", &store);
  kqm::QueueDef def = kqm::QueueDef::Defaults(name, kqm::QueueType::kLocal);
  def.maxdepth = kqm::kMaxQueueDepthLimit;
  if (s.ok()) s = store->DefineQueue(def, false);
  if (!s.ok()) fprintf(stderr, "cannot define %s: %s\n", name.c_str(), s.ToString().c_str());
  return s.ok();
}

/// Makes `folder` (a new temporary folder when empty) the data root and creates BENCH with
/// BENCH.Q (deep enough for any run); false with a message on stderr when it cannot.
inline bool CreateBenchQueueManager(std::string* folder) {
  if (folder->empty()) {
    char tmpl[] = "/tmp/kqm-bench-XXXXXX";
    const char* made = mkdtemp(tmpl);
    if (!made) {
      perror("mkdtemp");
      return false;
    }
    *folder = made;
  }
  setenv("KQM_DATA", folder->c_str(), 1);
  kqm::Status s = kqm::CreateQueueManager("BENCH", kqm::CreateOptions());
  if (!s.ok()) {
    fprintf(stderr, "create: %s\n", s.ToString().c_str());
    return false;
  }
  return DefineBenchQueue("BENCH.Q");
}

/// KQM_BENCH_CHECKPOINT=sqlite: SQLite's automatic checkpoint inside the commit (the former
/// behaviour), for a before/after comparison; anything else: the default (background thread).
inline const char* ApplyCheckpointModeFromEnvironment() {
  const char* mode = getenv("KQM_BENCH_CHECKPOINT");
  if (mode && strcmp(mode, "sqlite") == 0) {
    kqm::WalCheckpointSettings settings;
    settings.mode = kqm::WalCheckpointMode::kSqliteAutomatic;
    kqm::SetWalCheckpointSettings(settings);
    return "SQLite's automatic checkpoint in the commit";
  }
  return "background checkpoint thread";
}

/// Exits with a message when an MQI call failed.
inline void Check(MQLONG cc, MQLONG rc, const char* what) {
  if (cc != MQCC_OK) {
    fprintf(stderr, "%s failed: cc %d rc %d\n", what, cc, rc);
    exit(1);
  }
}

/// One connection with BENCH.Q open for output and for shared input.
struct Mqi {
  MQHCONN hconn = MQHC_UNUSABLE_HCONN;
  MQHOBJ out = MQHO_UNUSABLE_HOBJ, in = MQHO_UNUSABLE_HOBJ;

  void Open(const char* qmgr) {
    MQLONG cc, rc;
    MQCHAR48 name = {};
    memcpy(name, qmgr, std::min(strlen(qmgr), sizeof name));
    MQCONN(name, &hconn, &cc, &rc);
    Check(cc, rc, "MQCONN");
    MQOD od = {MQOD_DEFAULT};
    memcpy(od.ObjectName, "BENCH.Q", 7);
    MQOPEN(hconn, &od, MQOO_OUTPUT, &out, &cc, &rc);
    Check(cc, rc, "MQOPEN");
    MQOPEN(hconn, &od, MQOO_INPUT_SHARED, &in, &cc, &rc);
    Check(cc, rc, "MQOPEN");
  }
  void Put(const std::string& data, MQLONG persistence, MQLONG options) {
    MQMD md = {MQMD_DEFAULT};
    md.Persistence = persistence;
    MQPMO pmo = {MQPMO_DEFAULT};
    pmo.Options = options;
    MQLONG cc, rc;
    MQPUT(hconn, out, &md, &pmo, static_cast<MQLONG>(data.size()), const_cast<char*>(data.data()),
          &cc, &rc);
    Check(cc, rc, "MQPUT");
  }
  void Get(char* buffer, MQLONG size, MQLONG options) {
    MQMD md = {MQMD_DEFAULT};
    MQGMO gmo = {MQGMO_DEFAULT};
    gmo.Options = options;
    MQLONG cc, rc, length;
    MQGET(hconn, in, &md, &gmo, size, buffer, &length, &cc, &rc);
    Check(cc, rc, "MQGET");
  }
  void Commit() {
    MQLONG cc, rc;
    MQCMIT(hconn, &cc, &rc);
    Check(cc, rc, "MQCMIT");
  }
  void Close() {
    MQLONG cc, rc;
    MQCLOSE(hconn, &out, MQCO_NONE, &cc, &rc);
    MQCLOSE(hconn, &in, MQCO_NONE, &cc, &rc);
    MQDISC(&hconn, &cc, &rc);
    Check(cc, rc, "MQDISC");
  }
};

}  // namespace bench

#endif  // BENCH_KQM_BENCH_SETUP_H_
