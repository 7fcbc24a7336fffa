// SettingText (see setting_text.h).
#include "harness/core/setting_text.h"

#include <cstring>
#include <new>
#include <ostream>
#include <stdexcept>

namespace korvane {
namespace {

// A text kept in the word: the low byte holds its length (times two, plus the tag bit) and the other
// seven bytes its characters, in memory order.
constexpr std::size_t kTagByte = std::endian::native == std::endian::little ? 0 : sizeof(std::uintptr_t) - 1;
constexpr std::size_t kFirstChar = std::endian::native == std::endian::little ? 1 : 0;

}  // namespace

// A text kept on the heap: its holders, its length and its characters (with a closing zero).
struct SettingText::Kept {
  std::uint32_t holders;
  std::uint32_t size;
  char* text() noexcept { return reinterpret_cast<char*>(this + 1); }
};

void SettingText::Keep(std::string_view text) {
  if (text.size() <= kInlineMax) {
    unsigned char bytes[sizeof bits_] = {};
    bytes[kTagByte] = static_cast<unsigned char>(text.size() << 1 | kInlineTag);
    if (!text.empty()) std::memcpy(bytes + kFirstChar, text.data(), text.size());
    std::memcpy(&bits_, bytes, sizeof bits_);
    return;
  }
  if (text.size() >= UINT32_MAX) throw std::length_error("setting text too long");
  void* memory = ::operator new(sizeof(Kept) + text.size() + 1);
  Kept* kept = new (memory) Kept{1, static_cast<std::uint32_t>(text.size())};
  std::memcpy(kept->text(), text.data(), text.size());
  kept->text()[text.size()] = '\0';
  bits_ = reinterpret_cast<std::uintptr_t>(kept);
}

void SettingText::Share() const noexcept {
  if (kept_apart()) ++reinterpret_cast<Kept*>(bits_)->holders;
}

void SettingText::Release() noexcept {
  if (!kept_apart()) return;
  Kept* kept = reinterpret_cast<Kept*>(bits_);
  if (--kept->holders == 0) {
    kept->~Kept();
    ::operator delete(kept);
  }
}

std::string_view SettingText::operator*() const noexcept {
  if (bits_ == 0) return {};
  if ((bits_ & kInlineTag) != 0) {
    const std::size_t size = (bits_ & 0xff) >> 1;
    return {reinterpret_cast<const char*>(&bits_) + kFirstChar, size};
  }
  Kept* kept = reinterpret_cast<Kept*>(bits_);
  return {kept->text(), kept->size};
}

std::string_view SettingText::value() const {
  if (!has_value()) throw std::bad_optional_access();
  return **this;
}

std::uint32_t SettingText::holders() const noexcept {
  return kept_apart() ? reinterpret_cast<Kept*>(bits_)->holders : 0;
}

std::ostream& operator<<(std::ostream& out, const SettingText& setting) {
  if (!setting.has_value()) return out << "(missing)";
  return out << '"' << *setting << '"';
}

}  // namespace korvane
