// The built-in defaults of a command's settings, as the preparation of the tests applies them.
#pragma once

#include <map>
#include <string>

#include "harness/script/element_table.h"

namespace korvane::schema {

/// Setting name (attribute or sub-element, as written in a script) to the value a command left
/// empty receives when the Defaults section gives none. Found by parsing the bare command, applying
/// the defaults and reading the block back, so it always says what the harness does.
std::map<std::string, std::string> BuiltInDefaults(const ElementRule& rule);

}  // namespace korvane::schema
