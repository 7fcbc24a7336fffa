/*
 * Builds the dotted element path and sets it behind the catalogue texts that wait for one. The
 * ElementPath overloads all end in one template, and the finished text goes to the console through
 * WriteConsole.
 */
#include "harness/log/element_path.h"

#include <algorithm>
#include <type_traits>

#include "harness/log/catalogue.h"
#include "harness/log/console.h"
#include "harness/log/message_format.h"

namespace korvane {
namespace {

template <typename Name>
std::string JoinPath(std::span<const Name> names) {
  std::string path;
  for (const auto& name : names) {
    if constexpr (std::is_same_v<Name, WorkBuffer>) {
      path.append(name.view());
    } else {
      path.append(name);
    }
    path += '.';
  }
  return path;
}

}  // namespace

std::string ElementPath(std::span<const std::string> names) { return JoinPath(names); }
std::string ElementPath(std::span<const std::string_view> names) { return JoinPath(names); }
std::string ElementPath(std::span<const WorkBuffer> names) { return JoinPath(names); }

std::string ElementPath(const ElementStack& elements, int deepest) {
  if (deepest < 0) return "";
  // Widened before the 1 is added, so the largest int cannot overflow. A depth of 2 gives three
  // names. Without the check above, -2 would wrap to a huge count and select the whole stack.
  std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(deepest) + 1, elements.names.size());
  return ElementPath(std::span<const WorkBuffer>(elements.names).first(count));
}

std::string FormatElementPathMsg(int number, std::string_view path) {
  if (!IsElementPathMessage(number)) return FormatMessage(number, {});
  std::string text = GetMessageText(number);
  // Appended after the lookup and not passed through the formatter, so a % in a name stays as it
  // is.
  text.append(path);
  text += '\n';
  return text;
}

void ConsoleElementPathMsg(int number, std::string_view path) { WriteConsole(FormatElementPathMsg(number, path)); }

}  // namespace korvane
