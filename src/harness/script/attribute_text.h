// The script's attribute vocabulary and the two attribute texts that the parser decodes.
#pragma once

#include <string>
#include <string_view>

#include "harness/core/work_areas.h"

namespace korvane {

/// True for the attributes that some element of the script takes (element_table.h): Name, Format,
/// MQMD, RFH2, R1, R2, MsgSetName, MsgNum, From, To, Incr, Cond, Mode, Interval, Pos, Len, List,
/// DataVar, Connection, Of, In, Delimiter, FileExtension, Rem; the other attribute buffers belong
/// to the message-set reader.
bool IsScriptAttribute(Attr attr);

/// Decodes the escapes of a `Format` value: \" \\ \a \b \f \n \r \t \v become the double quote,
/// the backslash and the control characters 7, 8, 12, 10, 13, 9, 11; \0 ends the value; a backslash
/// before anything else stays as it is.
std::string DecodeFormatEscapes(std::string_view value);

/// The interval record delimiter of a `Delimiter` value: " " when empty; for "0x..." the bytes of
/// the hexadecimal digit pairs after it (either case; an odd last digit is its pair's high half;
/// at most 128 bytes; decoding stops at the first character that is not a hexadecimal digit and at
/// a zero byte, which would end the text); otherwise the value itself.
std::string DecodeDelimiter(std::string_view value);

}  // namespace korvane
