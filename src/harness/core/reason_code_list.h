// A list of at most 16 MQ reason codes (SuppressRC, ContinueOnRC, BreakOnRC).
//
// Most commands have no list, so the codes live on the heap from the first one added: an empty
// list is a count and a null pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace korvane {

/// The room of a list's codes: none until the first code, then room for all sixteen.
class ReasonCodeStore {
 public:
  static constexpr int kRoom = 16;

  ReasonCodeStore() noexcept = default;
  ReasonCodeStore(const ReasonCodeStore& other) { *this = other; }
  ReasonCodeStore(ReasonCodeStore&&) noexcept = default;
  ReasonCodeStore& operator=(const ReasonCodeStore& other) {
    if (this == &other) return *this;
    if (!other.codes_) {
      codes_.reset();
      return *this;
    }
    Reserve();
    for (int i = 0; i < kRoom; ++i) codes_[i] = other.codes_[i];
    return *this;
  }
  ReasonCodeStore& operator=(ReasonCodeStore&&) noexcept = default;

  /// The codes, or null while there is no room.
  const std::int32_t* data() const noexcept { return codes_.get(); }
  std::int32_t operator[](std::size_t i) const noexcept { return codes_[i]; }
  /// Makes the room (zero codes) unless it is there.
  void Reserve() {
    if (!codes_) codes_ = std::make_unique<std::int32_t[]>(kRoom);
  }
  void Set(std::size_t i, std::int32_t code) { codes_[i] = code; }

 private:
  std::unique_ptr<std::int32_t[]> codes_;
};

struct ReasonCodeList {
  static constexpr int kMaxCodes = ReasonCodeStore::kRoom;

  std::int32_t count = 0;
  ReasonCodeStore codes;

  /// Appends a code; false (and no change) when the list already holds 16.
  bool Add(std::int32_t code) {
    if (count >= kMaxCodes) return false;
    codes.Reserve();
    codes.Set(static_cast<std::size_t>(count++), code);
    return true;
  }
  bool Contains(std::int32_t code) const {
    for (int i = 0; i < count; ++i) {
      if (codes[static_cast<std::size_t>(i)] == code) return true;
    }
    return false;
  }
  void Clear() { *this = ReasonCodeList{}; }
};

}  // namespace korvane
