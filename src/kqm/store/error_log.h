// The error logs: what went wrong in a queue manager's store, for the people who look after it.
//
// MQI callers see only reason codes (2059, 2102, 2195 ...). The store's own text of a failure
// ("database disk image is malformed", "database or disk is full") goes to the error log of the
// queue manager, `errors.log` in its folder, one line per failure: time (UTC), process id and
// name, the MQI call that was running, the reason and the text. Failures that belong to no queue
// manager, or whose log cannot be written, go to the data root's `kqm-errors.log`. A log that
// passes 1 MiB is renamed to `errors.log.1` (`kqm-errors.log.1`), replacing the older one, so the
// logs never take more than about 4 MiB per queue manager. Writing a log never fails a call.
//
// The text is also kept as the cause of the call running on this thread, so that the kqm tool
// can print it beside the reason code. Thread-safe.
#ifndef KQM_STORE_ERROR_LOG_H_
#define KQM_STORE_ERROR_LOG_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace kqm {

/// Marks the MQI call `call` as running on this thread for its lifetime, and forgets the cause of
/// the previous call. Scopes nest (an MQPUT1 runs an open, a put and a close): the outermost
/// name is the one logged.
class CallScope {
 public:
  explicit CallScope(const char* call);
  ~CallScope();
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  bool outermost_;
};

/// Records a store failure of the queue manager whose database file is `db_path` (empty: none):
/// a line in its error log, and the cause of the current call.
void RecordStoreError(const std::string& db_path, int32_t reason, std::string_view text);

/// The store's text of the last failure recorded on this thread since the current (or last) MQI
/// call began (its first 1024 characters); empty when there was none.
std::string LastCallCause();

/// The error log of the queue manager whose database file is `db_path`, and the data root's.
std::string ErrorLogPath(const std::string& db_path);
std::string DataRootErrorLogPath();

}  // namespace kqm

#endif  // KQM_STORE_ERROR_LOG_H_
