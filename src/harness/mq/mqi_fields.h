// Moving texts into and out of the fixed character fields of the MQI structures.
//
// An MQI character field (MQCHAR48 and the like) has no terminating null: a text is copied into it
// cut to the field's size and padded with nulls, which the queue manager reads as blanks; a field is
// read back up to its first null (or its whole size) without leading and trailing white space.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace korvane {

/// Copies at most N characters of `text` into `field`; the rest of the field is nulls.
template <std::size_t N>
void SetMqField(char (&field)[N], std::string_view text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), text.size() < N ? text.size() : N);
}

/// The text of a character field of `size` bytes, up to its first null, trimmed of white space.
std::string TrimmedMqField(const char* field, std::size_t size);

template <std::size_t N>
std::string TrimmedMqField(const char (&field)[N]) {
  return TrimmedMqField(field, N);
}

}  // namespace korvane
