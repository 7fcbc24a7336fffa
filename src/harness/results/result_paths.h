// Where the result files go. TestJUnit and TestHtml in the Control section name a file and a directory
// like TestReport ("NONE" or an empty name: no file); the environment variables KORVANE_JUNIT and
// KORVANE_HTML, when set and not empty, give the whole path instead, so that a CI job can ask for the
// files without editing the script.
#pragma once

#include <optional>
#include <string>

#include "harness/core/blocks_fwd.h"

namespace korvane {

inline constexpr const char* kJUnitEnvironment = "KORVANE_JUNIT";
inline constexpr const char* kHtmlEnvironment = "KORVANE_HTML";

/// The path of the JUnit XML file, if one is asked for.
std::optional<std::string> JUnitPath(const MCB& mcb);
/// The path of the HTML page, if one is asked for.
std::optional<std::string> HtmlPath(const MCB& mcb);
/// True when either file is asked for.
bool ResultFilesAsked(const MCB& mcb);

}  // namespace korvane
