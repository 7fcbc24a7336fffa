// Process definitions: the application a trigger message asks a trigger monitor to start
// (APPLTYPE, APPLICID, ENVRDATA, USERDATA, DESCR), kept in the processes table of the store
// (docs/design/kqm-store.md). Each function is one short transaction unless it says it runs in the
// caller's. Not thread-safe (one Store per thread).
#ifndef KQM_TRIGGER_PROCESS_DEF_H_
#define KQM_TRIGGER_PROCESS_DEF_H_

#include <cmqc.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kqm/store/status.h"

namespace kqm {

class Database;
class Store;

struct ProcessDef {
  std::string name;
  std::string descr;             // DESCR (64)
  int32_t appltype = MQAT_UNIX;  // APPLTYPE
  std::string applicid;          // APPLICID (256): the program to start
  std::string envrdata;          // ENVRDATA (128)
  std::string userdata;          // USERDATA (128)
};

/// Checks the name and the lengths (2046 with a text naming the attribute).
Status ValidateProcessDef(const ProcessDef& def);

/// Defines a process; an existing one is replaced with `replace`, else 2100.
Status DefineProcess(Store* store, const ProcessDef& def, bool replace);
/// Replaces the attributes of existing process def.name (2085 when unknown).
Status AlterProcess(Store* store, const ProcessDef& def);
/// Deletes process `name` (2085 when unknown).
Status DeleteProcess(Store* store, const std::string& name);
/// The definition of process `name` (2085 when unknown).
Status GetProcess(Store* store, const std::string& name, ProcessDef* def);
/// Every process, sorted by name.
Status ListProcesses(Store* store, std::vector<ProcessDef>* defs);

/// Reads process `name` in the caller's transaction: true when found; false with `*status` ok
/// when not found.
bool ReadProcess(Database* db, const std::string& name, ProcessDef* def, Status* status);

}  // namespace kqm

#endif  // KQM_TRIGGER_PROCESS_DEF_H_
