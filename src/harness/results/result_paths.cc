// Where the result files go (see result_paths.h).
#include "harness/results/result_paths.h"

#include <cstdlib>

#include "harness/core/mcb.h"
#include "harness/files/control_block_files.h"

namespace korvane {
namespace {

// Decides whether a result file is wanted and where: a non-empty environment value wins as the
// whole path, otherwise the Control section's file name is joined to its directory. An empty
// optional means no file, and ResultFilesAsked relies on that.
std::optional<std::string> PathOf(const char* environment, const OptText* file, const OptText* dir) {
  if (const char* value = std::getenv(environment); value != nullptr && *value != '\0') return std::string(value);
  if (file == nullptr || !*file || (*file)->empty() || **file == "NONE") return std::nullopt;
  return JoinFilePath(dir != nullptr && *dir ? **dir : std::string(), **file);
}

}  // namespace

std::optional<std::string> JUnitPath(const MCB& mcb) {
  // Without a Control block the null pointers leave the environment variable as the only way to
  // ask.
  const ControlInfoBlk* control = mcb.control.get();
  return PathOf(kJUnitEnvironment, control ? &control->junit_file : nullptr, control ? &control->junit_dir : nullptr);
}

std::optional<std::string> HtmlPath(const MCB& mcb) {
  const ControlInfoBlk* control = mcb.control.get();
  return PathOf(kHtmlEnvironment, control ? &control->html_file : nullptr, control ? &control->html_dir : nullptr);
}

bool ResultFilesAsked(const MCB& mcb) { return JUnitPath(mcb).has_value() || HtmlPath(mcb).has_value(); }

}  // namespace korvane
