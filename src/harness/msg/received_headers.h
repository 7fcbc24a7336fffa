// The MQ headers that GetMsg finds in front of received data: the dead-letter header (MQDLH), the
// transmission-queue header (MQXQH) with the descriptor extension (MQMDE) behind it, and the
// conversion warnings that look at the RFH2 fixed part.
//
// The data lives in the command's buffer; removing a header moves the rest of the data to the front
// and clears the bytes freed behind it, so the data stays null-terminated. A header is removed only
// when the data holds all of it: a message that names a header format but is shorter than the header
// is left as it is (kTooShort), so nothing beyond the data is ever read.
#pragma once

#include <cmqc.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "harness/core/blocks_fwd.h"

namespace korvane {

inline constexpr std::int32_t kDlhLength = 172;
inline constexpr std::int32_t kXqhLength = 428;
inline constexpr std::int32_t kXqhDescriptorOffset = 104;
inline constexpr std::int32_t kMqmd1Length = 324;
inline constexpr std::int32_t kMdeLength = 72;

inline constexpr std::string_view kFormatDeadLetter = "MQDEAD  ";
inline constexpr std::string_view kFormatXmit = "MQXMIT  ";
inline constexpr std::string_view kFormatMdExtension = "MQHMDE  ";
inline constexpr std::string_view kFormatRfh2 = "MQHRF2  ";

/// True when the 8-character Format field equals `format`.
bool FormatIs(const MQCHAR8& field, std::string_view format);

/// The 8-character Format field as a text: up to its first null byte.
std::string FormatText(const MQCHAR8& field);

/// Takes `count` bytes (at most `length`) off the front of `data`; the freed tail is cleared.
void TakeOffFront(unsigned char* data, std::int32_t& length, std::int32_t count);

enum class HeaderStrip { kRemoved, kTooShort };

/// The MQDLH in front of the data: its Encoding, CodedCharSetId and Format go into `md`, its 172 bytes
/// come off the data.
HeaderStrip RemoveDeadLetterHeader(MQMD& md, unsigned char* data, std::int32_t& length);

/// The MQXQH in front of the data: its embedded version-1 descriptor replaces the version-1 part of
/// `md` (md.Version is kept), its 428 bytes come off the data.
HeaderStrip RemoveTransmitHeader(MQMD& md, unsigned char* data, std::int32_t& length);

/// The MQMDE in front of the data: its Encoding, CodedCharSetId, Format, GroupId, MsgSeqNumber, Offset,
/// MsgFlags and OriginalLength go into `md`, its 72 bytes come off the data.
HeaderStrip RemoveMdExtension(MQMD& md, unsigned char* data, std::int32_t& length);

/// W110 (and W111 when the Format's eighth byte is a null) for the MQMD of a get that ended with
/// MQRC_FORMAT_ERROR or MQRC_NOT_CONVERTED; when the MQMD's Format is "MQHRF2  " and the data holds the
/// RFH2 fixed part, the same for the RFH2 header, its CodedCharSetId and Encoding read in the message's
/// integer encoding. The data is not changed.
void ReportConversionWarnings(MCB& mcb, std::int32_t cc, std::int32_t rc, const MQMD& md,
                              const unsigned char* data, std::int32_t length);

}  // namespace korvane
