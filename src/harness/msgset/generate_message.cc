// GenerateMessage and the writers of the element types. Tested by generate_message_test.cc.
#include "harness/msgset/generate_message.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/data/buff_info_blk.h"
#include "harness/log/message_writers.h"
#include "harness/mqmd/cmq_value.h"
#include "harness/mqmd/mqmd_fields.h"
#include "harness/msgset/msg_set.h"
#include "harness/msgset/msg_set_prepare.h"
#include "harness/values/resolve.h"

namespace korvane {
namespace {

// Size of the per-level width counters. Level 0 is the message and its children are level 1, so
// the deepest level visited is 32.
constexpr int kLevels = 33;

/// The four segment-length placeholders: flag and what is taken off the length.
struct SegLenPlaceholder {
  std::string_view text;
  // Zero is kept for elements without a placeholder, so a flag must be nonzero and unique in the
  // table.
  std::int32_t flag;
  std::int64_t less;
};
constexpr std::array<SegLenPlaceholder, 4> kSegLen = {{{"%SegLen%", 1, 0},
                                                       {"%SegLen-1%", 2, 1},
                                                       {"%SegLen-2%", 4, 2},
                                                       {"%SegLen-4%", 8, 4}}};

// Returns -1 for a character that is no hex digit; the nibble writers rely on AllHex having ruled
// that out.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Empty text passes, so an empty Hex or PD value becomes zero bytes of the element's Len.
bool AllHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return HexDigit(c) >= 0; });
}

/// Where a child's placeholder is written and how it is filled.
struct Written {
  std::int32_t flags = 0;
  std::int64_t width = 0;
  // An offset rather than a pointer, so it still holds if the buffer's storage is replaced while
  // later elements make it grow.
  std::int64_t pos = 0;
};

// Walks the message tree depth first and appends each element's bytes to the buffer. Children
// drives the walk, Node decides what a tree node means, and Element writes the bytes by type. An
// error sets both failed_ and the test's result, and the walk stops at the next failed() check.
class Generator {
 public:
  Generator(MCB& mcb, TestInfoBlk& test, BuffInfoBlk& buffer, MQMDInfoBlk* mqmd, const MsgDefBlk* def)
      : mcb_(mcb), test_(test), buffer_(buffer), mqmd_(mqmd), truncate_(def != nullptr && def->truncate) {}

  void Children(const MsgSetTreeNode& parent, int level);
  // Also true for a result or MCB failure set elsewhere, so a test whose result is already nonzero
  // generates nothing and returns -1.
  bool failed() const { return failed_ || test_.result != 0 || mcb_.Failed(); }

 private:
  void Node(const MsgSetTreeNode& node, int level, Written& out);
  void Element(const MsgSetTreeNode& node, const ElementBlk& element, std::string_view text, Written& out);
  /// Room for `width` bytes at the end; the area to write, or null (E234 already written).
  unsigned char* Reserve(std::int64_t width);
  /// A value that names an MQ constant of `kind`: its first `width` bytes are written (true).
  bool Constant(CmqElementKind kind, std::string_view text, std::int64_t width, Written& out);
  // With Len 4, a length of 6 logs E233 and fails, unless the message definition truncates; then
  // the caller goes on and must cut the value to Len itself.
  bool CheckLength(const MsgSetTreeNode& node, std::int64_t length, std::int32_t len) {
    if (len == -1 || length <= len) return true;
    if (truncate_) return true;
    LogMsg(mcb_, 233, test_.number, length, MsgSetNodePath(node), len);
    Fail();
    return false;
  }
  void Fail() {
    failed_ = true;
    test_.result = -1;
  }

  MCB& mcb_;
  TestInfoBlk& test_;
  BuffInfoBlk& buffer_;
  MQMDInfoBlk* mqmd_;
  bool truncate_;
  bool failed_ = false;
  // Entry n is the width written since the enclosing node at level n started; entry 0 covers the
  // whole message.
  std::array<std::int64_t, kLevels> running_{};
};

// The zeroing matters beyond tidiness: the Hex and PD writers OR nibbles into these bytes, and a
// Char without PadChar is padded by them.
unsigned char* Generator::Reserve(std::int64_t width) {
  if (GrowBuffer(mcb_, buffer_, width) != 0) {
    Fail();
    return nullptr;
  }
  unsigned char* at = buffer_.data.get() + buffer_.data_len;
  std::memset(at, 0, static_cast<std::size_t>(width));
  buffer_.data_len += static_cast<std::int32_t>(width);
  return at;
}

