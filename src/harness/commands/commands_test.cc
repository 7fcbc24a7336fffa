// Names in messages, mode texts and the If chain links of the command blocks.
#include "harness/commands/commands.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane {
namespace {

TEST(CommandBlocks, NamesInMessagesFollowTheElement) {
  struct Row {
    std::int32_t var_type;
    std::string name;
  };
  // Numbers 1 to 7 each have their own name; 0 and 8, just outside that range, must both give the
  // fallback name.
  for (const Row& row : {Row{1, "Num"}, Row{2, "Double"}, Row{3, "Str"}, Row{4, "RandomNum"},
                         Row{5, "List"}, Row{6, "MQMD"}, Row{7, "RFH2"}, Row{0, "UnknownVarCmd"},
                         Row{8, "UnknownVarCmd"}}) {
    // The cast lets a row carry a number outside the named kinds, and the block's type must stay
    // kVar even then.
    VarBlk block(static_cast<VarType>(row.var_type));
    EXPECT_EQ(block.Name(), row.name) << row.var_type;
    EXPECT_EQ(block.type, CommandType::kVar);
  }
  EXPECT_EQ(MathFunctionBlk(MathFunction::kDivide).Name(), "Divide");
  EXPECT_EQ(MathFunctionBlk(MathFunction::kEval).Name(), "Eval");
  EXPECT_EQ(ForStartBlk(LoopKind::kForEach).Name(), "ForEach(Start)");
  // The two trailing blanks are part of the expected name, so trimming them in LoopCommandName
  // would break this check.
  EXPECT_EQ(ForEndBlk(LoopKind::kForEver).Name(), "ForEver(End)  ");
  EXPECT_EQ(ForStartBlk(LoopKind::kNone).Name(), "UnknownForCmd");
  EXPECT_EQ(WaitDepthBlk().Name(), "WaitOnMsgDepth");
  EXPECT_EQ(IfEndBlk().Name(), "If(End)");
}

TEST(CommandBlocks, BuiltBlocksStartClearedWithTheirFixedValues) {
  GetMsgBlk get;
  EXPECT_EQ(get.state, CMD_BUILT);
  // A new block's setting is missing, not empty: an empty text would count as a value here.
  EXPECT_FALSE(get.msg_id.has_value());
  EXPECT_EQ(get.loop, nullptr);
  EXPECT_EQ(get.reason_codes.suppressed.count, 0);
  PutMsgBlk put;
  EXPECT_TRUE(put.rfh2_by_default);
  EXPECT_EQ(put.message_rate, nullptr);
  MqscCommandBlk mqsc;
  EXPECT_EQ(mqsc.reply_model_q, "SYSTEM.MQSC.REPLY.QUEUE");
  MessageRateBlk rate;
  EXPECT_EQ(rate.incr, "0");
  EXPECT_EQ(rate.interval, "0");
  EXPECT_TRUE(rate.align && rate.initialise);
}

TEST(CommandBlocks, ModeTextsAreExactAndCaseSensitive) {
  EXPECT_EQ(BrowseModeFromText("FIRST"), BrowseMode::kFirst);
  EXPECT_EQ(BrowseModeFromText("NEXT"), BrowseMode::kNext);
  EXPECT_EQ(BrowseModeFromText("AUTO"), BrowseMode::kAuto);
  // LAST is a group mode and FIRST a browse mode; each reader answers the other's word with kNone.
  EXPECT_EQ(BrowseModeFromText("LAST"), BrowseMode::kNone);
  EXPECT_EQ(BrowseModeFromText("auto"), BrowseMode::kNone);
  EXPECT_EQ(GroupModeFromText("NEXT"), GroupMode::kNext);
  EXPECT_EQ(GroupModeFromText("LAST"), GroupMode::kLast);
  EXPECT_EQ(GroupModeFromText("AUTO"), GroupMode::kAuto);
  EXPECT_EQ(GroupModeFromText("FIRST"), GroupMode::kNone);
  EXPECT_EQ(MessageRateModeFromText("BURST"), MessageRateMode::kBurst);
  EXPECT_EQ(MessageRateModeFromText("PACED"), MessageRateMode::kPaced);
  EXPECT_EQ(MessageRateModeFromText("RANDOM"), MessageRateMode::kRandom);
  EXPECT_EQ(MessageRateModeFromText("INCREMENTAL"), MessageRateMode::kIncremental);
  // An unknown word and an empty text both give kNone, so the result alone cannot tell a caller
  // which one was read.
  EXPECT_EQ(MessageRateModeFromText("STEADY"), MessageRateMode::kNone);
  EXPECT_EQ(MessageRateModeFromText(""), MessageRateMode::kNone);
}

TEST(CommandBlocks, OnlyIfChainBlocksHaveANextBranch) {
  IfStartBlk start;
  ElseIfBlk else_if;
  ElseBlk else_block;
  IfEndBlk end;
  // Addresses are compared, not link values: the links are all still null here, so equal values
  // would not show that the slot belongs to this very block.
  EXPECT_EQ(NextBranchSlot(start), &start.next_branch);
  EXPECT_EQ(NextBranchSlot(else_if), &else_if.next_branch);
  EXPECT_EQ(NextBranchSlot(else_block), &else_block.next_branch);
  // The end block closes the chain and has no successor, so it gets the same null as a block
  // outside any chain.
  EXPECT_EQ(NextBranchSlot(end), nullptr);
  ContinueBlk cont;
  EXPECT_EQ(NextBranchSlot(cont), nullptr);
}

}  // namespace
}  // namespace korvane
