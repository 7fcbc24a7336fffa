// The end tag: the root, the sections, the Control and Defaults entries, and the elements inside
// a test. Tested by script_parser_test.cc and script_refusals_test.cc.
#include <memory>
#include <string>

#include "harness/commands/commands.h"
#include "harness/core/mcb.h"
#include "harness/core/numbers.h"
#include "harness/log/catalogue.h"
#include "harness/script/attribute_text.h"
#include "harness/script/cse.h"
#include "harness/script/interval_limit_entry.h"
#include "harness/script/parse_state.h"
#include "harness/script/staged_text.h"

namespace korvane {

// Picks the handler from the depth of the closing element: 0 for the root, 1 for a section, 2 for
// an entry of a section, more for what stands inside an entry. The code must have an entry in the
// table, since its places are read straight from the rule.
void ScriptParser::EndByDepth(ElementCode code) {
  const int depth = mcb_.parse_depth;
  const unsigned places = FindElementRule(code)->places;
  if (depth == 0) {
    if ((places & kAsRoot) == 0) {
      ConsoleMsg(20, CurrentName(), "script");
      Fail();
    }
    return;
  }
  if (depth == 1) {
    if ((places & kInScript) == 0) {
      ConsoleMsg(21, CurrentName(), "script");
      Fail();
      return;
    }
    if (code == ElementCode::kTest) {
      // The list grew by doubling while the test was read; it keeps room for its commands only.
      if (test_ != nullptr) test_->commands.shrink_to_fit();
      test_ = nullptr;
    }
    return;
  }
  const ElementCode section = SectionCode();
  if (depth == 2 && section == ElementCode::kControl) {
    EndControlEntry(code);
  } else if (depth == 2 && section == ElementCode::kDefaults) {
    // Only direct entries of Defaults go this way. A command in Defaults closes at depth 2 and is
    // stored as a default, while its children close at depth 3 and go through EndInTest below, so
    // they are gathered just as in a Test.
    EndDefaultsEntry(code);
  } else if (section == ElementCode::kTest || section == ElementCode::kDefaults) {
    EndInTest(code);
  } else if (depth == 2) {
    RefuseLogic("Invalid parse depth 2 element", __LINE__, __FILE__);
  } else if (section == ElementCode::kControl) {
    EndControlChild(code);
  } else {
    RefuseLogic("Invalid element", __LINE__, __FILE__);
  }
}

// Writes to the one staging area in the Control block, whether the setting stands directly under
// Control or inside a Connection. A setting given twice keeps the later text.
void ScriptParser::StoreConnectionSetting(ElementCode code) {
  ConnectionTexts& staged = mcb_.control->connection;
  OptText* slot = nullptr;
  switch (code) {
    case ElementCode::kQMgr: slot = &staged.qmgr; break;
    case ElementCode::kChannel: slot = &staged.channel; break;
    case ElementCode::kHost: slot = &staged.host; break;
    case ElementCode::kPort: slot = &staged.port; break;
    case ElementCode::kKeyRepository: slot = &staged.key_repository; break;
    case ElementCode::kSSLCipherSpec: slot = &staged.ssl_cipher_spec; break;
    case ElementCode::kSSLPeerName: slot = &staged.ssl_peer_name; break;
    case ElementCode::kMaxMsgLength: slot = &staged.max_msg_length; break;
    default: return;
  }
  *slot = CharText();
}

namespace {

/// TestLog, TestReport, TestUserLog: the File, Dir and Append gathered inside the entry; a child
/// left out gives an empty text, and nothing carries over from an earlier entry.
void StoreFileEntry(CSE& cse, OptText& file, OptText& dir, bool& append) {
  file = cse.file.value_or("");
  dir = cse.dir.value_or("");
  append = cse.append;
  // EndControlChild only ever sets append to true, so the flag has to be cleared here or the next
  // entry would inherit it.
  cse.Clear();
}

}  // namespace

// An entry's children close before it does, so EndControlChild has already put their texts in the
// CSE and the staged fields. This method moves them into the Control block and clears the CSE for
// the next entry.
void ScriptParser::EndControlEntry(ElementCode code) {
  if ((FindElementRule(code)->places & kInControl) == 0) {
    RefuseMisplaced("Control");
    return;
  }
  ControlInfoBlk& control = *mcb_.control;
  CSE& cse = *mcb_.cse;
  // Has to come before the switch, where connection settings have no case and would end in the
  // refusal at the bottom.
  if (IsConnectionSetting(code)) {
    StoreConnectionSetting(code);
    return;
  }
  // On a failed conversion the field keeps the value it had.
  auto integer = [&](std::int32_t& field, std::string_view what) {
    std::int32_t value = ParseInteger(mcb_, nullptr, CharData(), what);
    if (!Failed()) field = value;
  };
  switch (code) {
    case ElementCode::kConnection: {
      ConnectionDefBlk* connection = control.current_connection;
      ConnectionTexts& staged = control.connection;
      // The settings inside the Connection have been staged by their own end tags. They are handed
      // to the open connection here, before the pointer to it is dropped.
      if (connection != nullptr) TakeConnectionTexts(staged, *connection);
      control.current_connection = nullptr;
      return;
    }
    case ElementCode::kTestLog:
      StoreFileEntry(cse, control.log_file, control.log_dir, control.log_append);
      // Reset first, so that a later TestLog without Detail goes back to kAll and does not keep
      // the level of an earlier one.
      control.log_detail = LogDetail::kAll;
      if (AttrGiven(Attr::kDetail)) ReadLogDetail(mcb_, AttrText(Attr::kDetail), control.log_detail);
      return;
    case ElementCode::kTestReport:
      StoreFileEntry(cse, control.report_file, control.report_dir, control.report_append);
      return;
    case ElementCode::kTestUserLog:
      StoreFileEntry(cse, control.user_log_file, control.user_log_dir, control.user_log_append);
      return;
    case ElementCode::kTestJUnit: {
      bool append = false;  // a result file is always written whole
      StoreFileEntry(cse, control.junit_file, control.junit_dir, append);
      return;
    }
    case ElementCode::kTestHtml: {
      // Receives the Append flag only to drop it, as for TestJUnit, so an Append child changes
      // nothing here.
      bool append = false;
      StoreFileEntry(cse, control.html_file, control.html_dir, append);
      // Without the attribute the limit is left as it stands; it is not reset the way TestLog
      // resets its detail.
      if (AttrGiven(Attr::kDataLimit)) ReadHtmlDataLimit(mcb_, AttrText(Attr::kDataLimit), control.html_data_limit);
      return;
    }
    case ElementCode::kIntervalLimit:
      // Each accepted entry is added to the list, so several can be given; an empty result adds
      // nothing.
      if (std::optional<IntervalLimitDef> limit = ReadIntervalLimit(mcb_, mcb_.attributes)) {
        control.interval_limits.push_back(std::move(*limit));
      }
      return;
    case ElementCode::kTestInterval: {
      control.interval_file_prefix = TakeStagedText(control.staged_file_prefix);
      control.interval_delimiter = DecodeDelimiter(mcb_.attributes[Attr::kDelimiter].view());
      std::string extension = AttrText(Attr::kFileExtension);
      // An empty extension counts as none and becomes iir.
      control.interval_extension = extension.empty() ? std::string("iir") : extension;
      control.interval_dir = cse.dir.value_or("");
      control.interval_append = cse.append;
      cse.Clear();
      return;
    }
    case ElementCode::kTestMsgSet: {
      MsgSetFileEntry entry;
      entry.file = cse.file.value_or("");
      entry.directory = cse.dir.value_or("");
      std::string parser_name = TakeStagedText(control.staged_parser_name);
      // The two optional names differ on empty text: an empty parser name leaves the field unset,
      // while a Name attribute that is given is stored even when empty.
      if (!parser_name.empty()) entry.parser_name = parser_name;
      if (AttrGiven(Attr::kName)) entry.msg_set_name = AttrText(Attr::kName);
      control.msg_set_files.push_back(std::move(entry));
      cse.Clear();
      return;
    }
    case ElementCode::kTestMaxWait:
      integer(control.test_max_wait, "Control.TestMaxWait");
      return;
    case ElementCode::kNextLogMsgInterval:
      integer(control.next_log_msg_interval, "Control.NextLogMsgInterval");
      return;
    case ElementCode::kConcurrency:
      integer(control.concurrency, "Control.Concurrency");
      return;
    case ElementCode::kConcurrencyWait:
      integer(control.concurrency_wait, "Control.ConcurrencyWait");
      return;
    // These four are kept as text, unlike the integer entries above, which are converted at this
    // point.
    case ElementCode::kOnError: control.on_error = CharText(); return;
    case ElementCode::kConvTableDir: control.conv_table_dir = CharText(); return;
    case ElementCode::kLocalEncoding: control.local_encoding_text = CharText(); return;
    case ElementCode::kLocalCodedCharSetId: control.local_ccsid_text = CharText(); return;
    default:
      // Reached when the table allows an element under Control but this switch has no case for it.
      // A new Control entry therefore needs both.
      RefuseLogic("Unhandled Control entry", __LINE__, __FILE__);
      return;
  }
}

// Goes by the child's code alone and does not look at which entry it stands in. The values wait in
// the CSE or the staged fields until that entry's end tag collects them.
void ScriptParser::EndControlChild(ElementCode code) {
  if (IsConnectionSetting(code)) {
    StoreConnectionSetting(code);
    return;
  }
  CSE& cse = *mcb_.cse;
  switch (code) {
    case ElementCode::kFile: cse.file = CharText(); return;
    case ElementCode::kDir: cse.dir = CharText(); return;
    case ElementCode::kAppend: cse.append = true; return;
    case ElementCode::kFilePrefix: mcb_.control->staged_file_prefix = CharText(); return;
    case ElementCode::kParserName: mcb_.control->staged_parser_name = CharText(); return;
    default: return;  // other elements inside a Control entry are ignored
  }
}

void ScriptParser::EndDefaultsEntry(ElementCode code) {
  if ((FindElementRule(code)->places & kInDefaults) == 0) {
    RefuseMisplaced("Defaults");
    return;
  }
  if (IsVariableElement(code)) {
    CreateDefaultVariable(code);
    return;
  }
  std::unique_ptr<CommandBlk> block = BuildCommand(code);
  if (!block) return;
  // Command types count from 1 and the slots from 0, so type 3 goes to slot 2. A type of 0 must
  // not get here, as the unsigned index would wrap round. A second default of the same type
  // replaces the first.
  auto index = static_cast<std::size_t>(block->type) - 1;
  mcb_.defaults->commands[index] = std::move(block);
}

// The order of the checks matters. Children of an MQMD, RFH2 or List are taken first, whatever
// their code, so that none of them is appended to the test as a variable or command of its own.
void ScriptParser::EndInTest(ElementCode code) {
  const ElementCode parent = ParentCode();
  if (parent == ElementCode::kMQMD || parent == ElementCode::kRFH2 || parent == ElementCode::kList) {
    EndVariableChild(parent, code);
    return;
  }
  if (IsVariableElement(code)) {
    if (auto block = BuildVarBlk(code)) AppendToTest(std::move(block));
    return;
  }
  switch (code) {
    case ElementCode::kFor:
    case ElementCode::kForEver:
    case ElementCode::kForEach:
      CloseLoop();
      return;
    case ElementCode::kIf:
      CloseIf();
      return;
    case ElementCode::kElseIf:
      AddElseIf();
      return;
    case ElementCode::kElse:
      AddElse();
      return;
    case ElementCode::kFinally:
      EndFinally();
      return;
    case ElementCode::kIntervalStart:
    case ElementCode::kIntervalEnd:
    case ElementCode::kStdIn:
      return;  // built at the start tag
    default:
      break;
  }
  if (IsEndBuiltCommand(code)) {
    // The command's children have closed by now and left their values in the CSE, from which the
    // block is built. When no block comes back, nothing is appended.
    if (auto block = BuildCommand(code)) AppendToTest(std::move(block));
    return;
  }
  if (EndSubElement(code)) return;
  // Depth 2 can only mean a direct child of Test here, because EndByDepth sends direct entries of
  // Defaults elsewhere. That is why the message can name Test.
  if (mcb_.parse_depth == 2) {
    RefuseMisplaced("Test");
  } else {
    RefuseLogic("Invalid element", __LINE__, __FILE__);
  }
}

// Stores the value of a command's child until the command's own end tag builds the block. False
// means the code is no such child, and EndInTest then refuses it.
bool ScriptParser::EndSubElement(ElementCode code) {
  CSE& cse = *mcb_.cse;
  if (OptText* slot = CseTextSlot(cse, code)) {
    *slot = CharText();
    // Kept in the MCB and not in the CSE, so clearing the CSE does not lose it.
    if (code == ElementCode::kGmoWait) mcb_.gmo_wait_used = true;
    return true;
  }
  if (bool* flag = CseFlagSlot(cse, code)) {
    *flag = true;
    return true;
  }
  switch (code) {
    case ElementCode::kRFH2Comp:
      // Both texts are copied out of the shared attribute buffers into the CSE, to be there when
      // the enclosing command ends.
      cse.r1 = AttrText(Attr::kR1);
      cse.r2 = AttrText(Attr::kR2);
      return true;
    case ElementCode::kBrowse:
      cse.browse = BrowseModeFromText(mcb_.attributes[Attr::kMode].view());
      return true;
    case ElementCode::kGroup:
      cse.group = GroupModeFromText(mcb_.attributes[Attr::kMode].view());
      return true;
    case ElementCode::kMessageRate:
      // Only the fact that the element was used is noted; nothing goes into the CSE.
      mcb_.message_rate_used = true;
      return true;
    case ElementCode::kContinueOnRC:
    case ElementCode::kBreakOnRC:
    case ElementCode::kSuppressRC:
      EndReasonCode(code);
      return true;
    default:
      return false;
  }
}

// Each element adds one code, so three codes take three elements. Any code other than ContinueOnRC
// and BreakOnRC is treated as SuppressRC, so callers must pass only these three.
void ScriptParser::EndReasonCode(ElementCode code) {
  ReasonCodeList* list = &mcb_.suppressed_codes;
  std::string_view what = "SuppressRC";
  std::string_view shown = "<SuppressRC>";
  if (code == ElementCode::kContinueOnRC) {
    list = &mcb_.continue_codes;
    what = "ContinueOnRC";
    shown = "<ContinueOnRC>";
  } else if (code == ElementCode::kBreakOnRC) {
    list = &mcb_.break_codes;
    what = "BreakOnRC";
    shown = "<BreakOnRC>";
  }
  std::int32_t reason = ParseInteger(mcb_, nullptr, CharData(), what);
  // Leaves before Add, so a text that is not a valid number puts nothing in the list.
  if (Failed()) return;
  // A refused Add is reported with the list's maximum and fails the parse, so a code is not
  // dropped silently.
  if (!list->Add(reason)) {
    LogMsg(mcb_, 114, shown, ReasonCodeList::kMaxCodes);
    Fail();
  }
}

}  // namespace korvane
