// Splits random bytes as the RFH2 header of a received message. The first byte picks the integer
// encoding of the data (even: 546, odd: 273); the rest is the message data. The split must succeed or
// fail with a defined result, never read past the data; a header that splits must convert between the
// encodings and back unchanged, and build again from its folders into no more than it occupied.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "harness/mqmd/rfh2_header.h"
#include "quiet_run.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  const std::int32_t encoding = (data[0] & 1) ? 273 : 546;
  // An exactly sized copy, so that any read past the end is caught.
  const std::size_t length = size - 1;
  auto message = std::make_unique<unsigned char[]>(length ? length : 1);
  std::memcpy(message.get(), data + 1, length);
  std::span<const unsigned char> bytes(message.get(), length);

  QuietRun run;
  MCB& mcb = run.mcb;
  TestInfoBlk& test = run.test;

  const bool sound = !CheckRfh2Layout(bytes, encoding).has_value();
  Rfh2Split split;
  int rc = SplitRfh2(mcb, test, bytes, encoding, split);
  FuzzCheck(rc == 0 || rc == -1);
  FuzzCheck(rc == test.result);
  FuzzCheck(!mcb.Failed());
  if (!sound) FuzzCheck(rc == -1);
  if (rc == 0) {
    FuzzCheck(split.rfh2 != nullptr);
    FuzzCheck(split.struc_length >= kRfh2FixedLength && split.struc_length <= length);
    FuzzCheck(split.rfh2->encoding_set);
    // Folders end at their first null, so the rebuilt header is never longer than the received one.
    FuzzCheck(Rfh2Length(*split.rfh2) <= split.struc_length);
    FuzzCheck(static_cast<std::size_t>(split.rfh2->folder_data_length) + kRfh2FixedLength == Rfh2Length(*split.rfh2));
    std::vector<unsigned char> rebuilt = BuildRfh2(*split.rfh2, encoding);
    FuzzCheck(!CheckRfh2Layout(rebuilt, encoding).has_value());
  } else {
    FuzzCheck(split.rfh2 == nullptr);
  }

  std::vector<unsigned char> copy(bytes.begin(), bytes.end());
  const std::int32_t other = encoding == 273 ? 546 : 273;
  bool converted = ConvertRfh2Encoding(copy, encoding, other);
  FuzzCheck(converted == sound);
  if (converted) {
    FuzzCheck(!CheckRfh2Layout(copy, other).has_value());
    FuzzCheck(ConvertRfh2Encoding(copy, other, encoding));
  }
  FuzzCheck(std::equal(copy.begin(), copy.end(), bytes.begin(), bytes.end()));
  return 0;
}
