// Covered by var_format_test.cc.
#include "harness/values/var_format.h"

#include <cstdio>
#include <string>

namespace korvane {
namespace {

// The refusal text in Check spells this number out as "4095", so a change here needs the same
// change there.
constexpr int kMaxWidth = 4095;

/// The one conversion of a checked format.
struct Conversion {
  std::string length;  // "", "hh", "h", "l", "ll", "L"
  char letter = 0;
};

struct CheckOutcome {
  std::optional<Conversion> conversion;
  std::string error;
};

const char* KindWords(FormatKind kind) {
  switch (kind) {
    case FormatKind::kInteger: return "an integer";
    case FormatKind::kFloating: return "a floating-point";
    case FormatKind::kString: return "a string";
  }
  return "a";
}

// Letters outside the three groups, such as c, n and p, give none. Check then reports them as not
// allowed before it compares kinds.
std::optional<FormatKind> KindOfLetter(char c) {
  switch (c) {
    case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
      return FormatKind::kInteger;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
      return FormatKind::kFloating;
    case 's':
      return FormatKind::kString;
    default:
      return std::nullopt;
  }
}

bool LengthFits(FormatKind kind, const std::string& length) {
  switch (kind) {
    case FormatKind::kInteger: return length.empty() || length == "hh" || length == "h" || length == "l" || length == "ll";
    case FormatKind::kFloating: return length.empty() || length == "l" || length == "L";
    case FormatKind::kString: return length.empty();
  }
  return false;
}

// Reads a decimal number of at most a few digits; false when it exceeds kMaxWidth.
bool ReadNumber(std::string_view f, size_t& i) {
  // With no digits at the position, n stays 0 and the result is true, so a missing width or
  // precision passes.
  long n = 0;
  bool fits = true;
  while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
    // Growth stops once n has passed the limit: the largest possible value is 4095 * 10 + 9 =
    // 40959, so no digit count can overflow n. For "99999999999", n stops at 9999 while the loop
    // still consumes the remaining digits, leaving i on the character after the number.
    if (n <= kMaxWidth) n = n * 10 + (f[i] - '0');
    if (n > kMaxWidth) fits = false;
    ++i;
  }
  return fits;
}

// Makes a single pass over the text and returns at the first broken rule, so the order of the
// tests decides which reason is reported. For an integer, "%d %s" fails on the kind of "%s" before
// the test for a second conversion is reached.
CheckOutcome Check(FormatKind kind, std::string_view f) {
  CheckOutcome out;
  auto refuse = [&out](std::string why) {
    out.conversion.reset();
    out.error = std::move(why);
    return out;
  };
  std::optional<Conversion> found;
  for (size_t i = 0; i < f.size(); ++i) {
    // Print hands the format over as a C string, which would end at this byte and drop the rest of
    // the text.
    if (f[i] == '\0') return refuse("contains a zero byte");
    if (f[i] != '%') continue;
    size_t start = i++;
    // The index stands on the second percent sign, and the loop's own increment steps past it.
    // "%%%s%%" is therefore read as a pair, the conversion "%s" and another pair.
    if (i < f.size() && f[i] == '%') continue;  // "%%" prints one percent sign
    std::string flags;
    while (i < f.size() && std::string_view("-+ #0").find(f[i]) != std::string_view::npos) flags += f[i++];
    // Leading zeros have already gone to the flags, so "%05d" has the flag "0" and the width 5.
    // This start position tells whether digits came before a "$".
    size_t digits = i;
    bool width_fits = ReadNumber(f, i);
    if (i < f.size() && f[i] == '$' && i > digits) return refuse("uses a positional argument");
    if (i < f.size() && f[i] == '*') return refuse("uses \"*\" for a width or precision");
    bool precision_fits = true;
    if (i < f.size() && f[i] == '.') {
      ++i;
      if (i < f.size() && f[i] == '*') return refuse("uses \"*\" for a width or precision");
      precision_fits = ReadNumber(f, i);
    }
    Conversion conv;
    while (i < f.size() && std::string_view("hlLjztq").find(f[i]) != std::string_view::npos) conv.length += f[i++];
    // "%-05" ends here: "-" and "0" are flags, 5 is the width, and no letter is left to read.
    if (i >= f.size()) return refuse("ends inside a conversion");
    conv.letter = f[i];
    std::string shown(f.substr(start, i - start + 1));
    // The size results wait until the letter is known, so that the message can show the whole
    // conversion from its percent sign.
    if (!width_fits || !precision_fits) return refuse("conversion \"" + shown + "\" has a width or precision above 4095");
    auto letter_kind = KindOfLetter(conv.letter);
    if (!letter_kind) return refuse("conversion \"" + shown + "\" is not allowed");
    if (*letter_kind != kind) return refuse("conversion \"" + shown + "\" does not print " + KindWords(kind) + " value");
    if (!LengthFits(kind, conv.length)) return refuse("conversion \"" + shown + "\" has a length modifier that does not fit " + KindWords(kind) + " value");
    // The letter already matches the kind here, so this admits "#" for the floating letters and
    // for o, x and X, and rejects it for d, i, u and s.
    bool hash_ok = kind == FormatKind::kFloating || std::string_view("oxX").find(conv.letter) != std::string_view::npos;
    if (flags.find('#') != std::string::npos && !hash_ok) return refuse("conversion \"" + shown + "\" uses the flag \"#\", which it does not define");
    if (flags.find('0') != std::string::npos && kind == FormatKind::kString) return refuse("conversion \"" + shown + "\" uses the flag \"0\", which it does not define");
    if (found) return refuse("has more than one conversion");
    found = conv;
  }
  if (!found) return refuse("has no conversion");
  out.conversion = found;
  return out;
}

// snprintf takes variadic arguments and converts nothing to suit the format, so T must be the type
// that the conversion reads. Callers run Check and choose the cast first.
template <typename T>
FormatResult Print(std::string_view format, T value) {
  FormatResult result;
  std::string f(format);
  // A null buffer of size 0 makes snprintf only measure: it returns the length without the
  // terminator. "%04d" with 12 gives 4, so the buffer gets 5 bytes and is cut back to 4 after the
  // second call.
  int n = std::snprintf(nullptr, 0, f.c_str(), value);
  if (n < 0) {
    result.error = "could not be printed";
    return result;
  }
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), f.c_str(), value);
  text.resize(static_cast<size_t>(n));
  result.text = std::move(text);
  return result;
}

}  // namespace

