// E003: a failed allocation.
#include "harness/core/alloc_failure.h"

#include <string>

#include "harness/core/mcb.h"
#include "harness/log/catalogue.h"

namespace korvane {

void ReportAllocFailure(MCB& mcb, std::size_t bytes, std::string_view tag, int line,
                        std::string_view source_file, AllocReport where) {
  // Either separator ends the directory part, so "src/a.cc" and "src\a.cc" both give "a.cc"; a
  // path with neither is kept whole.
  auto slash = source_file.find_last_of("/\\");
  std::string_view file = slash == std::string_view::npos ? source_file : source_file.substr(slash + 1);
  if (where == AllocReport::kConsole) {
    ConsoleMsg(3, bytes, tag, line, file);
  } else {
    LogMsg(mcb, 3, bytes, tag, line, file);
  }
  // The failure flag is set on both routes, after the message.
  mcb.Fail();
}

}  // namespace korvane
