// The script name: the script file's name without its directory and its extension.
#pragma once

#include <string>
#include <string_view>

namespace korvane {

/// The part after the last "/" or "\" (all of it when there is none), cut at its last "." (uncut
/// when there is none): "C:\tests\daily.run.xml" gives "daily.run".
std::string ScriptNameOf(std::string_view path);

}  // namespace korvane
