// Buffers: named blocks of bytes that belong to one test.
//
// A buffer holds message data to be put, data just got, the contents of a file or data built by a
// message set. It holds bytes, not a text, so it may contain zero bytes. Its data area is allocated
// zero-filled, 8 bytes longer than `buff_len` (the usable size), so a reader that treats the data as a
// text always finds a terminating zero; `data_len` counts the bytes held. A new buffer has no area.
//
// A test owns its buffers in TestInfoBlk::buffers and releases them when it ends. Single-threaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "harness/core/blocks_fwd.h"
#include "harness/core/setting_text.h"
#include "harness/core/owned.h"

namespace korvane {

/// Releases an area made by AllocateArea.
struct AreaDeleter {
  void operator()(unsigned char* area) const noexcept { std::free(area); }
};
using ByteArea = std::unique_ptr<unsigned char[], AreaDeleter>;

/// Bytes allocated behind the usable size of every area.
inline constexpr std::int64_t kAreaSlack = 8;
/// Largest usable size: the size and its slack fit a 32-bit length.
inline constexpr std::int64_t kMaxBuffLen = INT32_MAX - kAreaSlack;

struct BuffInfoBlk {
  std::string name;               ///< exact, case-sensitive
  ByteArea data;                  ///< buff_len + 8 zero-filled bytes; null when none
  std::int32_t buff_len = 0;      ///< BuffLen: usable size of the area
  std::int32_t data_len = 0;      ///< DataLen: bytes held

  bool HasData() const { return data != nullptr; }
  /// Releases the area; the buffer is then empty (BuffLen and DataLen 0).
  void Release();
};

using BufferList = std::list<Owned<BuffInfoBlk>>;

/// A zero-filled area of `buff_len` + 8 bytes; null when `buff_len` is negative or above kMaxBuffLen or
/// memory runs out. Large areas come from calloc, so untouched pages cost nothing.
ByteArea AllocateArea(std::int64_t buff_len);

/// The size that InlineData and Overlay give an area for `data_len` bytes: ((DataLen + 16) / 16 + 1) × 16.
std::int64_t FittedBuffLen(std::int64_t data_len);

/// For tests: replaces the allocation behind AllocateArea (count bytes, zero-filled, free()-able);
/// null restores calloc. Returns the previous one.
using AreaAllocator = void* (*)(std::size_t count);
AreaAllocator SetAreaAllocator(AreaAllocator allocator);

/// The buffer whose name has the same length and bytes as `name`, or none.
BuffInfoBlk* FindBuffer(const BufferList& list, std::string_view name);

/// FindBuffer in the test's list; when missing, a new empty buffer named `name` is appended. A missing
/// or empty name, or memory running out (E003 with the tag "BuffInfoBlk" and the failure flag), sets the
/// test's result to -1 and returns none.
BuffInfoBlk* LocateOrCreateBuffer(MCB& mcb, TestInfoBlk& test, const SettingText& name);

/// Makes room for `needed` more bytes behind `data_len`. Enough room already: 0. Otherwise the new
/// size is twice the old, or ((DataLen + needed) / 1024 + 1) × 1024 when that is still too small; the
/// held bytes move into a new zero-filled area, I235 is logged and 0 returned. When the new area cannot
/// be had (memory, or a size beyond kMaxBuffLen): E234, the old area stays, the failure flag, -1.
/// `data_len` is not changed: the caller appends and advances it.
int GrowBuffer(MCB& mcb, BuffInfoBlk& buffer, std::int64_t needed);

}  // namespace korvane
