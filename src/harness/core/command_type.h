// Command type codes 1 to 37 and their names in messages.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvane {

enum class CommandType : std::int32_t {
  kGetFile = 1,
  kPutFile = 2,
  kInlineData = 3,
  kOverlay = 4,
  kExtract = 5,
  kSubstring = 6,
  kGetMsg = 7,
  kPutMsg = 8,
  kSelect = 9,
  kWaitOnMsgDepth = 10,
  kWaitOnTime = 11,
  kCompare = 12,
  kCommit = 13,
  kBackout = 14,
  kSystem = 15,
  kForStart = 16,
  kForEnd = 17,
  kFinallyStart = 18,
  kFinallyEnd = 19,
  kIntervalStart = 20,
  kIntervalEnd = 21,
  kVar = 22,
  kMathFunction = 23,
  kStdIn = 24,
  kStdOut = 25,
  kUserLog = 26,
  kMqscCommand = 27,
  kIfStart = 28,
  kIfEnd = 29,
  kElseIf = 30,
  kElse = 31,
  kContinue = 32,
  kBreak = 33,
  kExitTest = 34,
  kFailTest = 35,
  kLength = 36,
  kPosition = 37,
};

inline constexpr int kFirstCommandType = 1;
inline constexpr int kLastCommandType = 37;
/// Command types 1 to 15 may have a default block in the Defaults section.
inline constexpr int kDefaultableCommandTypes = 15;

/// Loop kinds of ForStartBlk/ForEndBlk (the MCB's loop kind while parsing).
enum class LoopKind : std::int32_t { kNone = 0, kFor = 1, kForEver = 2, kForEach = 3 };

/// True for 1..37.
bool IsCommandType(std::int32_t code);

/// Name of a command type in messages ("GetFile", "WaitOnMsgDepth", "If(Start)", ...). For the
/// loop blocks (16, 17) this is the `For` form, and for 22 and 23, whose name is the element's
/// name, "UnknownVarCmd" and "MathFunction"; use the block's Name() for those. An unknown code
/// gives "UnknownCmd".
std::string_view CommandTypeName(CommandType type);

/// "For(Start)", "ForEver(Start)", "ForEach(Start)", or "For(End)  " ... (two trailing blanks);
/// "UnknownForCmd" for a kind other than 1, 2 or 3.
std::string_view LoopCommandName(LoopKind kind, bool end);

/// The block name of a type, which is also its allocation tag ("GetFileBlk", "WaitDepthBlk").
std::string_view CommandBlockName(CommandType type);

}  // namespace korvane
