// Names of the command types.
#include "harness/core/command_type.h"

#include <array>

namespace korvane {
namespace {

// Both views point at string literals, so a name handed out from the table stays valid for the
// whole run.
struct TypeNames {
  std::string_view message;
  std::string_view block;
};

// Indexed directly by command code, so the order must follow CommandType: code 10 picks
// "WaitOnMsgDepth" and "WaitDepthBlk". Slot 0 belongs to no command and serves as the answer for
// unknown codes. A row left out would still compile, shifting the later names and leaving an empty
// last entry.
constexpr std::array<TypeNames, kLastCommandType + 1> kNames = {{
    {"UnknownCmd", "UnknownBlk"},
    {"GetFile", "GetFileBlk"},
    {"PutFile", "PutFileBlk"},
    {"InlineData", "InlineDataBlk"},
    {"Overlay", "OverlayBlk"},
    {"Extract", "ExtractBlk"},
    {"Substring", "SubstringBlk"},
    {"GetMsg", "GetMsgBlk"},
    {"PutMsg", "PutMsgBlk"},
    {"Select", "SelectBlk"},
    {"WaitOnMsgDepth", "WaitDepthBlk"},
    {"WaitOnTime", "WaitTimeBlk"},
    {"Compare", "CompareBlk"},
    {"Commit", "CommitBlk"},
    {"Backout", "BackoutBlk"},
    {"System", "SystemBlk"},
    {"For(Start)", "ForStartBlk"},
    {"For(End)  ", "ForEndBlk"},
    {"FinallyStart", "FinallyStartBlk"},
    {"FinallyEnd", "FinallyEndBlk"},
    {"IntervalStart", "IntervalStartBlk"},
    {"IntervalEnd", "IntervalEndBlk"},
    {"UnknownVarCmd", "VarBlk"},
    {"MathFunction", "MathFunctionBlk"},
    {"StdIn", "StdInBlk"},
    {"StdOut", "StdOutBlk"},
    {"UserLog", "UserLogBlk"},
    {"MqscCommand", "MqscCommandBlk"},
    {"If(Start)", "IfStartBlk"},
    {"If(End)", "IfEndBlk"},
    {"ElseIf", "ElseIfBlk"},
    {"Else", "ElseBlk"},
    {"Continue", "ContinueBlk"},
    {"Break", "BreakBlk"},
    {"ExitTest", "ExitTestBlk"},
    {"FailTest", "FailTestBlk"},
    {"Length", "LengthBlk"},
    {"Position", "PositionBlk"},
}};

}  // namespace

bool IsCommandType(std::int32_t code) { return code >= kFirstCommandType && code <= kLastCommandType; }

// The range check comes before the lookup because an enum value can be cast from any integer; 38
// or -1 falls back to slot 0 instead of indexing outside the array.
std::string_view CommandTypeName(CommandType type) {
  auto code = static_cast<std::int32_t>(type);
  return IsCommandType(code) ? kNames[code].message : kNames[0].message;
}

std::string_view CommandBlockName(CommandType type) {
  auto code = static_cast<std::int32_t>(type);
  return IsCommandType(code) ? kNames[code].block : kNames[0].block;
}

// Chosen by loop kind because the table holds only the For form for codes 16 and 17. The two
// trailing blanks of the end names are part of the text.
std::string_view LoopCommandName(LoopKind kind, bool end) {
  switch (kind) {
    case LoopKind::kFor:
      return end ? "For(End)  " : "For(Start)";
    case LoopKind::kForEver:
      return end ? "ForEver(End)  " : "ForEver(Start)";
    case LoopKind::kForEach:
      return end ? "ForEach(End)  " : "ForEach(Start)";
    // Reached by kNone and by integers cast to a kind, such as 7; `end` makes no difference here.
    default:
      return "UnknownForCmd";
  }
}

}  // namespace korvane
