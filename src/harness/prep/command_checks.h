// The combinations of settings that the parser cannot refuse element by element, checked by
// PrepareTests once the defaults are in place:
//   GetMsg   E112 (both IntervalInMsgId and IntervalInCorrelId), E154 (Browse AUTO outside a loop),
//            E201 (GmoOptions with Syncpoint);
//   PutMsg   E112, E195 (SetIdentityContext with SetAllContext), E200 (PmoOptions with a context or
//            Syncpoint flag), E202 (Group AUTO outside a loop), E203 (Group AUTO in a ForEver);
//   Compare  E271 (Regex with File or Mask);
//   Finally  E191 (commands after the end of the Finally clause).
// A failed check writes its message to the log and sets the run's failure flag.
#pragma once

namespace korvane {

struct CommandBlk;
struct MCB;
struct TestInfoBlk;

/// Checks one command block of `test`; 0 when it passes, -1 after the message.
int CheckCommand(MCB& mcb, const TestInfoBlk& test, const CommandBlk& command);

}  // namespace korvane
