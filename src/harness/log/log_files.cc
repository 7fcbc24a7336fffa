// The start-up phases that open the log, report and user-log files.
#include "harness/log/log_files.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "harness/core/build_info.h"
#include "harness/core/mcb.h"
#include "harness/log/catalogue.h"

namespace korvane {
namespace {

constexpr const char* kSuppressed = "NONE";

// Which file a phase opens: its Control settings, its stream and its messages.
struct FileSpec {
  const OptText& dir;
  bool append;
  FileHandle& stream;
  const char* setting;   // "TestLog.File" ...
  const char* name_tag;  // allocation tag of the path
};

// "dir/name", or the name alone when the directory is missing or empty.
std::string JoinPath(const OptText& dir, const std::string& name) {
  if (!dir || dir->empty()) return name;
  return *dir + "/" + name;
}

// The start time shown in the banner: the run's, or now when it has not been set yet.
std::string BannerTime(MCB& mcb) { return mcb.time_text.empty() ? LogTimeText(mcb) : mcb.time_text; }

// Opens the file of `spec` (created or truncated, or appended to); on failure writes E005 to the
// console and sets the failure flag. Returns the path, or nullopt on failure.
std::optional<std::string> OpenFile(MCB& mcb, const FileSpec& spec, const std::string& name) {
  std::string path;
  try {
    path = JoinPath(spec.dir, name);
  } catch (const std::bad_alloc&) {
    ConsoleMsg(3, name.size() + (spec.dir ? spec.dir->size() : 0) + 8, spec.name_tag, __LINE__, __FILE__);
    mcb.Fail();
    return std::nullopt;
  }
  std::FILE* stream = std::fopen(path.c_str(), spec.append ? "a+" : "w+");
  if (stream == nullptr) {
    int error = errno;
    ConsoleMsg(5, spec.setting, path, error);
    mcb.Fail();
    return std::nullopt;
  }
  spec.stream.reset(stream);
  return path;
}

}  // namespace

int OpenLogFile(MCB& mcb) {
  if (!mcb.control) return 0;
  ControlInfoBlk& c = *mcb.control;
  // A missing name counts as "NONE", the value the Control defaults give it.
  std::string name = c.log_file.value_or(kSuppressed);
  if (name == kSuppressed) {
    ConsoleMsg(27);
    return 0;
  }
  FileSpec spec{c.log_dir, c.log_append, c.log_stream, "TestLog.File", "LogFileName"};
  std::optional<std::string> path = OpenFile(mcb, spec, name);
  if (!path) return -1;
  LogMsg(mcb, 1, BannerTime(mcb), BuildDate(), BuildTime());
  ConsoleMsg(28, *path);
  LogMsg(mcb, 28, *path);
  return 0;
}

int OpenReportFile(MCB& mcb) {
  if (!mcb.control) return 0;
  ControlInfoBlk& c = *mcb.control;
  std::string name = c.report_file.value_or(kSuppressed);
  if (name == kSuppressed) {
    ConsoleMsg(238);
    return 0;
  }
  FileSpec spec{c.report_dir, c.report_append, c.report_stream, "TestReport.File",
                "ReportFileName"};
  std::optional<std::string> path = OpenFile(mcb, spec, name);
  if (!path) return -1;
  ReportMsg(mcb, 1, BannerTime(mcb), BuildDate(), BuildTime());
  ConsoleMsg(30, *path);
  LogMsg(mcb, 30, *path);
  ReportMsg(mcb, 30, *path);
  return 0;
}

int OpenUserLogFile(MCB& mcb) {
  if (!mcb.control) return 0;
  ControlInfoBlk& c = *mcb.control;
  // No file name, no user log; a missing directory only means the name is used alone.
  if (!c.user_log_file || c.user_log_file->empty()) return 0;
  const std::string& name = *c.user_log_file;
  if (name == kSuppressed) {
    ConsoleMsg(157);
    return 0;
  }
  FileSpec spec{c.user_log_dir, c.user_log_append, c.user_log_stream, "TestUserLog.File",
                "UserLogFileName"};
  std::optional<std::string> path = OpenFile(mcb, spec, name);
  if (!path) return -1;
  UserLogMsg(mcb, 1, BannerTime(mcb), BuildDate(), BuildTime());
  ConsoleMsg(158, *path);
  LogMsg(mcb, 158, *path);
  return 0;
}

}  // namespace korvane