std::optional<FormatKind> FormatKindOf(VarType type) {
  switch (type) {
    case VarType::kNum:
    case VarType::kRandomNum: return FormatKind::kInteger;
    case VarType::kDouble: return FormatKind::kFloating;
    case VarType::kStr: return FormatKind::kString;
    default: return std::nullopt;
  }
}

std::optional<std::string> CheckFormat(FormatKind kind, std::string_view format) {
  CheckOutcome out = Check(kind, format);
  if (out.conversion) return std::nullopt;
  return out.error;
}

std::optional<std::string> CheckVarFormat(VarType type, std::string_view format) {
  auto kind = FormatKindOf(type);
  // For object types an empty format is the accepted case, whereas for the value types it fails
  // with "has no conversion".
  if (!kind) {
    if (format.empty()) return std::nullopt;
    return std::string("is given for a ") + VarTypeWord(type) + " variable, which has no format";
  }
  return CheckFormat(*kind, format);
}

FormatResult FormatInteger(std::string_view format, int32_t value) {
  CheckOutcome out = Check(FormatKind::kInteger, format);
  if (!out.conversion) return FormatResult{std::nullopt, out.error};
  const Conversion& c = *out.conversion;
  // Among the letters that Check accepts for integers, all but d and i read an unsigned argument.
  bool is_unsigned = c.letter != 'd' && c.letter != 'i';
  // The value is widened as a signed number before the unsigned cast, so -1 with "%lx" prints as
  // all one bits across the full long.
  if (c.length == "l") {
    return is_unsigned ? Print(format, static_cast<unsigned long>(static_cast<long>(value)))
                       : Print(format, static_cast<long>(value));
  }
  if (c.length == "ll") {
    return is_unsigned ? Print(format, static_cast<unsigned long long>(static_cast<long long>(value)))
                       : Print(format, static_cast<long long>(value));
  }
  // "", "h" and "hh" all take an int (or unsigned int) argument.
  return is_unsigned ? Print(format, static_cast<unsigned int>(value)) : Print(format, static_cast<int>(value));
}

FormatResult FormatDouble(std::string_view format, double value) {
  CheckOutcome out = Check(FormatKind::kFloating, format);
  if (!out.conversion) return FormatResult{std::nullopt, out.error};
  // Only "L" reads a long double. "%f" and "%lf" both read a plain double, so the two share the
  // call below.
  if (out.conversion->length == "L") return Print(format, static_cast<long double>(value));
  return Print(format, value);
}

FormatResult FormatString(std::string_view format, std::string_view value) {
  CheckOutcome out = Check(FormatKind::kString, format);
  if (!out.conversion) return FormatResult{std::nullopt, out.error};
  // A string_view need not end in a zero byte, which "%s" relies on without a precision; the copy
  // supplies one and lives until Print returns.
  std::string v(value);
  return Print(format, v.c_str());
}

}  // namespace korvane