// False means the text is no resolved constant and the caller treats it as a plain value. A failed
// Reserve still returns true, so the caller stops instead of trying to write the value again.
bool Generator::Constant(CmqElementKind kind, std::string_view text, std::int64_t width, Written& out) {
  CmqElementValue cmq = ResolveCmqElementValue(mcb_, &test_, kind, text);
  if (!cmq.constant || !cmq.resolved) return false;
  unsigned char* at = Reserve(width);
  if (at != nullptr) {
    std::memcpy(at, cmq.area.data(), std::min<std::size_t>(static_cast<std::size_t>(width), cmq.area.size()));
    out.width = width;
  }
  return true;
}

void Generator::Children(const MsgSetTreeNode& parent, int level) {
  std::vector<Written> written(parent.children.size());
  for (std::size_t i = 0; i < parent.children.size(); ++i) {
    if (failed()) return;
    const MsgSetTreeNode& child = *parent.children[i];
    Node(child, level, written[i]);
    if (failed()) return;
    // The child's whole subtree is written before the next sibling, so by the end of the loop the
    // enclosing width is final.
    if (level + 1 < kLevels) Children(child, level + 1);
  }
  if (failed()) return;
  // The last child is done: the placeholders among the children receive the width written since
  // the enclosing segment (or the message) started.
  for (std::size_t i = parent.children.size(); i-- > 0;) {
    const Written& w = written[i];
    if (w.flags == 0) continue;
    std::int64_t less = 0;
    for (const auto& p : kSegLen) {
      if (w.flags == p.flag) less = p.less;
    }
    // Children at this level count toward the entry one level up. A segment of 20 bytes gives 20
    // for %SegLen% and 18 for %SegLen-2%.
    auto value = static_cast<std::uint64_t>(running_[static_cast<std::size_t>(level - 1)] - less);
    if (w.width != 1 && w.width != 2 && w.width != 4) continue;
    unsigned char* at = buffer_.data.get() + w.pos;
    // Overwrites the reserved bytes, lowest byte first: 300 in two bytes becomes 2C 01.
    for (std::int64_t b = 0; b < w.width; ++b) at[b] = static_cast<unsigned char>(value >> (8 * b));
  }
}

void Generator::Node(const MsgSetTreeNode& node, int level, Written& out) {
  out = Written{};
  // Taken before Element appends anything, so it marks the element's first byte.
  out.pos = buffer_.data_len;
  if (node.kind == NodeKind::kSegment) {
    // A segment writes no bytes of its own; its counter restarts here so that a repeated segment
    // does not include the width of the one before.
    running_[static_cast<std::size_t>(level)] = 0;
    return;
  }
  if (node.kind != NodeKind::kElement || node.definition == nullptr) return;
  const auto& element = static_cast<const ElementBlk&>(*node.definition);
  // These elements add no bytes and no width. Their text is stored as it stands, without
  // ResolveValue or the default, and an empty value leaves the field alone.
  if (node.parent != nullptr && node.parent->name == "MQMD") {
    if (mqmd_ == nullptr || !node.value || node.value->empty()) return;
    for (std::size_t f = 0; f < kMqmdFieldCount; ++f) {
      if (kMqmdFieldNames[f] == node.name && node.name != "StrucId") {
        mqmd_->fields[f] = *node.value;
      }
    }
    return;
  }
  std::string raw = node.value && !node.value->empty() ? *node.value : element.default_value.value_or("");
  std::string text;
  bool placeholder = false;
  // Only a value that is exactly the placeholder matches. Its text stays empty, so Element just
  // reserves the width, which counts too: an Int16 %SegLen% ahead of 10 bytes receives 12.
  for (const auto& p : kSegLen) {
    if (raw == p.text) {
      out.flags = p.flag;
      placeholder = true;
    }
  }
  if (!placeholder && !raw.empty()) {
    std::optional<std::string> resolved;
    if (ResolveValue(mcb_, test_, resolved, raw, true) != 0 || !resolved) return Fail();
    text = *resolved;
  }
  Element(node, element, text, out);
  // Adds the width to every enclosing level: an element at level 2 counts for its segment (entry
  // 1) and the message (entry 0).
  for (int l = 0; l < level && l < kLevels; ++l) running_[static_cast<std::size_t>(l)] += out.width;
}

