// Resolves random text as an MQ constant-name value of every family, and as a message-set element
// value of every kind, into fields that hold the marker or a default. Nothing may crash, write beyond
// the family's width or fail the run.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "harness/mqmd/cmq_value.h"
#include "quiet_run.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::string_view text(reinterpret_cast<const char*>(data), size);

  QuietRun run;
  MCB& mcb = run.mcb;
  TestInfoBlk& test = run.test;

  for (std::size_t i = 0; i < kCmqFamilyCount; ++i) {
    const CmqFamily family = static_cast<CmqFamily>(i);
    const std::size_t width = CmqFamilyOf(family).width;
    std::vector<unsigned char> field(width + 8, 0xa5);
    std::memcpy(field.data(), &kCmqMarker, std::min(width, sizeof kCmqMarker));
    ResolveCmqValue(mcb, &test, field, std::nullopt, text, family);
    for (std::size_t b = width; b < field.size(); ++b) FuzzCheck(field[b] == 0xa5);
    MQLONG value = 0;
    ResolveCmqValue(mcb, &test, value, 0, text, family);
  }
  for (CmqElementKind kind : {CmqElementKind::kChar, CmqElementKind::kHex, CmqElementKind::kInteger}) {
    CmqElementValue v = ResolveCmqElementValue(mcb, &test, kind, text);
    FuzzCheck(v.constant == CmqElementFamily(kind, text).has_value());
    if (!v.constant) FuzzCheck(!v.resolved);
  }
  FuzzCheck(test.result == 0);
  FuzzCheck(!mcb.Failed());
  return 0;
}
