// The start tag: attributes, required attributes and the blocks that belong to the start tag.
// Tested by script_parser_test.cc and script_refusals_test.cc.
#include <memory>
#include <string>

#include "harness/commands/commands.h"
#include "harness/core/mcb.h"
#include "harness/log/catalogue.h"
#include "harness/script/attribute_text.h"
#include "harness/script/cse.h"
#include "harness/script/element_table.h"
#include "harness/script/interval_lookup.h"
#include "harness/script/parse_state.h"
#include "harness/values/builtins.h"

namespace korvane {

// Does the work due when an element opens. ReadAttributes stores the attributes in the control
// block; StartWork then finds the element's rule, has CheckAttributes apply it, and passes on to
// the method that builds the block. Attributes must therefore be read before StartWork runs. Tests
// and connections are owned by lists in the control block, while test_ and current_connection only
// point at the latest one. A refusal prints its message and the method returns before building
// anything.
bool ScriptParser::ReadAttributes(const char** attributes) {
  for (int i = 0; attributes != nullptr && attributes[i] != nullptr; i += 2) {
    std::string_view name(attributes[i]);
    std::string_view value(attributes[i + 1] != nullptr ? attributes[i + 1] : "");
    // The length is tested before the name, so an overlong value of an unknown attribute gives
    // message 18 and not 83. It applies to the text as written, before escapes are decoded.
    if (value.size() > kMaxValueLength) {
      ConsoleMsg(18, name, value, static_cast<int>(kMaxValueLength));
      RefusalCanBeSkipped();
      Fail();
      return false;
    }
    std::optional<Attr> attr = FindAttribute(name);
    if (!attr || !IsScriptAttribute(*attr)) {
      ConsoleMsg(83, name, value);
      RefusalCanBeSkipped();
      Fail();
      return false;
    }
    // Only Format has its escapes decoded; other attributes keep their backslashes.
    if (*attr == Attr::kFormat) {
      mcb_.attributes[*attr].Set(DecodeFormatEscapes(value));
    } else {
      mcb_.attributes[*attr].Set(value);
    }
  }
  return true;
}

bool ScriptParser::CheckAttributes(const ElementRule& rule) {
  // A rule whose missing_message is 0 skips this check. Otherwise the first missing attribute ends
  // it, so a RandomNum lacking both From= and To= gives one message.
  if (rule.missing_message != 0) {
    for (const AttrRule& a : rule.attributes) {
      if (a.required && !AttrGiven(a.attr)) {
        RefuseWithPath(rule.missing_message);
        return false;
      }
    }
  }
  for (Attr a : rule.forbidden) {
    if (AttrGiven(a)) {
      RefuseWithPath(rule.forbidden_message);
      return false;
    }
  }
  return true;
}

void ScriptParser::StartWork(ElementCode code) {
  const ElementRule* rule = FindElementRule(code);
  // A failed check has already printed its message, so returning is enough.
  if (rule == nullptr || !CheckAttributes(*rule)) return;
  const ElementCode section = SectionCode();
  const bool in_tests = section == ElementCode::kTest || section == ElementCode::kDefaults;
  switch (code) {
    case ElementCode::kTest:
      StartTest();
      return;
    case ElementCode::kConnection:
      // Depth counts the enclosing elements: a Test directly under the root is at 1, and a
      // Connection inside Control is at 2.
      if (mcb_.parse_depth == 2 && section == ElementCode::kControl) StartConnection();
      return;
    case ElementCode::kFor:
      mcb_.loop_kind = LoopKind::kFor;
      OpenLoop(code);
      return;
    case ElementCode::kForEver:
      // A ForEver gets the bounds 1 to 1 by 1 in place of the ones it may not carry. They must be
      // set after CheckAttributes, which refuses a ForEver that has From=, To= or Incr=.
      mcb_.attributes[Attr::kFrom].Set("1");
      mcb_.attributes[Attr::kTo].Set("1");
      mcb_.attributes[Attr::kIncr].Set("1");
      mcb_.loop_kind = LoopKind::kForEver;
      OpenLoop(code);
      return;
    case ElementCode::kForEach:
      mcb_.loop_kind = LoopKind::kForEach;
      OpenLoop(code);
      return;
    case ElementCode::kIf:
      OpenIf();
      return;
    case ElementCode::kFinally:
      StartFinally();
      return;
    case ElementCode::kIntervalStart:
    case ElementCode::kIntervalEnd:
      StartInterval(code);
      return;
    case ElementCode::kIntervalInMsgId:
    case ElementCode::kIntervalInCorrelId:
      if (in_tests) StartIntervalReference();
      return;
    case ElementCode::kMessageRate:
      if (in_tests) StartMessageRate();
      return;
    case ElementCode::kStdIn:
      StartStdIn();
      return;
    default:
      // Reached only by elements without a case above, so clears_cse has no effect in this switch
      // for the others.
      if (rule->clears_cse) ClearStagedValues();
      return;
  }
}

void ScriptParser::ClearStagedValues() {
  mcb_.control->staged_file_prefix.reset();
  mcb_.control->staged_parser_name.reset();
  mcb_.cse->Clear();
}

void ScriptParser::StartTest() {
  if (mcb_.parse_depth != 1) {
    // A Test inside another element would take over the commands that follow it.
    RefuseMisplaced(ParentName());
    return;
  }
  auto test = std::make_unique<TestInfoBlk>();
  test->name = AttrText(Attr::kName);
  // The pointer is taken before ownership moves into the list. It stays valid when the list grows,
  // because only the unique_ptrs move and not the blocks.
  test_ = test.get();
  mcb_.pending_tests.push_back(std::move(test));
  // The per-test built-ins come first in the test's variables, so that a loop or a declaration
  // naming one of them (LastRC, say) finds it instead of making a second variable.
  CreateTestBuiltinVars(mcb_, *test_);
}

void ScriptParser::StartConnection() {
  // Leaving out the name means DefConn, so a second unnamed connection collides with the first and
  // gives E193.
  std::string name = AttrGiven(Attr::kName) ? AttrText(Attr::kName) : std::string("DefConn");
  for (const auto& existing : mcb_.connections) {
    if (existing->name == name) {
      ConsoleMsg(193, name);
      Fail();
      return;
    }
  }
  auto connection = std::make_unique<ConnectionDefBlk>();
  connection->name = std::move(name);
  mcb_.control->current_connection = connection.get();
  mcb_.connections.push_back(std::move(connection));
}

void ScriptParser::StartInterval(ElementCode code) {
  // With no test open, an interval in Defaults is refused as misplaced, and elsewhere the element
  // builds nothing.
  if (test_ == nullptr) {
    if (SectionCode() == ElementCode::kDefaults) RefuseMisplaced(ParentName());
    return;
  }
  std::string name = AttrText(Attr::kName);
  // Intervals are looked up in the control block and not in the test, so a name is shared by the
  // whole script: starting T1 in test A and again in test B gives E094. Start and end have
  // separate flags, so one of each under the same name is accepted in either order.
  IntervalInfoBlk* interval = FindOrCreateInterval(mcb_, name);
  if (code == ElementCode::kIntervalStart) {
    if (interval->start_defined) {
      LogMsg(mcb_, 94, name);
      Fail();
      return;
    }
    interval->start_defined = true;
    auto block = std::make_unique<IntervalStartBlk>();
    block->interval = interval;
    AppendToTest(std::move(block));
  } else {
    if (interval->end_defined) {
      LogMsg(mcb_, 95, name);
      Fail();
      return;
    }
    interval->end_defined = true;
    auto block = std::make_unique<IntervalEndBlk>();
    block->interval = interval;
    AppendToTest(std::move(block));
  }
}

void ScriptParser::StartIntervalReference() {
  // Creates the interval if it is not known yet, so a reference may stand before the matching
  // IntervalStart. The defined flags stay untouched, and that later start is not taken for a
  // duplicate.
  mcb_.cse->interval_ref = FindOrCreateInterval(mcb_, AttrText(Attr::kName));
}

void ScriptParser::StartMessageRate() {
  std::string mode_text = AttrText(Attr::kMode);
  MessageRateMode mode = MessageRateModeFromText(mode_text);
  if (mode == MessageRateMode::kNone) {
    LogMsg(mcb_, 126, mode_text);
    Fail();
    return;
  }
  auto rate = std::make_unique<MessageRateBlk>();
  rate->from = AttrText(Attr::kFrom);
  rate->to = AttrText(Attr::kTo);
  rate->mode = mode;
  // With any other mode, Incr= and Interval= are dropped without a message.
  if (mode == MessageRateMode::kIncremental) {
    rate->incr = AttrText(Attr::kIncr);
    rate->interval = AttrText(Attr::kInterval);
  }
  mcb_.cse->message_rate = std::move(rate);
}

void ScriptParser::StartStdIn() {
  if (test_ == nullptr) {
    if (SectionCode() == ElementCode::kDefaults) RefuseMisplaced(ParentName());
    return;
  }
  auto block = std::make_unique<StdInBlk>();
  block->name = AttrText(Attr::kName);
  AppendToTest(std::move(block));
}

// Looks only at the element code, so a command in Defaults counts as much as one in a test. Flags
// are set here and never cleared.
void ScriptParser::SetUsageFlags(ElementCode code) {
  switch (code) {
    case ElementCode::kGetFile: mcb_.commands.Used(CountedCommand::kGetFile) = true; break;
    case ElementCode::kPutFile: mcb_.commands.Used(CountedCommand::kPutFile) = true; break;
    case ElementCode::kCompare: mcb_.commands.Used(CountedCommand::kCompare) = true; break;
    case ElementCode::kGetMsg:
      mcb_.commands.Used(CountedCommand::kGetMsg) = true;
      mcb_.mq_used = true;
      break;
    case ElementCode::kPutMsg:
      mcb_.commands.Used(CountedCommand::kPutMsg) = true;
      mcb_.mq_used = true;
      break;
    case ElementCode::kCommit:
    case ElementCode::kBackout:
      mcb_.mq_used = true;
      break;
    case ElementCode::kMqscCommand:
      mcb_.mq_used = true;
      mcb_.mqsc_used = true;
      break;
    default:
      break;
  }
}

}  // namespace korvane