void Generator::Element(const MsgSetTreeNode& node, const ElementBlk& element, std::string_view text,
                        Written& out) {
  const std::int32_t len = element.len;
  switch (element.type) {
    case ElementType::kChar: {
      if (element.cmq_values && len > 0 && Constant(CmqElementKind::kChar, text, len, out)) return;
      if (!CheckLength(node, static_cast<std::int64_t>(text.size()), len)) return;
      // A negative Len other than -1 writes nothing rather than a negative width.
      std::int64_t width = std::max<std::int64_t>(len == -1 ? static_cast<std::int64_t>(text.size()) : len, 0);
      // Cut before EndAlign widens the field, so alignment adds padding and never brings truncated
      // characters back.
      std::string_view value = text.substr(0, static_cast<std::size_t>(width));
      // Rounds up to a multiple: width 5 with EndAlign 4 becomes 8.
      if (element.end_align > 1) width = (width + element.end_align - 1) / element.end_align * element.end_align;
      unsigned char* at = Reserve(width);
      if (at == nullptr) return;
      if (!element.pad_char.empty()) std::memset(at, element.pad_char[0], static_cast<std::size_t>(width));
      // Right justification counts from the aligned width, so 5 characters in 8 bytes start at
      // offset 3.
      std::size_t start = element.justify_right ? static_cast<std::size_t>(width) - value.size() : 0;
      std::memcpy(at + start, value.data(), value.size());
      out.width = width;
      return;
    }
    case ElementType::kHex:
    case ElementType::kPD: {
      bool hex = element.type == ElementType::kHex;
      if (hex && text.substr(0, 2) == "0x") text.remove_prefix(2);
      if (hex && element.cmq_values && len > 0 && Constant(CmqElementKind::kHex, text, len, out)) return;
      if (!AllHex(text)) {
        LogMsg(mcb_, 236, test_.number, text, MsgSetNodePath(node));
        return Fail();
      }
      // An odd digit count rounds up: three digits need two bytes.
      const auto bytes = static_cast<std::int64_t>((text.size() + 1) / 2);
      if (!CheckLength(node, bytes, len)) return;
      const std::int64_t width = std::max<std::int64_t>(len == -1 ? bytes : len, 0);
      unsigned char* at = Reserve(width);
      if (at == nullptr) return;
      // When the value is truncated, only its leading digits are kept: ABC in one byte uses AB.
      const std::size_t used = std::min<std::size_t>(text.size(), static_cast<std::size_t>(2 * width));
      if (hex) {
        // Fills from the left, high nibble first, so ABC in two bytes becomes AB C0.
        for (std::size_t i = 0; i < used; ++i) {
          auto nibble = static_cast<unsigned char>(HexDigit(text[i]));
          at[i / 2] |= static_cast<unsigned char>(i % 2 == 0 ? nibble << 4 : nibble);
        }
      } else {
        // Right-aligned: the last digit used is the low nibble of the last byte.
        for (std::size_t k = 0; k < used; ++k) {
          // Digits are taken from the end backwards: 12C in three bytes becomes 00 01 2C.
          auto nibble = static_cast<unsigned char>(HexDigit(text[used - 1 - k]));
          at[static_cast<std::size_t>(width) - 1 - k / 2] |= static_cast<unsigned char>(k % 2 == 0 ? nibble : nibble << 4);
        }
      }
      out.width = width;
      return;
    }
    default: break;
  }
  // Integers.
  std::int64_t width = 1;
  if (element.type == ElementType::kInt16) width = 2;
  if (element.type == ElementType::kInt32) width = 4;
  if (element.type == ElementType::kInt64) width = 8;
  if (element.cmq_values && Constant(CmqElementKind::kInteger, text, width, out)) return;
  std::int64_t number = 0;
  // Empty text, which a placeholder also has, leaves the number at 0.
  if (!text.empty()) {
    bool digits = text != "-" && std::all_of(text.begin() + (text[0] == '-' ? 1 : 0), text.end(),
                                             [](char c) { return c >= '0' && c <= '9'; });
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // A number outside the 64-bit range fails here as well, through the from_chars error code.
    if (!digits || ec != std::errc() || end != text.data() + text.size()) {
      LogMsg(mcb_, 198, test_.number, text, MsgSetNodePath(node));
      return Fail();
    }
  }
  unsigned char* at = Reserve(width);
  if (at == nullptr) return;
  auto bits = static_cast<std::uint64_t>(number);
  // Two's complement, lowest byte first: -2 as Int16 becomes FE FF.
  for (std::int64_t b = 0; b < width; ++b) at[b] = static_cast<unsigned char>(bits >> (8 * b));
  out.width = width;
}

}  // namespace

int GenerateMessage(MCB& mcb, TestInfoBlk& test, BuffInfoBlk& buffer, const MsgSetTreeNode& message,
                    MQMDInfoBlk* mqmd) {
  if (buffer.HasData() && buffer.data_len > 0) {
    // Clears the old data over its full length while data_len still tells how long it was.
    std::memset(buffer.data.get(), 0, static_cast<std::size_t>(buffer.data_len));
  }
  buffer.data_len = 0;
  Generator generator(mcb, test, buffer, mqmd, message.msg_def);
  // Starting at level 1 leaves entry 0 of the counters to the message itself.
  generator.Children(message, 1);
  return generator.failed() ? -1 : 0;
}

}  // namespace korvane
