// SettingText: a command's setting as the script gave it, missing, empty or a text, in one word.
//
// A script leaves most settings of a command out, and most of those it gives are short, so a setting
// is kept in eight bytes: missing is all zero bits; a text of up to seven bytes is kept in the word
// itself; a longer one is kept once on the heap with a count of its holders, so that copying a
// setting (from the Defaults section or a built-in default into every command) shares the text
// instead of copying it. A kept text never changes: assigning a setting replaces what it holds.
//
// The interface is that of std::optional<std::string> as the command blocks use it, except that the
// text is read as a std::string_view (`*s`, `s->size()`, `s.value()`); `value_or` gives a
// std::string. Counting is not atomic: a setting and its copies belong to one thread.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

class SettingText {
 public:
  SettingText() noexcept = default;
  SettingText(std::nullopt_t) noexcept {}  // NOLINT: as std::optional
  SettingText(std::string_view text) { Keep(text); }  // NOLINT
  SettingText(const std::string& text) { Keep(text); }  // NOLINT
  SettingText(const char* text) { Keep(text); }  // NOLINT
  SettingText(const std::optional<std::string>& text) {  // NOLINT
    if (text) Keep(*text);
  }
  SettingText(const SettingText& other) noexcept : bits_(other.bits_) { Share(); }
  /// As with std::optional, a setting moved from still has a value (empty) when it had one.
  SettingText(SettingText&& other) noexcept : bits_(other.bits_) { other.bits_ = other.MovedFrom(); }
  ~SettingText() { Release(); }

  SettingText& operator=(const SettingText& other) noexcept {
    if (this != &other) {
      other.Share();
      Release();
      bits_ = other.bits_;
    }
    return *this;
  }
  SettingText& operator=(SettingText&& other) noexcept {
    if (this != &other) {
      Release();
      bits_ = other.bits_;
      other.bits_ = other.MovedFrom();
    }
    return *this;
  }
  SettingText& operator=(std::nullopt_t) noexcept {
    reset();
    return *this;
  }
  SettingText& operator=(std::string_view text) { return *this = SettingText(text); }
  SettingText& operator=(const std::string& text) { return *this = SettingText(text); }
  SettingText& operator=(const char* text) { return *this = SettingText(text); }
  SettingText& operator=(const std::optional<std::string>& text) { return *this = SettingText(text); }

  bool has_value() const noexcept { return bits_ != 0; }
  explicit operator bool() const noexcept { return has_value(); }

  /// The text; empty when missing (check has_value() first, as with std::optional).
  std::string_view operator*() const noexcept;
  /// The text; std::bad_optional_access when missing.
  std::string_view value() const;
  std::string value_or(std::string_view fallback) const {
    return has_value() ? std::string(**this) : std::string(fallback);
  }

  /// `s->empty()`, `s->size()` and the like on the text.
  struct Arrow {
    std::string_view text;
    const std::string_view* operator->() const noexcept { return &text; }
  };
  Arrow operator->() const noexcept { return Arrow{**this}; }

  void reset() noexcept {
    Release();
    bits_ = 0;
  }
  /// Makes the setting an empty text.
  void emplace() noexcept {
    Release();
    bits_ = kInlineTag;
  }
  void emplace(std::string_view text) { *this = SettingText(text); }

  /// True when the text is kept on the heap (longer than seven bytes).
  bool kept_apart() const noexcept { return has_value() && (bits_ & kInlineTag) == 0; }
  /// How many settings hold this setting's text when it is kept apart; 0 otherwise.
  std::uint32_t holders() const noexcept;

  friend bool operator==(const SettingText& a, const SettingText& b) noexcept {
    if (a.has_value() != b.has_value()) return false;
    return !a.has_value() || *a == *b;
  }
  friend bool operator==(const SettingText& a, std::nullopt_t) noexcept { return !a.has_value(); }
  friend bool operator==(const SettingText& a, std::string_view b) noexcept {
    return a.has_value() && *a == b;
  }
  friend bool operator==(const SettingText& a, const std::string& b) noexcept {
    return a == std::string_view(b);
  }
  friend bool operator==(const SettingText& a, const char* b) noexcept { return a == std::string_view(b); }
  friend bool operator==(const SettingText& a, const std::optional<std::string>& b) noexcept {
    if (a.has_value() != b.has_value()) return false;
    return !a.has_value() || *a == *b;
  }

 private:
  static constexpr std::size_t kInlineMax = 7;
  static constexpr std::uintptr_t kInlineTag = 1;  // low bit of the word: the text is in the word
  struct Kept;

  std::uintptr_t MovedFrom() const noexcept { return has_value() ? kInlineTag : 0; }
  void Keep(std::string_view text);
  void Share() const noexcept;
  void Release() noexcept;

  std::uintptr_t bits_ = 0;
};

static_assert(sizeof(SettingText) == sizeof(void*));

/// Writes the text, or "(missing)" (for test failure messages).
std::ostream& operator<<(std::ostream& out, const SettingText& setting);

}  // namespace korvane
