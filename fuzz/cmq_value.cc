// Resolves random text as an MQ constant-name value of every family, and as a message-set element
// value of every kind, into fields that hold the marker or a default. Nothing may crash, write beyond
// the family's width or fail the run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/log/console.h"
#include "harness/mqmd/cmq_value.h"

namespace {

using namespace korvane;

std::FILE* NullStream() {
  static std::FILE* null = std::fopen("/dev/null", "w");
  return null;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::string_view text(reinterpret_cast<const char*>(data), size);

  SetConsoleStream(NullStream());
  MCB mcb;
  mcb.control = std::make_unique<ControlInfoBlk>();
  mcb.control->log_stream.reset(NullStream());
  TestInfoBlk test;
  test.number = 1;

  for (std::size_t i = 0; i < kCmqFamilyCount; ++i) {
    const CmqFamily family = static_cast<CmqFamily>(i);
    const std::size_t width = CmqFamilyOf(family).width;
    std::vector<unsigned char> field(width + 8, 0xa5);
    std::memcpy(field.data(), &kCmqMarker, sizeof kCmqMarker);
    ResolveCmqValue(mcb, &test, field, std::nullopt, text, family);
    for (std::size_t b = width; b < field.size(); ++b) Check(field[b] == 0xa5);
    MQLONG value = 0;
    ResolveCmqValue(mcb, &test, value, 0, text, family);
  }
  for (CmqElementKind kind : {CmqElementKind::kChar, CmqElementKind::kHex, CmqElementKind::kInteger}) {
    CmqElementValue v = ResolveCmqElementValue(mcb, &test, kind, text);
    Check(v.constant == CmqElementFamily(kind, text).has_value());
    if (!v.constant) Check(!v.resolved);
  }
  Check(test.result == 0);
  Check(!mcb.Failed());

  mcb.control->log_stream.release();  // the shared null stream stays open
  return 0;
}
