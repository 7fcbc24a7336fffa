// Loops, conditionals and the Finally clause: start and end blocks linked to each other.
// Tested by script_parser_test.cc and script_refusals_test.cc.
#include <memory>
#include <string>

#include "harness/commands/commands.h"
#include "harness/core/mcb.h"
#include "harness/log/catalogue.h"
#include "harness/log/console.h"
#include "harness/script/parse_state.h"
#include "harness/values/builtins.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

// Builds the blocks of loops, conditionals and the Finally clause and links them while the script
// is read. An opening method appends its start block and pushes a reference on open_loops or
// open_ifs; the closing method pops the innermost reference, so nested constructs pair up from the
// inside out. The branches of an If form a chain from its start block through each ElseIf and Else
// to the end block. The test's command list owns the blocks, and the links between them are plain
// pointers.
constexpr std::string_view kPredicates[] = {".EQ.", ".NE.", ".GT.", ".LT.", ".GE.", ".LE."};

// Only ever sets the flags, so the start block gathers them over the whole chain: %LastCC% in an
// ElseIf marks the If as well. The names are matched with exact case.
void NoteLastCodes(IfStartBlk& start, const std::string& cond) {
  if (cond.find("%LastCC%") != std::string::npos) start.uses_last_cc = true;
  if (cond.find("%LastRC%") != std::string::npos) start.uses_last_rc = true;
}

/// The last block of an If chain (the start block when it has no branches yet).
CommandBlk* ChainTail(IfStartBlk& start) {
  CommandBlk* tail = &start;
  while (CommandBlk** next = NextBranchSlot(*tail)) {
    if (*next == nullptr) break;
    tail = *next;
  }
  return tail;
}

}  // namespace

// Looks for the predicate anywhere in the text and in upper case only: "1 .EQ. 1" passes, while "1
// .eq. 1" is refused with messages 256 and 257. The operands are not checked.
bool ScriptParser::CondHasPredicate(const std::string& cond) {
  for (std::string_view predicate : kPredicates) {
    if (cond.find(predicate) != std::string::npos) return true;
  }
  ConsoleMsg(256, cond);
  ConsoleMsg(257);
  Fail();
  return false;
}

void ScriptParser::OpenLoop(ElementCode code) {
  if (test_ == nullptr) {
    // Without an open test only the Defaults section reports an error; elsewhere the loop is
    // passed over in silence.
    if (SectionCode() == ElementCode::kDefaults) RefuseMisplaced(ParentName());
    return;
  }
  const LoopKind kind = mcb_.loop_kind;
  auto start = std::make_unique<ForStartBlk>(kind);
  start->name = AttrText(Attr::kName);
  start->from = AttrText(Attr::kFrom);
  start->to = AttrText(Attr::kTo);
  start->incr = AttrText(Attr::kIncr);
  start->list = AttrText(Attr::kList);

  // A variable that already exists under the loop's name is reused as the counter or element. Only
  // a missing one is created, as a string for ForEach and as a number for the other loops.
  VarInfoBlk* var = FindTestVariable(mcb_, *test_, start->name);
  if (var == nullptr) {
    var = code == ElementCode::kForEach ? CreateStrVariable(test_->variables, start->name)
                                        : CreateNumVariable(test_->variables, start->name);
    if (var == nullptr) {
      ConsoleMsg(26, code == ElementCode::kForEach ? "Str" : "Num", start->name);
      Fail();
      return;
    }
  }
  const std::string format = AttrText(Attr::kFormat);
  if (!format.empty()) {
    // The loop writes its counter (For, ForEver) or the list element (ForEach) through the
    // format, whatever the type of an existing variable of that name.
    if (!FormatAccepted(code == ElementCode::kForEach ? VarType::kStr : VarType::kNum, format)) return;
    var->format = format;
  }
  start->loop_var = var;
  // Taken before the move, which leaves start empty. The block itself does not move, so the
  // pointer stays good for open_loops, and it is pushed only when the test accepted the block.
  ForStartBlk* opened = start.get();
  if (AppendToTest(std::move(start)) != nullptr) mcb_.open_loops.push_back(ForBackRefBlk{opened});
}

