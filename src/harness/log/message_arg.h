// One argument of a catalogue message. The writers take their arguments as a typed list instead of C
// varargs, so a number, a real or a text always reaches the conversion that the catalogue text asks for
// in a defined way, and a text from a script is only ever data, never a format.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "harness/core/setting_text.h"

namespace korvane {

class MsgArg {
 public:
  enum class Kind { kInteger, kReal, kText, kMissingText };

  template <std::integral T>
  MsgArg(T value) : kind_(Kind::kInteger), integer_(static_cast<std::int64_t>(value)) {}
  template <typename T>
    requires std::is_enum_v<T>
  MsgArg(T value) : kind_(Kind::kInteger), integer_(static_cast<std::int64_t>(value)) {}
  MsgArg(double value) : kind_(Kind::kReal), real_(value) {}
  MsgArg(float value) : kind_(Kind::kReal), real_(value) {}
  /// A null pointer is a missing text, shown as "(null)".
  MsgArg(const char* text) : kind_(text ? Kind::kText : Kind::kMissingText), text_(text ? text : "") {}
  MsgArg(std::nullptr_t) : kind_(Kind::kMissingText) {}
  MsgArg(std::string_view text) : kind_(Kind::kText), text_(text) {}
  MsgArg(const std::string& text) : kind_(Kind::kText), text_(text) {}
  MsgArg(const std::optional<std::string>& text)
      : kind_(text ? Kind::kText : Kind::kMissingText), text_(text ? std::string_view(*text) : "") {}
  MsgArg(const SettingText& text)
      : kind_(text ? Kind::kText : Kind::kMissingText), text_(text ? *text : std::string_view()) {}
  /// Other pointers are not message arguments.
  template <typename T>
  MsgArg(const T*) = delete;

  Kind kind() const { return kind_; }
  std::int64_t integer() const { return integer_; }
  double real() const { return real_; }
  /// The text; empty for a missing text and for numbers.
  std::string_view text() const { return text_; }

 private:
  Kind kind_;
  std::int64_t integer_ = 0;
  double real_ = 0.0;
  std::string_view text_;
};

using MsgArgs = std::span<const MsgArg>;

/// The arguments of one message as a list that lives until the end of the caller's statement.
template <typename... Args>
std::array<MsgArg, sizeof...(Args)> MakeMsgArgs(const Args&... args) {
  return {MsgArg(args)...};
}

}  // namespace korvane
