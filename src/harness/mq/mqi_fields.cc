// Covered by mqi_fields_test.cc.
#include "harness/mq/mqi_fields.h"

namespace korvane {
namespace {

// Compares with fixed characters, so trimming does not vary with the process locale as isspace
// would.
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::string TrimmedMqField(const char* field, std::size_t size) {
  // The end is found before trimming, so bytes after a null are ignored; the size bound matters
  // because a full field has no null.
  std::size_t end = 0;
  while (end < size && field[end] != '\0') ++end;
  std::size_t begin = 0;
  while (begin < end && IsWhite(field[begin])) ++begin;
  while (end > begin && IsWhite(field[end - 1])) --end;
  return std::string(field + begin, end - begin);
}

}  // namespace korvane
