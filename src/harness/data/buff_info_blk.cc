// Buffer records, their areas, lookup, creation and growth.
#include "harness/data/buff_info_blk.h"

#include <cstring>
#include <new>

#include "harness/core/alloc_failure.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/log/catalogue.h"

namespace korvane {
namespace {

void* ZeroFilled(std::size_t count) { return std::calloc(count, 1); }

// Shared by every AllocateArea call, so a replacement stays in force until SetAreaAllocator is
// called again.
AreaAllocator g_allocator = ZeroFilled;

}  // namespace

void BuffInfoBlk::Release() {
  data.reset();
  buff_len = 0;
  data_len = 0;
}

ByteArea AllocateArea(std::int64_t buff_len) {
  // The range is checked before the sum and the cast: a negative length would otherwise become a
  // huge or wrongly small count.
  if (buff_len < 0 || buff_len > kMaxBuffLen) return nullptr;
  return ByteArea(static_cast<unsigned char*>(g_allocator(static_cast<std::size_t>(buff_len + kAreaSlack))));
}

// The result is a multiple of 16 that exceeds data_len by 17 to 32 bytes: 15 gives 31 / 16 + 1 = 2
// blocks, or 32, while 16 gives 3 blocks, or 48.
std::int64_t FittedBuffLen(std::int64_t data_len) { return ((data_len + 16) / 16 + 1) * 16; }

AreaAllocator SetAreaAllocator(AreaAllocator allocator) {
  AreaAllocator previous = g_allocator;
  g_allocator = allocator != nullptr ? allocator : ZeroFilled;
  return previous;
}

BuffInfoBlk* FindBuffer(const BufferList& list, std::string_view name) {
  for (const Owned<BuffInfoBlk>& buffer : list) {
    if (buffer && buffer->name == name) return buffer.get();
  }
  return nullptr;
}

BuffInfoBlk* LocateOrCreateBuffer(MCB& mcb, TestInfoBlk& test, const SettingText& name) {
  if (!name || name->empty()) {
    test.result = -1;
    return nullptr;
  }
  if (BuffInfoBlk* found = FindBuffer(test.buffers, *name)) return found;
  try {
    Owned<BuffInfoBlk> buffer = MakeOwned<BuffInfoBlk>();
    buffer->name = *name;
    test.buffers.push_back(std::move(buffer));
    // The local owner has handed its block to the list, so the pointer must be read from there.
    return test.buffers.back().get();
  } catch (const std::bad_alloc&) {
    ReportAllocFailure(mcb, sizeof(BuffInfoBlk) + name->size(), "BuffInfoBlk", __LINE__, __FILE__, AllocReport::kLog);
    test.result = -1;
    return nullptr;
  }
}

int GrowBuffer(MCB& mcb, BuffInfoBlk& buffer, std::int64_t needed) {
  const std::int64_t old_len = buffer.buff_len;
  const std::int64_t held = buffer.data_len;
  if (old_len - held >= needed) return 0;
  // Worked out in 64 bits, so doubling a 32-bit length cannot overflow before AllocateArea checks
  // the range.
  std::int64_t new_len = old_len * 2;
  if (new_len < held + needed) new_len = ((held + needed) / 1024 + 1) * 1024;
  ByteArea area = AllocateArea(new_len);
  if (!area) {
    LogMsg(mcb, 234, buffer.name, new_len);
    mcb.Fail();
    return -1;
  }
  // The copy must come before the assignment below, which frees the old area. Only the held bytes
  // are copied, so the rest of the new area keeps its zeros.
  if (buffer.data && held > 0) std::memcpy(area.get(), buffer.data.get(), static_cast<std::size_t>(held));
  buffer.data = std::move(area);
  // The narrowing loses nothing, since AllocateArea has refused sizes above kMaxBuffLen.
  buffer.buff_len = static_cast<std::int32_t>(new_len);
  LogMsg(mcb, 235, buffer.name, old_len, new_len);
  return 0;
}

}  // namespace korvane