void ScriptParser::CloseLoop() {
  if (mcb_.open_loops.empty()) {
    RefuseLogic("Loop end without an open loop", __LINE__, __FILE__);
    return;
  }
  ForStartBlk* start = mcb_.open_loops.back().start;
  mcb_.open_loops.pop_back();
  auto end = std::make_unique<ForEndBlk>(start->kind);
  end->name = start->name;
  end->start = start;
  // The link is made while end still owns the block; after the move below, end.get() would be
  // null.
  start->end = end.get();
  AppendToTest(std::move(end));
}

void ScriptParser::OpenIf() {
  if (test_ == nullptr) {
    if (SectionCode() == ElementCode::kDefaults) RefuseMisplaced(ParentName());
    return;
  }
  if (!AttrGiven(Attr::kCond)) {
    WriteConsole("E256 <If> Cond= attribute missing. Element=" + Path() + "\n");
    Fail();
    return;
  }
  std::string cond = AttrText(Attr::kCond);
  // A refused condition leaves nothing on open_ifs, and the parse has already been marked as
  // failed.
  if (!CondHasPredicate(cond)) return;
  auto start = std::make_unique<IfStartBlk>();
  NoteLastCodes(*start, cond);
  start->cond = std::move(cond);
  IfStartBlk* opened = start.get();
  if (AppendToTest(std::move(start)) != nullptr) mcb_.open_ifs.push_back(IfBackRefBlk{opened});
}

void ScriptParser::AddElseIf() {
  if (mcb_.open_ifs.empty()) {
    ConsoleMsg(254);
    Fail();
    return;
  }
  if (!AttrGiven(Attr::kCond)) {
    WriteConsole("E256 <ElseIf> Cond= attribute missing. Element=" + Path() + "\n");
    Fail();
    return;
  }
  std::string cond = AttrText(Attr::kCond);
  if (!CondHasPredicate(cond)) return;
  IfStartBlk* start = mcb_.open_ifs.back().start;
  auto branch = std::make_unique<ElseIfBlk>();
  // Noted on the start block and not on the branch, and read before cond is moved away in the next
  // statement.
  NoteLastCodes(*start, cond);
  branch->cond = std::move(cond);
  branch->start = start;
  *NextBranchSlot(*ChainTail(*start)) = branch.get();
  AppendToTest(std::move(branch));
}

void ScriptParser::AddElse() {
  if (mcb_.open_ifs.empty()) {
    ConsoleMsg(254);
    Fail();
    return;
  }
  IfStartBlk* start = mcb_.open_ifs.back().start;
  auto branch = std::make_unique<ElseBlk>();
  branch->start = start;
  *NextBranchSlot(*ChainTail(*start)) = branch.get();
  AppendToTest(std::move(branch));
}

void ScriptParser::CloseIf() {
  if (mcb_.open_ifs.empty()) {
    RefuseLogic("If end without an open If", __LINE__, __FILE__);
    return;
  }
  IfStartBlk* start = mcb_.open_ifs.back().start;
  mcb_.open_ifs.pop_back();
  auto end = std::make_unique<IfEndBlk>();
  end->start = start;
  IfEndBlk* closing = end.get();
  *NextBranchSlot(*ChainTail(*start)) = closing;
  start->end = closing;
  // Gives each branch a pointer to the end, so that a branch that has run can leave the chain
  // directly. For If, ElseIf, Else, the walk visits the ElseIf and the Else. It must stop at
  // closing, which is already linked as the last element: the casts below fit only ElseIf and Else
  // blocks.
  for (CommandBlk* block = start->next_branch; block != nullptr && block != closing;) {
    if (block->type == CommandType::kElseIf) {
      auto& branch = static_cast<ElseIfBlk&>(*block);
      branch.end = closing;
      block = branch.next_branch;
    } else {
      auto& branch = static_cast<ElseBlk&>(*block);
      branch.end = closing;
      block = branch.next_branch;
    }
  }
  AppendToTest(std::move(end));
}

void ScriptParser::StartFinally() {
  if (test_ == nullptr) {
    if (SectionCode() == ElementCode::kDefaults) RefuseMisplaced(ParentName());
    return;
  }
  // Finally is accepted only at parse depth 2; at any other depth message 192 is written and the
  // parse fails.
  if (mcb_.parse_depth != 2) {
    ConsoleMsg(192);
    Fail();
  }
  AppendToTest(std::make_unique<FinallyStartBlk>());
}

// Has no check of its own: AppendToTest refuses the end block when no test is open.
void ScriptParser::EndFinally() { AppendToTest(std::make_unique<FinallyEndBlk>()); }

}  // namespace korvane
