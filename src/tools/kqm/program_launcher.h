// Starting a program without a shell: fork and exec of a program file (found on PATH when its name
// holds no "/") with exactly the arguments given, so that no character of a name or an argument
// is ever interpreted. Used by the trigger monitor. Call from one thread at a time.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kqm::cli {

/// The file `program` names: itself when it holds a "/", else the first executable file of that
/// name in the directories of $PATH. Empty when there is none.
std::string FindProgram(const std::string& program);

/// Starts `program` with `arguments` (argv[1] ...; argv[0] is `program`). True with the child's
/// id in `*pid` once the program runs; false with the reason in `*error` when it could not be
/// found or executed (the child has then been reaped).
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments, pid_t* pid,
                  std::string* error);

/// One child that ended: its id and a text for the log ("exit status 0", "signal 9").
struct EndedChild {
  pid_t pid;
  std::string how;
};

/// Reaps the children that have ended, without waiting.
std::vector<EndedChild> ReapEndedChildren();

}  // namespace kqm::cli
