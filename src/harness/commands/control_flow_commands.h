// Command blocks of the control-flow commands: loops (For, ForEver, ForEach), conditionals (If,
// ElseIf, Else), Continue, Break, ExitTest, FailTest and the Finally clause.
//
// A test's commands are one flat list; the parser marks each loop by a start and an end block and
// each conditional by a chain of branch blocks, linked to each other:
//
//   ForStartBlk <-> ForEndBlk
//   IfStartBlk -> ElseIfBlk -> ... -> ElseBlk -> IfEndBlk   (next_branch, in document order)
//
// Every block of an If chain knows the chain's start and end blocks. The links point into the
// owning test's command list, which keeps its blocks for the life of the test.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>

#include "harness/commands/command_fields.h"
#include "harness/core/blocks_fwd.h"
#include "harness/core/command_blk.h"
#include "harness/values/list_info.h"

namespace korvane {

struct ForEndBlk;
struct IfEndBlk;

/// ForStartBlk (16): the opening of a For, ForEver or ForEach loop (built at its start tag).
struct ForStartBlk : CommandBlk {
  explicit ForStartBlk(LoopKind k) : CommandBlk(CommandType::kForStart), kind(k) {}
  std::string_view Name() const override { return LoopCommandName(kind, false); }

  LoopKind kind;
  std::string name;              ///< names the loop variable
  VarInfoBlk* loop_var = nullptr;  ///< in the test's variables
  std::string from;              ///< "1" for ForEver
  std::string to;
  std::string incr;
  std::string list;  ///< ForEach: the List variable's name; empty otherwise
  ForEndBlk* end = nullptr;

  // Run-time state of the loop.
  std::optional<std::string> resolved_from;
  std::optional<std::string> resolved_to;
  std::optional<std::string> resolved_incr;
  std::int32_t from_value = 0;
  std::int32_t to_value = 0;
  std::int32_t incr_value = 0;
  std::int32_t counter = 0;
  const ListElementInfoBlk* current_element = nullptr;  ///< ForEach
  /// ForEach: the walk behind current_element (its position, the list walked and that list's
  /// clear_count when the walk began), so that the loop never follows an element a Clear released.
  std::list<ListElementInfoBlk>::const_iterator element_at;
  const ListInfoBlk* walked_list = nullptr;
  std::uint64_t walked_clear_count = 0;
  bool skip = false;  ///< the loop is not entered
};

/// ForEndBlk (17): the closing of a loop.
struct ForEndBlk : CommandBlk {
  explicit ForEndBlk(LoopKind k) : CommandBlk(CommandType::kForEnd), kind(k) {}
  std::string_view Name() const override { return LoopCommandName(kind, true); }

  LoopKind kind;
  std::string name;
  ForStartBlk* start = nullptr;
};

/// IfStartBlk (28): the opening of an If, the first branch of its chain.
struct IfStartBlk : CommandBlk {
  IfStartBlk() : CommandBlk(CommandType::kIfStart) {}

  std::string cond;
  std::optional<std::string> resolved_cond;
  bool branch_taken = false;
  /// The If's or an ElseIf's `Cond` contains "%LastCC%" / "%LastRC%".
  bool uses_last_cc = false;
  bool uses_last_rc = false;
  CommandBlk* next_branch = nullptr;  ///< first ElseIf or Else, else the IfEndBlk
  IfEndBlk* end = nullptr;
};

/// ElseIfBlk (30).
struct ElseIfBlk : CommandBlk {
  ElseIfBlk() : CommandBlk(CommandType::kElseIf) {}

  std::string cond;
  std::optional<std::string> resolved_cond;
  IfStartBlk* start = nullptr;
  IfEndBlk* end = nullptr;
  CommandBlk* next_branch = nullptr;
};

/// ElseBlk (31).
struct ElseBlk : CommandBlk {
  ElseBlk() : CommandBlk(CommandType::kElse) {}

  IfStartBlk* start = nullptr;
  IfEndBlk* end = nullptr;
  /// The parser does not check the order of ElseIf and Else, so an Else may have a successor.
  CommandBlk* next_branch = nullptr;
};

/// IfEndBlk (29): the closing of an If, the last block of its chain.
struct IfEndBlk : CommandBlk {
  IfEndBlk() : CommandBlk(CommandType::kIfEnd) {}
  IfStartBlk* start = nullptr;
};

/// ContinueBlk (32): goes on with the next pass of the innermost loop.
struct ContinueBlk : CommandBlk {
  ContinueBlk() : CommandBlk(CommandType::kContinue) {}
  ForStartBlk* loop = nullptr;  ///< none outside loops
};

/// BreakBlk (33): leaves the innermost loop.
struct BreakBlk : CommandBlk {
  BreakBlk() : CommandBlk(CommandType::kBreak) {}
  ForStartBlk* loop = nullptr;  ///< none outside loops
};

struct ExitTestBlk : CommandBlk {
  ExitTestBlk() : CommandBlk(CommandType::kExitTest) {}
};

struct FailTestBlk : CommandBlk {
  FailTestBlk() : CommandBlk(CommandType::kFailTest) {}
};

struct FinallyStartBlk : CommandBlk {
  FinallyStartBlk() : CommandBlk(CommandType::kFinallyStart) {}
};

struct FinallyEndBlk : CommandBlk {
  FinallyEndBlk() : CommandBlk(CommandType::kFinallyEnd) {}
};

/// The next-branch link of an If chain block (IfStartBlk, ElseIfBlk, ElseBlk); null for any other.
CommandBlk** NextBranchSlot(CommandBlk& block);

}  // namespace korvane
