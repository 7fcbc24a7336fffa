// The MQRFH2 header: layout check, encoding conversion, build and split. Covered by rfh2_test.cc and
// fuzz/rfh2_split.cc.
#include "harness/mqmd/rfh2_header.h"

#include <cmqc.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/log/catalogue.h"
#include "harness/mqmd/rfh2_folders.h"

namespace korvane {
namespace {

// Checks, converts, builds and splits MQRFH2 headers in either integer byte order. CheckRfh2Layout
// comes first on data from outside, because ForEachFolder then follows the length fields with no
// bounds checks of its own. WriteRfh2 lays the header out in native order and leaves the byte
// order to ConvertRfh2Encoding, which reverses the integers in place. SplitRfh2 gathers the
// folders in a block of its own and hands it over only when all of them have names.
constexpr std::size_t kVersionAt = offsetof(MQRFH2, Version);
constexpr std::size_t kStrucLengthAt = offsetof(MQRFH2, StrucLength);
constexpr std::size_t kEncodingAt = offsetof(MQRFH2, Encoding);
constexpr std::size_t kCcsidAt = offsetof(MQRFH2, CodedCharSetId);
constexpr std::size_t kFormatAt = offsetof(MQRFH2, Format);
constexpr std::size_t kFlagsAt = offsetof(MQRFH2, Flags);
constexpr std::size_t kNameValueCcsidAt = offsetof(MQRFH2, NameValueCCSID);
// The offsets come from the struct and the folder walks start at the constant, so the two sizes
// must agree.
static_assert(sizeof(MQRFH2) == kRfh2FixedLength);

constexpr std::int32_t kDefaultRfh2Encoding = MQENC_NATIVE;
constexpr std::int32_t kDefaultRfh2Ccsid = MQCCSI_INHERIT;
constexpr std::int32_t kNameValueCcsid = 1208;

std::uint32_t Reversed(std::uint32_t v) {
  // 0x01020304 becomes 0x04030201; the masks pick out the two middle bytes.
  return (v >> 24) | ((v >> 8) & 0x0000ff00u) | ((v << 8) & 0x00ff0000u) | (v << 24);
}

bool IsNative(std::int32_t encoding) { return IntegerEncoding(encoding) == kNativeIntegerEncoding; }

void WriteNative(std::span<unsigned char> data, std::size_t offset, std::int32_t value) {
  // memcpy works at an unaligned offset, which occurs after a folder whose length is not a
  // multiple of 4.
  std::memcpy(data.data() + offset, &value, sizeof value);
}

void ReverseInPlace(std::span<unsigned char> data, std::size_t offset) {
  std::uint32_t v = 0;
  std::memcpy(&v, data.data() + offset, sizeof v);
  v = Reversed(v);
  std::memcpy(data.data() + offset, &v, sizeof v);
}

/// Calls `folder(length_offset, length)` for each folder of a header whose layout was checked.
template <typename Visit>
void ForEachFolder(std::span<const unsigned char> data, std::int32_t encoding, Visit folder) {
  // StrucLength is read once, in the given encoding, so the header must still be in that byte
  // order when the walk starts.
  std::size_t end = static_cast<std::size_t>(ReadEncodedInteger(data, kStrucLengthAt, encoding));
  std::size_t at = kRfh2FixedLength;
  while (at < end) {
    std::size_t length = static_cast<std::size_t>(ReadEncodedInteger(data, at, encoding));
    folder(at, length);
    at += 4 + length;
  }
}

}  // namespace

std::int32_t ReadEncodedInteger(std::span<const unsigned char> data, std::size_t offset, std::int32_t encoding) {
  std::uint32_t v = 0;
  std::memcpy(&v, data.data() + offset, sizeof v);
  if (!IsNative(encoding)) v = Reversed(v);
  return static_cast<std::int32_t>(v);
}

std::optional<std::string> CheckRfh2Layout(std::span<const unsigned char> data, std::int32_t encoding) {
  if (data.size() < kRfh2FixedLength) {
    return "Message data of " + std::to_string(data.size()) + " bytes is too short for an RFH2 header of " +
           std::to_string(kRfh2FixedLength) + " bytes";
  }
  std::int32_t struc_length = ReadEncodedInteger(data, kStrucLengthAt, encoding);
  // The signed comparison comes first and rules out negative values before the cast. A StrucLength
  // below the data size is accepted, as message data may follow the header.
  if (struc_length < static_cast<std::int32_t>(kRfh2FixedLength) ||
      static_cast<std::size_t>(struc_length) > data.size()) {
    return "RFH2 StrucLength=" + std::to_string(struc_length) + " does not fit the message data length " +
           std::to_string(data.size());
  }
  std::size_t end = static_cast<std::size_t>(struc_length);
  std::size_t at = kRfh2FixedLength;
  while (at < end) {
    // Since at is below end, the subtraction cannot wrap; one to three remaining bytes cannot hold
    // a length field.
    if (end - at < 4) {
      return "RFH2 folder length field at offset " + std::to_string(at) + " runs past StrucLength=" +
             std::to_string(struc_length);
    }
    std::int32_t length = ReadEncodedInteger(data, at, encoding);
    // The check above keeps end - at - 4 from wrapping, and subtracting avoids an overflow in at +
    // 4 + length. With StrucLength 48 and at 36, a length of 8 ends exactly at 48 and passes,
    // while 9 is refused; an empty folder is allowed.
    if (length < 0 || static_cast<std::size_t>(length) > end - at - 4) {
      return "RFH2 folder length " + std::to_string(length) + " at offset " + std::to_string(at) +
             " runs past StrucLength=" + std::to_string(struc_length);
    }
    at += 4 + static_cast<std::size_t>(length);
  }
  return std::nullopt;
}

bool ConvertRfh2Encoding(std::span<unsigned char> data, std::int32_t data_encoding, std::int32_t wanted_encoding) {
  // Nothing has been changed yet when this returns false.
  if (CheckRfh2Layout(data, data_encoding)) return false;
  if (IntegerEncoding(data_encoding) == IntegerEncoding(wanted_encoding)) return true;
  // Holds the offsets of the length fields, not the lengths. They are collected before any integer
  // is reversed, because the walk reads StrucLength and the folder lengths in the old byte order.
  std::vector<std::size_t> folder_lengths;
  ForEachFolder(data, data_encoding, [&](std::size_t at, std::size_t) { folder_lengths.push_back(at); });
  // StrucId, Format and the folder data are characters and keep their order. The Encoding field is
  // only reversed like the others; its value stays the same.
  for (std::size_t at : {kVersionAt, kStrucLengthAt, kEncodingAt, kCcsidAt, kFlagsAt, kNameValueCcsidAt}) {
    ReverseInPlace(data, at);
  }
  for (std::size_t at : folder_lengths) ReverseInPlace(data, at);
  return true;
}

std::size_t Rfh2Length(const RFH2InfoBlk& rfh2) {
  std::size_t length = kRfh2FixedLength;
  for (const FolderInfoBlk& f : rfh2.folders) length += 4 + f.data.size();
  return length;
}

void WriteRfh2(const RFH2InfoBlk& rfh2, std::int32_t encoding, std::span<unsigned char> out) {
  std::size_t length = Rfh2Length(rfh2);
  // The caller must supply at least Rfh2Length bytes. Cutting the span to that length makes it
  // match the StrucLength written below.
  out = out.first(length);
  std::memcpy(out.data(), MQRFH_STRUC_ID, 4);
  WriteNative(out, kVersionAt, MQRFH_VERSION_2);
  WriteNative(out, kStrucLengthAt, static_cast<std::int32_t>(length));
  // The one flag encoding_set decides for both the encoding and the character set.
  WriteNative(out, kEncodingAt, rfh2.encoding_set ? rfh2.encoding : kDefaultRfh2Encoding);
  WriteNative(out, kCcsidAt, rfh2.encoding_set ? rfh2.coded_char_set_id : kDefaultRfh2Ccsid);
  // The blanks go in first so that a shorter format is padded: "MQSTR" keeps three of them. A
  // longer one is cut to 8 characters.
  std::memset(out.data() + kFormatAt, ' ', 8);
  if (rfh2.format) std::memcpy(out.data() + kFormatAt, rfh2.format->data(), std::min<std::size_t>(rfh2.format->size(), 8));
  WriteNative(out, kFlagsAt, MQRFH_NONE);
  WriteNative(out, kNameValueCcsidAt, kNameValueCcsid);
  std::size_t at = kRfh2FixedLength;
  for (const FolderInfoBlk& f : rfh2.folders) {
    WriteNative(out, at, static_cast<std::int32_t>(f.data.size()));
    std::memcpy(out.data() + at + 4, f.data.data(), f.data.size());
    at += 4 + f.data.size();
  }
  // This comes last because the conversion checks and walks the finished header; for a native
  // integer encoding it changes nothing.
  ConvertRfh2Encoding(out, kNativeIntegerEncoding, encoding);
}

std::vector<unsigned char> BuildRfh2(const RFH2InfoBlk& rfh2, std::int32_t encoding) {
  std::vector<unsigned char> out(Rfh2Length(rfh2));
  WriteRfh2(rfh2, encoding, out);
  return out;
}

int SplitRfh2(MCB& mcb, TestInfoBlk& test, std::span<const unsigned char> data, std::int32_t encoding,
              Rfh2Split& out) {
  if (std::optional<std::string> problem = CheckRfh2Layout(data, encoding)) {
    LogMsg(mcb, kTestErrorDetail, test.number, *problem);
    test.result = -1;
    return -1;
  }
  try {
    // Collecting into a local block leaves out untouched when a folder has no name or memory runs
    // out.
    auto rfh2 = std::make_unique<RFH2InfoBlk>();
    bool named = true;
    ForEachFolder(data, encoding, [&](std::size_t at, std::size_t length) {
      // ForEachFolder cannot be stopped early, so the remaining folders are skipped here and only
      // the first nameless one is reported.
      if (!named) return;
      std::string_view folder(reinterpret_cast<const char*>(data.data()) + at + 4, length);
      // Only the stored text ends at the null; the walk still advances by the full length field.
      // An 8-byte folder with a null at index 5 is kept as 5 bytes.
      folder = folder.substr(0, folder.find('\0'));
      std::optional<std::string> name = ExtractFolderName(mcb, &test, folder);
      if (!name) {
        named = false;
        return;
      }
      PutFolder(*rfh2, std::move(*name), folder, false);
    });
    // ExtractFolderName has already logged the error and set the test's result.
    if (!named) return -1;
    const char* format = reinterpret_cast<const char*>(data.data()) + kFormatAt;
    rfh2->format = std::string(format, strnlen(format, 8));
    rfh2->encoding = ReadEncodedInteger(data, kEncodingAt, encoding);
    rfh2->coded_char_set_id = ReadEncodedInteger(data, kCcsidAt, encoding);
    rfh2->encoding_set = true;
    rfh2->filled = true;
    // Tells the caller how many bytes of data the header and its folders take up.
    out.struc_length = static_cast<std::size_t>(ReadEncodedInteger(data, kStrucLengthAt, encoding));
    out.rfh2 = std::move(rfh2);
    return 0;
  } catch (const std::bad_alloc&) {
    // The size logged is that of the whole input, not of the failed allocation. Unlike a layout or
    // name error, this also sets the run's failure flag.
    LogMsg(mcb, 3, static_cast<int>(data.size()), "RFH2 Folder", __LINE__, __FILE__);
    mcb.Fail();
    test.result = -1;
    return -1;
  }
}

}  // namespace korvane
