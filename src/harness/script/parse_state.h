// The script parser's callbacks and the helpers they share (internal to harness/script).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "harness/core/blocks_fwd.h"
#include "harness/core/command_blk.h"
#include "harness/core/work_areas.h"
#include "harness/script/element_code.h"
#include "harness/script/element_table.h"
#include "harness/values/variable.h"

namespace korvane {

class ScriptParser {
 public:
  explicit ScriptParser(MCB& mcb) : mcb_(mcb) {}

  void OnStart(const char* name, const char** attributes);
  void OnEnd(const char* name);
  void OnCharacters(const char* text, int length);

  /// True once the script has been refused.
  bool Refused() const { return Failed(); }
  /// After a refusal has been reported: when checking (mcb.check_only) and the refusal came before
  /// the element did anything (an unknown element, a name or attribute refused at its start tag),
  /// the element and its content are skipped and the parse goes on; the failure is kept for the end.
  void SkipRefusedElement();
  /// The refusals skipped so far.
  int SkippedRefusals() const { return skipped_refusals_; }

 private:
  // Start tag (start_tag.cc).
  bool ReadAttributes(const char** attributes);
  void StartWork(ElementCode code);
  /// Refuses a start tag that lacks a required attribute or gives a forbidden one (the element
  /// table says which, and with which message).
  bool CheckAttributes(const ElementRule& rule);
  /// Releases the staged file prefix and parser name and clears the CSE.
  void ClearStagedValues();
  void StartTest();
  void StartConnection();
  void StartInterval(ElementCode code);
  void StartIntervalReference();
  void StartMessageRate();
  void StartStdIn();
  void SetUsageFlags(ElementCode code);

  // End tag (end_tag.cc).
  void EndByDepth(ElementCode code);
  void EndControlEntry(ElementCode code);
  void EndControlChild(ElementCode code);
  void EndDefaultsEntry(ElementCode code);
  void EndInTest(ElementCode code);
  bool EndSubElement(ElementCode code);
  void EndReasonCode(ElementCode code);
  void StoreConnectionSetting(ElementCode code);

  // Command blocks (command_builder.cc).
  std::unique_ptr<CommandBlk> BuildCommand(ElementCode code);
  /// Appends a block to the test being read; without one (inside a Defaults entry) refuses the
  /// element with E022 naming its parent.
  CommandBlk* AppendToTest(std::unique_ptr<CommandBlk> block);

  // Variables (variable_builder.cc).
  std::unique_ptr<CommandBlk> BuildVarBlk(ElementCode code);
  void CreateDefaultVariable(ElementCode code);
  void EndVariableChild(ElementCode parent, ElementCode code);
  bool FormatAccepted(VarType type, std::string_view format);
  /// The List, MQMD or RFH2 gathered in the scratch block of `type`, which starts empty again.
  VarObject TakeScratchObject(VarType type);

  // Control flow (control_flow_builder.cc).
  void OpenLoop(ElementCode code);
  void CloseLoop();
  void OpenIf();
  void AddElseIf();
  void AddElse();
  void CloseIf();
  void StartFinally();
  void EndFinally();
  bool CondHasPredicate(const std::string& cond);

  // Shared helpers.
  /// The current element's name and code, and its parent's.
  std::string_view CurrentName() const;
  ElementCode ParentCode() const;
  std::string_view ParentName() const;
  /// The section (depth 1) the current element stands in.
  ElementCode SectionCode() const;
  std::string Path() const;
  void RefuseWithPath(int number);
  void RefuseMisplaced(std::string_view parent);
  void RefuseLogic(std::string_view what, int line, std::string_view file);
  void Fail();
  bool Failed() const;
  /// The character data of the element just ended: missing when there is none.
  std::optional<std::string_view> CharData() const;
  /// The character data as a text given by the element: empty when there is none.
  std::string CharText() const;
  std::string AttrText(Attr attr) const;
  bool AttrGiven(Attr attr) const;

  /// Marks the refusal being written as one that SkipRefusedElement may skip.
  void RefusalCanBeSkipped() { skippable_ = true; }

  MCB& mcb_;
  /// The test whose element is open, or none (outside tests and inside Defaults).
  TestInfoBlk* test_ = nullptr;
  bool skippable_ = false;
  int skipping_ = 0;  // open elements inside a skipped one, the skipped one included
  int skipped_refusals_ = 0;
};

}  // namespace korvane
