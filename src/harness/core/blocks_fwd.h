// Forward declarations of the blocks that the MCB and the TestInfoBlk hold but other subsystems
// define. Each line names the header expected to hold the complete type.
#pragma once

namespace korvane {

struct VarInfoBlk;          // harness/values/variable.h
struct ListInfoBlk;         // harness/values/variable.h
struct TestBuiltins;        // harness/values/test_builtins.h
struct BuffInfoBlk;         // buffers subsystem
struct QueueInfoBlk;        // queue objects subsystem
struct MsgSetHdr;           // message-set subsystem
struct CSE;                 // harness/script: sub-element slots of the command being parsed
struct ForStartBlk;         // harness/commands: opening For, ForEver, ForEach
struct IfStartBlk;          // harness/commands: opening If
struct RunResults;          // harness/results/run_results.h

struct MCB;
struct TestInfoBlk;
struct ControlInfoBlk;
struct DefaultsInfoBlk;
struct CommandBlk;
struct ConnectionDefBlk;
struct IntervalInfoBlk;
struct MQMDInfoBlk;
struct RFH2InfoBlk;
struct SecondaryParseBlk;
struct MsgSetParseBlk;

}  // namespace korvane
