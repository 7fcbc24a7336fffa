// Covered by local_defaults_test.cc.
#include "harness/mq/local_defaults.h"

#include <limits>
#include <string>

#include "harness/core/mcb.h"
#include "harness/log/catalogue.h"
#include "harness/mq/default_ccsid.h"

namespace korvane {
namespace {

// A character outside the three ranges yields 0 instead of an error, so a text such as "0xZZ"
// settles as encoding 0 and the step still succeeds.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// Writes local_ccsid only on success; after either failure the field keeps what it held before.
int SettleCodedCharSetId(MCB& mcb, ControlInfoBlk& control, const LocaleEnvironment& env) {
  const std::string text = control.local_ccsid_text.value_or("");
  if (text.empty()) {
    const int ccsid = GetDefaultCodedCharSetId(mcb, env);
    if (ccsid == 0) {
      LogMsg(mcb, 219);
      return -1;
    }
    control.local_ccsid = ccsid;
    return 0;
  }
  const std::int32_t ccsid = StrictLocalNumber(text);
  // StrictLocalNumber gives 0 both for a malformed text and for a literal "0", so a code page of 0
  // is refused as well.
  if (ccsid == 0) {
    LogMsg(mcb, 221, text);
    return -1;
  }
  control.local_ccsid = ccsid;
  LogMsg(mcb, 220, ccsid);
  return 0;
}

int SettleEncoding(MCB& mcb, ControlInfoBlk& control) {
  const std::string text = control.local_encoding_text.value_or("");
  if (text.empty()) {
    control.local_encoding = kMqEncNative;
    LogMsg(mcb, 222, kMqEncNative & 0xFFFF);
    return 0;
  }
  std::int32_t encoding = 0;
  // The prefix match is case-sensitive: "0X222" goes to the decimal branch, stops at the "X" and
  // fails with message 224.
  if (text.rfind("0x", 0) == 0) {
    encoding = HexLocalEncoding(std::string_view(text).substr(2));
  } else {
    encoding = StrictLocalNumber(text);
    if (encoding == 0) {
      LogMsg(mcb, 224, text);
      return -1;
    }
  }
  control.local_encoding = encoding;
  LogMsg(mcb, 223, encoding & 0xFFFF);
  return 0;
}

}  // namespace

std::int32_t StrictLocalNumber(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return 0;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    // The limit is one above the 32-bit maximum because the sign is applied later: 2147483648 must
    // survive here for "-2147483648" to work. Testing after each digit also keeps a long text from
    // overflowing the 64-bit value.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return 0;
  }
  if (negative) value = -value;
  // Refuses 2147483648 without a minus, the one magnitude that the loop lets through and that does
  // not fit.
  if (value > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(value);
}

std::int32_t HexLocalEncoding(std::string_view digits) {
  if (digits.size() > 8) digits = digits.substr(0, 8);
  // Unsigned arithmetic holds all eight digits; "FFFFFFFF" then becomes -1 in the cast.
  std::uint32_t value = 0;
  for (char c : digits) value = value * 16 + static_cast<std::uint32_t>(HexDigit(c));
  return static_cast<std::int32_t>(value);
}

int SettleLocalDefaults(MCB& mcb, const LocaleEnvironment& env) {
  if (!mcb.control) return -1;
  // The code page goes first, and its failure returns before the encoding is read or logged.
  if (SettleCodedCharSetId(mcb, *mcb.control, env) != 0) return -1;
  return SettleEncoding(mcb, *mcb.control);
}

int SettleLocalDefaults(MCB& mcb) { return SettleLocalDefaults(mcb, ProcessLocaleEnvironment()); }

}  // namespace korvane
