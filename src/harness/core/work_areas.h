// The fixed parse work areas of the MCB: per-depth element names and codes, and the 39 attribute
// buffers. Every buffer is 260 bytes and holds a value of at most 256 characters plus its
// terminating zero; the parsers refuse longer values before copying.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

inline constexpr std::size_t kWorkBufferSize = 260;
inline constexpr std::size_t kMaxValueLength = 256;
/// The script parser tracks element depths 0 to 16.
inline constexpr int kMaxParseDepth = 16;
inline constexpr int kParseDepths = kMaxParseDepth + 1;
inline constexpr std::size_t kErrorWorkBufferSize = 4100;

/// One zero-terminated value of at most 256 characters.
struct WorkBuffer {
  std::array<char, kWorkBufferSize> bytes{};

  const char* c_str() const { return bytes.data(); }
  std::string_view view() const { return std::string_view(bytes.data()); }
  bool empty() const { return bytes[0] == '\0'; }
  void Clear() { bytes.fill('\0'); }
  /// Copies at most 256 characters and terminates them. Returns false when `value` was longer
  /// (the first 256 characters are kept).
  bool Set(std::string_view value) {
    bool fits = value.size() <= kMaxValueLength;
    std::size_t n = fits ? value.size() : kMaxValueLength;
    Clear();
    value.copy(bytes.data(), n);
    return fits;
  }
};

/// The attribute names, in the order of the MCB's attribute buffers.
enum class Attr : std::int32_t {
  kName, kFormat, kOutputFormat, kMQMD, kRFH2, kR1, kR2, kFrom, kTo, kIncr, kCond, kMode,
  kInterval, kPos, kLen, kType, kMsgSep, kSegSep, kElementSep, kMinOccurs, kMaxOccurs, kCCSID,
  kEncoding, kMsgSetName, kMsgNum, kOffset, kJustify, kPadChar, kEndAlign, kCmqValues, kTruncate,
  kList, kDataVar, kConnection, kOf, kIn, kDelimiter, kFileExtension, kRem, kPercentile, kMaxMs,
  kStatistic, kDataLimit, kDetail,
};
inline constexpr int kAttributeCount = 44;

/// "Name", "Format", ... as written in the documents.
std::string_view AttributeName(Attr attr);
/// Allocation tag of the attribute's buffer: "MCB NameBuffer", "MCB FileExtensionBuffer", ...
std::string AttributeBufferTag(Attr attr);
/// The attribute with exactly this (case-sensitive) name, if any.
std::optional<Attr> FindAttribute(std::string_view name);

struct AttributeBuffers {
  std::array<WorkBuffer, kAttributeCount> buffers{};

  WorkBuffer& operator[](Attr attr) { return buffers[static_cast<std::size_t>(attr)]; }
  const WorkBuffer& operator[](Attr attr) const { return buffers[static_cast<std::size_t>(attr)]; }
  void Clear() {
    for (auto& b : buffers) b.Clear();
  }
};

/// Name and element code of the open element at each depth 0 to 16.
struct ElementStack {
  std::array<WorkBuffer, kParseDepths> names{};
  std::array<std::int32_t, kParseDepths> codes{};

  void Clear() {
    for (auto& n : names) n.Clear();
    codes.fill(0);
  }
};

}  // namespace korvane
