/*
 * Checks the command name lookups against literal codes and texts, then the order in which
 * commands are appended to a list. The name tests sample both ends of the code range and some
 * codes between, and step just outside it. The last test builds real command blocks, so it also
 * covers the name a block reports for itself.
 */
#include "harness/core/command_type.h"

#include <gtest/gtest.h>

#include "harness/core/command_blk.h"

namespace korvane {
namespace {

// Pins the numeric codes as well as the texts, since the name table is indexed by code: a shifted
// row or a renumbered enumerator shows up here.
TEST(CommandTypeTest, NamesInMessagesAndBlockNames) {
  struct Row {
    CommandType type;
    int code;
    const char* message;
    const char* block;
  };
  const Row rows[] = {
      {CommandType::kGetFile, 1, "GetFile", "GetFileBlk"},
      {CommandType::kWaitOnMsgDepth, 10, "WaitOnMsgDepth", "WaitDepthBlk"},
      {CommandType::kWaitOnTime, 11, "WaitOnTime", "WaitTimeBlk"},
      {CommandType::kSystem, 15, "System", "SystemBlk"},
      {CommandType::kForStart, 16, "For(Start)", "ForStartBlk"},
      {CommandType::kForEnd, 17, "For(End)  ", "ForEndBlk"},
      {CommandType::kFinallyStart, 18, "FinallyStart", "FinallyStartBlk"},
      {CommandType::kMqscCommand, 27, "MqscCommand", "MqscCommandBlk"},
      {CommandType::kIfStart, 28, "If(Start)", "IfStartBlk"},
      {CommandType::kIfEnd, 29, "If(End)", "IfEndBlk"},
      {CommandType::kPosition, 37, "Position", "PositionBlk"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(static_cast<int>(row.type), row.code);
    // Compares contents rather than pointers, so the two trailing blanks of "For(End)  " must
    // match too.
    EXPECT_EQ(CommandTypeName(row.type), row.message) << row.code;
    EXPECT_EQ(CommandBlockName(row.type), row.block) << row.code;
  }
}

TEST(CommandTypeTest, CodesOutsideTheTableAreUnknown) {
  EXPECT_FALSE(IsCommandType(0));
  EXPECT_FALSE(IsCommandType(38));
  EXPECT_FALSE(IsCommandType(-1));
  EXPECT_TRUE(IsCommandType(1));
  EXPECT_TRUE(IsCommandType(37));
  // The enum has a fixed underlying type, so casting 38 to it is well defined and the lookup has
  // to cope with it.
  EXPECT_EQ(CommandTypeName(static_cast<CommandType>(38)), "UnknownCmd");
}

TEST(CommandTypeTest, LoopNamesFollowTheKind) {
  EXPECT_EQ(LoopCommandName(LoopKind::kFor, false), "For(Start)");
  EXPECT_EQ(LoopCommandName(LoopKind::kForEver, false), "ForEver(Start)");
  EXPECT_EQ(LoopCommandName(LoopKind::kForEach, false), "ForEach(Start)");
  EXPECT_EQ(LoopCommandName(LoopKind::kFor, true), "For(End)  ");
  EXPECT_EQ(LoopCommandName(LoopKind::kForEver, true), "ForEver(End)  ");
  EXPECT_EQ(LoopCommandName(LoopKind::kForEach, true), "ForEach(End)  ");
  EXPECT_EQ(LoopCommandName(LoopKind::kNone, false), "UnknownForCmd");
  // A kind outside the enumerators takes the same default branch as kNone.
  EXPECT_EQ(LoopCommandName(static_cast<LoopKind>(7), true), "UnknownForCmd");
}

// The list takes ownership of each block, and the returned pointer refers to the block now inside
// it. Positions count from 0, so the second block gets 1.
TEST(CommandBlkTest, AppendRecordsPositionsInScriptOrder) {
  CommandList list;
  AppendCommand(list, std::make_unique<CommandBlk>(CommandType::kInlineData));
  CommandBlk* second = AppendCommand(list, std::make_unique<CommandBlk>(CommandType::kPutMsg));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->position, 0u);
  EXPECT_EQ(second->position, 1u);
  EXPECT_EQ(second->state, CMD_BUILT);
  EXPECT_EQ(second->Name(), "PutMsg");
}

}  // namespace
}  // namespace korvane
