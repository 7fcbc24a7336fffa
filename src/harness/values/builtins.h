// Built-in variables: the start-up set of the script list and the per-test set, and their refresh.
//
// The script list starts with the program parameters "1", "2", ... and then the global built-ins
// YYYY, YY, MMM, MM, DDD, DD, hh, mm, ss, PID and ScriptName. Every test has the same eleven names,
// then the nine message names (MsgId ... Persistence), then the 38 run-state names (LastCC ...
// ScriptFailedCompare). All built-ins are Str variables with the format "%s"; their values are
// recomputed in full by RefreshBuiltinVar.
//
// A test's built-ins are made when the test first looks one up (FindTestVariable), with the value it
// would have had it been made with the test and refreshed since (test_builtins.h): a script of many
// tests pays only for the built-ins that its running tests read or write.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>

#include "harness/core/blocks_fwd.h"
#include "harness/values/variable.h"

namespace korvane {

/// The MQMD fields that the message built-ins show, as filled in by PutMsg and GetMsg from the
/// descriptor just put or got. The identifier texts are the MQMD code's printable-or-hex form with
/// the reference rule; the raw bytes decide the *_NONE names.
struct MessageBuiltinSource {
  std::array<unsigned char, 24> msg_id{};
  std::array<unsigned char, 24> correl_id{};
  std::array<unsigned char, 24> group_id{};
  std::string msg_id_text;
  std::string correl_id_text;
  std::string group_id_text;
  int32_t msg_seq_number = 0;
  int32_t msg_type = 0;
  int32_t priority = 0;
  int32_t persistence = 0;
  std::string reply_to_q;      ///< the 48-character field as in the MQMD (trimmed when stored)
  std::string reply_to_q_mgr;  ///< the 48-character field as in the MQMD (trimmed when stored)
};

/// What a built-in is computed from: the time value for the date and time names, the message fields
/// for the message names; the run-state names read the test and the MCB.
struct BuiltinSource {
  std::time_t time = 0;
  const MessageBuiltinSource* message = nullptr;
};

/// The nine date and time names in order (YYYY ... ss).
extern const std::array<std::string_view, 9> kDateTimeBuiltinNames;
/// The nine message names in order (MsgId ... Persistence).
extern const std::array<std::string_view, 9> kMessageBuiltinNames;
/// The 38 run-state names in order (LastCC ... ScriptFailedCompare).
extern const std::array<std::string_view, 38> kRunStateBuiltinNames;
/// The 58 names of a test's built-ins in order: the date and time names, PID, ScriptName, the
/// message names, the run-state names.
extern const std::array<std::string_view, 58> kTestBuiltinNames;

/// True when `name` is one of the nine date and time names (a Str assigned the empty text refreshes
/// them from the clock).
bool IsDateTimeBuiltinName(std::string_view name);

/// Appends the program parameters ("1" = params[0], ...) to the MCB's script list as Str variables
/// with the format "%s". A variable that cannot be created writes E033 to the console, sets the
/// failure flag and returns -1; else 0.
int CreateProgramParameterVars(MCB& mcb, std::span<const char* const> params);

/// Appends the eleven global built-ins to the MCB's script list with their values for `now`.
/// A creation failure writes E026 to the console, sets the failure flag and returns -1; else 0.
int CreateGlobalBuiltinVars(MCB& mcb, std::time_t now);

/// Gives the test its 58 built-ins (the first eleven with their values for the current time, the
/// rest empty), to be made in its list as it looks them up. Variables already in the list under a
/// built-in's name stand for that built-in. A failure writes E026, sets the failure flag and the
/// test's result -1, and returns -1; else 0.
int CreateTestBuiltinVars(MCB& mcb, TestInfoBlk& test);

/// The first variable of the test's list named `name`; for a built-in's name not there yet, the
/// built-in, made now at the end of the list. None for another name, or after E026 (with the
/// failure flag and the test's result -1) when the built-in cannot be made.
VarInfoBlk* FindTestVariable(MCB& mcb, TestInfoBlk& test, std::string_view name);

/// Recomputes one built-in in `list`. A missing variable writes E077 to the log, sets the failure
/// flag (and the test's result -1 when a test is given) and returns -1. A name of no built-in group,
/// a run-state name without a test, or a message name without message fields leaves the variable
/// unchanged. Returns 0 otherwise.
int RefreshBuiltinVar(MCB& mcb, TestInfoBlk* test, VarList& list, std::string_view name,
                      const BuiltinSource& source);

/// Refreshes the test's nine date and time variables from one reading of the clock, then PID and
/// ScriptName. The overload with a time value is the same without reading the clock.
void SetActivationVars(MCB& mcb, TestInfoBlk& test);
void SetActivationVars(MCB& mcb, TestInfoBlk& test, std::time_t now);

/// Refreshes the 38 run-state variables of the test (after every step).
void RefreshRunStateVars(MCB& mcb, TestInfoBlk& test);

/// Refreshes the nine message variables of the test from a descriptor just put or got.
void RefreshMessageVars(MCB& mcb, TestInfoBlk& test, const MessageBuiltinSource& message);

}  // namespace korvane
