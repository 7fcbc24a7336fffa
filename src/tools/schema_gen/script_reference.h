// docs/script-reference.md, written from the element tables.
#pragma once

#include <string>

namespace korvane::schema {

std::string ScriptReference();

}  // namespace korvane::schema
