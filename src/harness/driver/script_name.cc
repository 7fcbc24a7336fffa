// Deriving the script name from the script file name.
#include "harness/driver/script_name.h"

namespace korvane {

std::string ScriptNameOf(std::string_view path) {
  auto slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  auto dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

}  // namespace korvane
