// The MQRFH2 header in a message: built from an RFH2 block for a put, split into a new block when a
// message is got, and converted between integer encodings.
//
// Layout (version 2): the 36-byte fixed part (StrucId "RFH ", Version, StrucLength, Encoding,
// CodedCharSetId, Format, Flags, NameValueCCSID), then each folder as a 4-byte length and that many
// bytes; StrucLength covers the fixed part and the folders. Only the integer part of an encoding (its
// low four bits: 1 normal, 2 reversed) matters here; the native one is that of this machine (2 on
// x86). Encoding 273 is big-endian, 546 little-endian.
//
// Received headers are outside input: every length is checked against the data before it is used, so a
// malformed header gives a defined error and nothing is read or written past the end.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "harness/core/blocks_fwd.h"
#include "harness/core/mq_info_blks.h"

namespace korvane {

/// Bytes of the fixed part of an MQRFH2.
inline constexpr std::size_t kRfh2FixedLength = 36;

/// The integer encoding of this machine (MQENC_INTEGER_REVERSED on little-endian machines).
inline constexpr std::int32_t kNativeIntegerEncoding = std::endian::native == std::endian::little ? 2 : 1;

/// The integer part of an encoding (its low four bits).
inline constexpr std::int32_t IntegerEncoding(std::int32_t encoding) { return encoding & 0x0f; }

/// The 32-bit integer at `offset` of `data` (which must hold 4 bytes there), written in `encoding`.
std::int32_t ReadEncodedInteger(std::span<const unsigned char> data, std::size_t offset, std::int32_t encoding);

/// What is wrong with the RFH2 at the start of `data`, whose integers are in `encoding`: a header
/// shorter than 36 bytes, a StrucLength below 36 or beyond the data, or a folder length that runs
/// past StrucLength. None when the layout is sound.
std::optional<std::string> CheckRfh2Layout(std::span<const unsigned char> data, std::int32_t encoding);

/// Converts the RFH2 at the start of `data` from `data_encoding` to `wanted_encoding` in place: when
/// the integer parts differ, Version, StrucLength, Encoding, CodedCharSetId, Flags, NameValueCCSID and
/// every folder's length are byte-reversed. A malformed layout changes nothing and returns false.
bool ConvertRfh2Encoding(std::span<unsigned char> data, std::int32_t data_encoding, std::int32_t wanted_encoding);

/// Bytes of the header that `rfh2` gives: 36 plus, per folder, 4 and its data length.
std::size_t Rfh2Length(const RFH2InfoBlk& rfh2);

/// Writes the header of `rfh2` into the first Rfh2Length bytes of `out` (which must hold them), with
/// its integers in `encoding` (the MQMD's): StrucId "RFH ", Version 2, StrucLength, Encoding and
/// CodedCharSetId from the block when its encoding-set flag is 1 (else 546 and -2), Format from the
/// block's text blank-padded to 8 (eight blanks when missing or empty), Flags 0, NameValueCCSID 1208,
/// then the folders.
void WriteRfh2(const RFH2InfoBlk& rfh2, std::int32_t encoding, std::span<unsigned char> out);

/// The same as a new byte vector.
std::vector<unsigned char> BuildRfh2(const RFH2InfoBlk& rfh2, std::int32_t encoding);

/// A header split off a received message.
struct Rfh2Split {
  std::unique_ptr<RFH2InfoBlk> rfh2;  ///< folders unpadded, Format, Encoding and CodedCharSetId set
  std::size_t struc_length = 0;        ///< bytes to take off the front of the message data
};

/// Splits the RFH2 at the start of `data` (integers in `encoding`, the MQMD's) into a new block. The
/// data itself is not changed. Returns 0, or -1 with the test's result -1 when the layout is
/// malformed (an E+++ detail line says what is wrong) or a folder has no name (E090); an allocation
/// failure also writes E003 for the "RFH2 Folder" and sets the failure flag.
int SplitRfh2(MCB& mcb, TestInfoBlk& test, std::span<const unsigned char> data, std::int32_t encoding,
              Rfh2Split& out);

}  // namespace korvane
