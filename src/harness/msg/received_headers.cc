/*
 * Strips MQ headers from the front of received data and moves the descriptor fields they carry
 * into the MQMD. The three removers share one order: check that the length covers the whole
 * header, copy the fields, then let TakeOffFront close the gap. The Format left in `md` is the one
 * the removed header held, so a caller can use it to choose the next step. The warning path only
 * reads the data and logs.
 */
#include "harness/msg/received_headers.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>

#include "harness/core/mcb.h"
#include "harness/log/catalogue.h"
#include "harness/mqmd/rfh2_header.h"

namespace korvane {
namespace {

// Copies the header out, since a byte buffer promises no alignment for the struct; the caller
// checks the length first.
template <typename Header>
Header ReadHeader(const unsigned char* data) {
  Header header;
  std::memcpy(&header, data, sizeof(Header));
  return header;
}

void WarnFormat(MCB& mcb, std::int32_t cc, std::int32_t rc, const MQCHAR8& format, std::string_view block,
                std::int32_t ccsid, std::int32_t encoding) {
  const std::string text = FormatText(format);
  LogMsg(mcb, 110, cc, rc, text, block, ccsid, encoding);
  // FormatText stops at the first null, so W110 shows the same text for null and blank padding up
  // to there; W111 tells them apart.
  if (format[7] == '\0') LogMsg(mcb, 111, text, block);
}

}  // namespace

bool FormatIs(const MQCHAR8& field, std::string_view format) {
  return format.size() == sizeof(MQCHAR8) && std::memcmp(field, format.data(), sizeof(MQCHAR8)) == 0;
}

std::string FormatText(const MQCHAR8& field) {
  const char* end = std::find(field, field + sizeof(MQCHAR8), '\0');
  return std::string(field, end);
}

// A count of 10 on 4 bytes is clamped to 4 and leaves length 0; a negative length counts as 0. The
// ranges can overlap, hence memmove.
void TakeOffFront(unsigned char* data, std::int32_t& length, std::int32_t count) {
  count = std::clamp(count, 0, std::max(length, 0));
  if (count == 0) return;
  const std::int32_t rest = length - count;
  std::memmove(data, data + count, static_cast<std::size_t>(rest));
  std::memset(data + rest, 0, static_cast<std::size_t>(count));
  length = rest;
}

HeaderStrip RemoveDeadLetterHeader(MQMD& md, unsigned char* data, std::int32_t& length) {
  if (length < kDlhLength) return HeaderStrip::kTooShort;
  const auto dlh = ReadHeader<MQDLH>(data);
  md.Encoding = dlh.Encoding;
  md.CodedCharSetId = dlh.CodedCharSetId;
  std::memcpy(md.Format, dlh.Format, sizeof(md.Format));
  TakeOffFront(data, length, kDlhLength);
  return HeaderStrip::kRemoved;
}

HeaderStrip RemoveTransmitHeader(MQMD& md, unsigned char* data, std::int32_t& length) {
  if (length < kXqhLength) return HeaderStrip::kTooShort;
  // The 324-byte copy overwrites Version too, so it is saved first. The copy must also precede
  // TakeOffFront, which overwrites the descriptor's bytes.
  const MQLONG version = md.Version;
  std::memcpy(&md, data + kXqhDescriptorOffset, kMqmd1Length);
  md.Version = version;
  TakeOffFront(data, length, kXqhLength);
  return HeaderStrip::kRemoved;
}

HeaderStrip RemoveMdExtension(MQMD& md, unsigned char* data, std::int32_t& length) {
  if (length < kMdeLength) return HeaderStrip::kTooShort;
  const auto mde = ReadHeader<MQMDE>(data);
  md.Encoding = mde.Encoding;
  md.CodedCharSetId = mde.CodedCharSetId;
  std::memcpy(md.Format, mde.Format, sizeof(md.Format));
  std::memcpy(md.GroupId, mde.GroupId, sizeof(md.GroupId));
  md.MsgSeqNumber = mde.MsgSeqNumber;
  md.Offset = mde.Offset;
  md.MsgFlags = mde.MsgFlags;
  md.OriginalLength = mde.OriginalLength;
  TakeOffFront(data, length, kMdeLength);
  return HeaderStrip::kRemoved;
}

void ReportConversionWarnings(MCB& mcb, std::int32_t cc, std::int32_t rc, const MQMD& md,
                              const unsigned char* data, std::int32_t length) {
  WarnFormat(mcb, cc, rc, md.Format, "MQMD", md.CodedCharSetId, md.Encoding);
  if (!FormatIs(md.Format, kFormatRfh2) || data == nullptr || length < static_cast<std::int32_t>(kRfh2FixedLength)) {
    return;
  }
  const std::span<const unsigned char> header(data, kRfh2FixedLength);
  const auto rfh2 = ReadHeader<MQRFH2>(data);
  // The struct copy serves only for Format; the integers may be in another byte order, so they are
  // decoded from the raw bytes.
  WarnFormat(mcb, cc, rc, rfh2.Format, "RFH2", ReadEncodedInteger(header, offsetof(MQRFH2, CodedCharSetId), md.Encoding),
             ReadEncodedInteger(header, offsetof(MQRFH2, Encoding), md.Encoding));
}

}  // namespace korvane
