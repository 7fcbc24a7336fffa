// Status: the result of a kqm operation: ok, or an MQ reason code (MQRC_* or MQRCCF_*) and a text
// that says why. Cheap to copy; kqm never throws across its boundary, it returns one of these.
#ifndef KQM_STORE_STATUS_H_
#define KQM_STORE_STATUS_H_

#include <cstdint>
#include <string>
#include <utility>

namespace kqm {

class Status {
 public:
  Status() = default;
  static Status OK() { return Status(); }
  /// A failure with `reason` (never 0) and a human-readable text.
  static Status Error(int32_t reason, std::string text) { return Status(reason, std::move(text)); }

  bool ok() const { return reason_ == 0; }
  int32_t reason() const { return reason_; }
  const std::string& text() const { return text_; }
  /// "2085: unknown object name APP.Q" style, or "OK".
  std::string ToString() const;

 private:
  Status(int32_t reason, std::string text) : reason_(reason), text_(std::move(text)) {}
  int32_t reason_ = 0;
  std::string text_;
};

}  // namespace kqm

#endif  // KQM_STORE_STATUS_H_
