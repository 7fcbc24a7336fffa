// Status formatting.
#include "kqm/store/status.h"

namespace kqm {

std::string Status::ToString() const {
  if (ok()) return "OK";
  return std::to_string(reason_) + ": " + text_;
}

}  // namespace kqm
