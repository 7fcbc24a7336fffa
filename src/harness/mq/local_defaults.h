// The local code page and encoding of the run: the first step of PrepareMsgSets.
//
// LocalCodedCharSetId and LocalEncoding of the Control section say how the data that the script
// builds is encoded. Left out, the code page comes from the locale (default_ccsid.h) and the encoding
// is MQENC_NATIVE (546, 0x222). The derived values are kept in the ControlInfoBlk for the rest of the
// run; a value that cannot be read fails the step (E219, E221, E224).
#pragma once

#include <cstdint>
#include <string_view>

namespace korvane {

struct MCB;
struct LocaleEnvironment;

/// A strict decimal number: one optional leading "-" and decimal digits alone. Anything else (an
/// empty text, a blank, a sign "+", a value outside 32 bits) gives 0, which callers take as "not
/// numeric".
std::int32_t StrictLocalNumber(std::string_view text);

/// The hexadecimal form of LocalEncoding, the text after "0x": at most its first 8 characters,
/// right-aligned in eight "0" digits, a character that is no hexadecimal digit counting as 0.
std::int32_t HexLocalEncoding(std::string_view digits);

/// Settles the ControlInfoBlk's local_ccsid and local_encoding from their texts, with I218/I220 and
/// I222/I223; 0 on success, -1 after E219, E221 or E224.
int SettleLocalDefaults(MCB& mcb);
int SettleLocalDefaults(MCB& mcb, const LocaleEnvironment& env);

}  // namespace korvane
