// Walks a catalogue text and renders each conversion with the matching argument. Only the flags, width
// and precision are taken from the text; the length modifier and the argument's type are chosen here, so
// no argument is ever read as something it is not.
#include "harness/log/message_format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "harness/log/catalogue.h"

namespace korvane {
namespace {

// One conversion: "%", flags, width, precision, length modifiers, conversion letter.
struct Conversion {
  std::string directive;  // "%" + flags + width + precision, without length modifier or letter
  bool left = false;
  int width = 0;
  int precision = -1;
  char letter = 0;
};

// Parses the conversion that starts at text[pos] (the '%'); pos moves behind it.
Conversion ParseConversion(std::string_view text, std::size_t& pos) {
  Conversion c;
  c.directive = "%";
  ++pos;
  while (pos < text.size() && std::string_view("-+ #0").find(text[pos]) != std::string_view::npos) {
    if (text[pos] == '-') c.left = true;
    c.directive += text[pos++];
  }
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    c.width = c.width * 10 + (text[pos] - '0');
    c.directive += text[pos++];
  }
  if (pos < text.size() && text[pos] == '.') {
    c.directive += text[pos++];
    c.precision = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      c.precision = c.precision * 10 + (text[pos] - '0');
      c.directive += text[pos++];
    }
  }
  while (pos < text.size() && std::string_view("hlLqjzt").find(text[pos]) != std::string_view::npos) ++pos;
  if (pos < text.size()) c.letter = text[pos++];
  return c;
}

void AppendText(std::string& out, const Conversion& c, std::string_view text) {
  // A text stops at its first zero byte, as a C string would, so no zero byte reaches a log line.
  std::size_t end = text.find('\0');
  if (end != std::string_view::npos) text = text.substr(0, end);
  if (c.precision >= 0 && text.size() > static_cast<std::size_t>(c.precision)) {
    text = text.substr(0, c.precision);
  }
  std::size_t pad = text.size() < static_cast<std::size_t>(c.width) ? c.width - text.size() : 0;
  if (!c.left) out.append(pad, ' ');
  out.append(text);
  if (c.left) out.append(pad, ' ');
}

// snprintf with a format built here from a parsed conversion and a fixed length modifier and letter.
template <typename T>
void AppendNumber(std::string& out, const Conversion& c, const char* modifier_and_letter, T value) {
  std::string format = c.directive + modifier_and_letter;
  char buffer[512];
  int n = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) < sizeof buffer) {
    out.append(buffer, n);
    return;
  }
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), format.c_str(), value);
  out.append(big.data(), n);
}

std::int64_t AsInteger(const MsgArg& arg) {
  if (arg.kind() == MsgArg::Kind::kInteger) return arg.integer();
  double r = arg.real();
  if (!std::isfinite(r) || r >= 9.2e18 || r <= -9.2e18) return 0;
  return static_cast<std::int64_t>(r);
}

void AppendConversion(std::string& out, const Conversion& c, const MsgArg* arg) {
  switch (c.letter) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
    case 'c': {
      if (arg && (arg->kind() == MsgArg::Kind::kText || arg->kind() == MsgArg::Kind::kMissingText)) {
        AppendText(out, c, arg->kind() == MsgArg::Kind::kText ? arg->text() : "(null)");
        return;
      }
      std::int64_t v = arg ? AsInteger(*arg) : 0;
      if (c.letter == 'd' || c.letter == 'i') {
        AppendNumber(out, c, "lld", static_cast<long long>(v));
      } else if (c.letter == 'c') {
        AppendText(out, c, std::string(1, static_cast<char>(v)));
      } else {
        // Unsigned forms show a 32-bit value as the 32-bit pattern, as a C int would print.
        unsigned long long u = (v >= INT32_MIN && v <= UINT32_MAX) ? static_cast<std::uint32_t>(v)
                                                                   : static_cast<unsigned long long>(v);
        const char letter[] = {'l', 'l', c.letter, '\0'};
        AppendNumber(out, c, letter, u);
      }
      return;
    }
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G': {
      if (arg && (arg->kind() == MsgArg::Kind::kText || arg->kind() == MsgArg::Kind::kMissingText)) {
        AppendText(out, c, arg->kind() == MsgArg::Kind::kText ? arg->text() : "(null)");
        return;
      }
      double v = !arg ? 0.0 : arg->kind() == MsgArg::Kind::kReal ? arg->real() : static_cast<double>(arg->integer());
      const char letter[] = {c.letter, '\0'};
      AppendNumber(out, c, letter, v);
      return;
    }
    case 's':
    default: {
      if (!arg || arg->kind() == MsgArg::Kind::kMissingText) {
        AppendText(out, c, "(null)");
      } else if (arg->kind() == MsgArg::Kind::kText) {
        AppendText(out, c, arg->text());
      } else if (arg->kind() == MsgArg::Kind::kInteger) {
        AppendText(out, c, std::to_string(arg->integer()));
      } else {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%g", arg->real());
        AppendText(out, c, buffer);
      }
      return;
    }
  }
}

}  // namespace

std::string FormatMessage(int number, MsgArgs args) {
  if (!IsCatalogued(number)) {
    return "E+++   Message number " + std::to_string(number) + " is not in the catalogue.\n";
  }
  std::string_view text = GetMessageText(number);
  std::string out;
  out.reserve(text.size() + 64);
  std::size_t next_arg = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t percent = text.find('%', pos);
    if (percent == std::string_view::npos) {
      out.append(text.substr(pos));
      break;
    }
    out.append(text.substr(pos, percent - pos));
    pos = percent;
    if (pos + 1 < text.size() && text[pos + 1] == '%') {
      out += '%';
      pos += 2;
      continue;
    }
    Conversion c = ParseConversion(text, pos);
    const MsgArg* arg = next_arg < args.size() ? &args[next_arg] : nullptr;
    ++next_arg;
    AppendConversion(out, c, arg);
  }
  return out;
}

}  // namespace korvane
