// Element-path messages. Nine catalogue texts (013, 016, 023, 078, 115, 125, 179, 180, 181) end in
// "Element=" and are completed by the path of element names from the document root to the element at
// fault, each name followed by a full stop, and a line break:
//   E023 Name= attribute missing. Element=Korvane.Test.PutMsg.
// Messages 139 and 140 take the same dotted path as their %s argument.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "harness/core/work_areas.h"

namespace korvane {

struct MCB;

/// "Korvane.Test.PutMsg." from {"Korvane", "Test", "PutMsg"}; "" for no names.
std::string ElementPath(std::span<const std::string> names);
std::string ElementPath(std::span<const std::string_view> names);
/// From parser work buffers: ElementPath(std::span(names).first(depth + 1)).
std::string ElementPath(std::span<const WorkBuffer> names);
/// The names of an element stack at depths 0 to `deepest` (cut to the stack; none when negative).
std::string ElementPath(const ElementStack& elements, int deepest);

/// The text of element-path message `number` completed by `path` and a line break. The path is data:
/// it is appended as it stands. Another number gives its text formatted without arguments.
std::string FormatElementPathMsg(int number, std::string_view path);

/// Writes the completed message to the console.
void ConsoleElementPathMsg(int number, std::string_view path);

/// Writes the completed message to the log (an E message reaches the console when no log is open).
void LogElementPathMsg(MCB& mcb, int number, std::string_view path);

}  // namespace korvane
