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

// Which file a phase opens: its Control settings, its stream, its writer and its messages.
struct FileChannel {
  const OptText& dir;
  bool append;
  BufferedLogFile* buffered;  // the log and the report
  FileHandle* plain;          // the user log
  const char* setting;   // "TestLog.File" ...
  const char* name_tag;  // allocation tag of the path
  int suppressed;        // I027, I238, I157
  int opened;            // I028, I030, I158: to the console and the log
  bool opened_in_file;   // the report also records its own I030
  void (*write)(MCB&, int, MsgArgs);
};

// "dir/name", or the name alone when the directory is missing or empty.
std::string JoinPath(const OptText& dir, const std::string& name) {
  if (!dir || dir->empty()) return name;
  return std::string(*dir) + "/" + name;
}

// Opens the file of `channel` (created or truncated, or appended to); on failure writes E005 to the
// console and sets the failure flag. Returns the path, or nullopt on failure.
std::optional<std::string> OpenFile(MCB& mcb, const FileChannel& channel, const std::string& name) {
  std::string path;
  try {
    path = JoinPath(channel.dir, name);
  } catch (const std::bad_alloc&) {
    ConsoleMsg(3, name.size() + (channel.dir ? channel.dir->size() : 0) + 8, channel.name_tag, __LINE__,
               __FILE__);
    mcb.Fail();
    return std::nullopt;
  }
  std::FILE* stream = std::fopen(path.c_str(), channel.append ? "a+" : "w+");
  if (stream == nullptr) {
    int error = errno;
    ConsoleMsg(5, channel.setting, path, error);
    mcb.Fail();
    return std::nullopt;
  }
  if (channel.buffered != nullptr) channel.buffered->reset(stream);
  else channel.plain->reset(stream);
  return path;
}

// The common course of the three phases: "NONE" suppresses the file, otherwise it is opened, gets the
// start banner and is announced.
int OpenPhase(MCB& mcb, const FileChannel& channel, const std::string& name) {
  if (name == kSuppressed) {
    ConsoleMsg(channel.suppressed);
    return 0;
  }
  std::optional<std::string> path = OpenFile(mcb, channel, name);
  if (!path) return -1;
  // The banner shows the run's start time, or now when it has not been set yet.
  std::string started = mcb.time_text.empty() ? LogTimeText(mcb) : mcb.time_text;
  channel.write(mcb, 1, MakeMsgArgs(started, BuildDate(), BuildTime()));
  ConsoleMsg(channel.opened, *path);
  LogMsg(mcb, channel.opened, *path);
  if (channel.opened_in_file) channel.write(mcb, channel.opened, MakeMsgArgs(*path));
  return 0;
}

}  // namespace

int OpenLogFile(MCB& mcb) {
  if (!mcb.control) return 0;
  ControlInfoBlk& c = *mcb.control;
  FileChannel channel{c.log_dir, c.log_append, &c.log_stream, nullptr, "TestLog.File", "LogFileName",
                      27,        28,           false,        LogMsgArgs};
  // A missing name counts as "NONE", the value the Control defaults give it.
  return OpenPhase(mcb, channel, c.log_file.value_or(kSuppressed));
}

int OpenReportFile(MCB& mcb) {
  if (!mcb.control) return 0;
  ControlInfoBlk& c = *mcb.control;
  FileChannel channel{
      c.report_dir, c.report_append, &c.report_stream, nullptr, "TestReport.File", "ReportFileName", 238, 30,
      true,         ReportMsgArgs};
  return OpenPhase(mcb, channel, c.report_file.value_or(kSuppressed));
}

int OpenUserLogFile(MCB& mcb) {
  if (!mcb.control) return 0;
  ControlInfoBlk& c = *mcb.control;
  // No file name, no user log; a missing directory only means the name is used alone.
  if (!c.user_log_file || c.user_log_file->empty()) return 0;
  FileChannel channel{
      c.user_log_dir, c.user_log_append, nullptr, &c.user_log_stream, "TestUserLog.File", "UserLogFileName", 157, 158,
      false,          UserLogMsgArgs};
  return OpenPhase(mcb, channel, std::string(*c.user_log_file));
}

}  // namespace korvane
