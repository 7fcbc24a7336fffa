// Variable declarations: VarBlk inside tests, default variables in Defaults, and the children of
// List, MQMD and RFH2 that fill the scratch blocks. Tested by script_parser_test.cc.
#include <memory>
#include <string>

#include "harness/commands/commands.h"
#include "harness/core/mcb.h"
#include "harness/core/numbers.h"
#include "harness/log/catalogue.h"
#include "harness/script/cse.h"
#include "harness/script/parse_state.h"
#include "harness/script/rfh2_folders.h"
#include "harness/values/list_info.h"
#include "harness/values/var_format.h"

namespace korvane {
namespace {

// Codes without their own case become string variables, so a new typed element needs a case here
// or its text is stored as plain characters.
VarType VarTypeOfElement(ElementCode code) {
  switch (code) {
    case ElementCode::kNum: return VarType::kNum;
    case ElementCode::kDouble: return VarType::kDouble;
    case ElementCode::kRandomNum: return VarType::kRandomNum;
    case ElementCode::kList: return VarType::kList;
    case ElementCode::kMQMD: return VarType::kMqmd;
    case ElementCode::kRFH2: return VarType::kRfh2;
    default: return VarType::kStr;
  }
}

/// A file named without a directory is looked for in "%Dir%".
void DefaultDir(const std::optional<std::string>& file, std::optional<std::string>& dir) {
  if (file && !file->empty() && (!dir || dir->empty())) dir = "%Dir%";
}

}  // namespace

// Hands the object collected by EndVariableChild to the variable being built. The scratch block is
// moved into a new heap block, marked as filled, and then replaced by a fresh one. A moved-from
// block may still hold old values, so without that reset the next List, MQMD or RFH2 could inherit
// fields from this one.
VarObject ScriptParser::TakeScratchObject(VarType type) {
  switch (type) {
    case VarType::kList: {
      auto list = std::make_unique<ListInfoBlk>(std::move(*mcb_.scratch_list));
      list->filled = true;
      *mcb_.scratch_list = ListInfoBlk();
      return list;
    }
    case VarType::kMqmd: {
      auto mqmd = std::make_unique<MQMDInfoBlk>(std::move(*mcb_.scratch_mqmd));
      mqmd->filled = true;
      *mcb_.scratch_mqmd = MQMDInfoBlk();
      return mqmd;
    }
    case VarType::kRfh2: {
      auto rfh2 = std::make_unique<RFH2InfoBlk>(std::move(*mcb_.scratch_rfh2));
      rfh2->filled = true;
      *mcb_.scratch_rfh2 = RFH2InfoBlk();
      // The encoding has to be set again because the assignment above replaced the whole block.
      // The next RFH2 then starts from the native encoding.
      mcb_.scratch_rfh2->encoding = kMqEncNative;
      return rfh2;
    }
    // Types without an object give the empty alternative and leave the scratch blocks alone.
    default:
      return std::monostate();
  }
}

// Checks the format before either builder uses it. An empty format passes because it means none
// was given, and object types pass because they are never formatted. A refusal prints the reason
// and marks the parse as failed, so callers only need to return.
bool ScriptParser::FormatAccepted(VarType type, std::string_view format) {
  if (format.empty() || IsObjectType(type)) return true;
  std::optional<std::string> reason = CheckVarFormat(type, format);
  if (!reason) return true;
  std::string detail = "Format=\"" + std::string(format) + "\" refused for <" +
                       VarTypeWord(type) + " Name=\"" + AttrText(Attr::kName) + "\">: " + *reason;
  ConsoleMsg(997, detail);
  Fail();
  return false;
}

// Builds the command for a variable declared inside a test. The values stay as text here and,
// unlike in CreateDefaultVariable, no number is parsed. A refused format returns null with the
// failure already recorded.
std::unique_ptr<CommandBlk> ScriptParser::BuildVarBlk(ElementCode code) {
  const VarType type = VarTypeOfElement(code);
  const std::string format = AttrText(Attr::kFormat);
  if (!FormatAccepted(type, format)) return nullptr;
  CSE& cse = *mcb_.cse;
  auto b = std::make_unique<VarBlk>(type);
  b->name = AttrText(Attr::kName);
  b->format = format;
  // The flag was set by a Clear child in EndVariableChild and must be copied before cse.Clear()
  // runs below.
  b->clear = cse.clear;
  switch (type) {
    case VarType::kNum:
    case VarType::kDouble:
      // A numeric element without character data starts at "0", whereas a string without any takes
      // whatever CharText() gives.
      b->value = CharData() ? CharText() : std::string("0");
      break;
    case VarType::kStr:
      b->value = CharText();
      break;
    case VarType::kRandomNum:
      b->value = CharText();
      b->from = AttrText(Attr::kFrom);
      b->to = AttrText(Attr::kTo);
      break;
    case VarType::kList:
    case VarType::kMqmd:
    case VarType::kRfh2:
      b->object = TakeScratchObject(type);
      // Only the alternative that is held gives a non-null pointer, so one branch runs. For
      // example, a list file "a.txt" with no directory gets "%Dir%", while a directory that was
      // given is kept.
      if (auto* list = std::get_if<std::unique_ptr<ListInfoBlk>>(&b->object)) {
        DefaultDir((*list)->list_file, (*list)->dir);
      } else if (auto* mqmd = std::get_if<std::unique_ptr<MQMDInfoBlk>>(&b->object)) {
        DefaultDir((*mqmd)->mqmd_file, (*mqmd)->dir);
      } else if (auto* rfh2 = std::get_if<std::unique_ptr<RFH2InfoBlk>>(&b->object)) {
        DefaultDir((*rfh2)->rfh2_file, (*rfh2)->dir);
      }
      break;
  }
  // The state gathered for this element ends here. Every value needed from it has been copied into
  // the block by now, so the next command does not pick up these children or code lists.
  cse.Clear();
  mcb_.suppressed_codes.Clear();
  mcb_.continue_codes.Clear();
  mcb_.break_codes.Clear();
  return b;
}

// Adds one variable to the defaults. Unlike BuildVarBlk, it parses and formats numbers at once, so
// a bad value fails while the script is read. Each failure is reported and returns before the
// append, which leaves the list of defaults as it was.
void ScriptParser::CreateDefaultVariable(ElementCode code) {
  const VarType type = VarTypeOfElement(code);
  const std::string name = AttrText(Attr::kName);
  VarList& defaults = mcb_.defaults->variables;
  // Duplicates are refused before the value is looked at, so the first declaration of a name
  // stands.
  if (FindVariable(defaults, name) != nullptr) {
    ConsoleMsg(25, CurrentName(), name);
    Fail();
    return;
  }
  const std::string given_format = AttrText(Attr::kFormat);
  if (!FormatAccepted(type, given_format)) return;
  VarInfoBlk var;
  var.type = type;
  var.name = name;
  // Object types keep the format unset. The others get one here, which the store lambda and the
  // formatting calls below rely on when they dereference it.
  if (!IsObjectType(type)) var.format = given_format.empty() ? *DefaultFormat(type) : given_format;

  // Keeps the formatted text as the value, or reports why the format refused it. A false result
  // means the failure is already recorded and the caller must return.
  auto store = [&](const FormatResult& result) {
    if (result.text) {
      var.value = *result.text;
      return true;
    }
    ConsoleMsg(997, "Format=\"" + *var.format + "\" refused for <" + std::string(CurrentName()) +
                        " Name=\"" + name + "\">: " + result.error);
    Fail();
    return false;
  };
  switch (type) {
    case VarType::kNum: {
      // ParseInteger signals a bad value through Failed(), not through its result, so that is
      // tested first. The short circuit keeps a value that did not parse from being formatted.
      std::int32_t value = ParseInteger(mcb_, nullptr, CharData(), name);
      if (Failed() || !store(FormatInteger(*var.format, value))) return;
      break;
    }
    case VarType::kDouble: {
      double value = ParseDouble(mcb_, nullptr, CharData(), name);
      if (Failed() || !store(FormatDouble(*var.format, value))) return;
      break;
    }
    case VarType::kStr:
      var.value = CharText();
      break;
    case VarType::kRandomNum: {
      // From and To are parsed only to check them, and both results are dropped. The suffix on the
      // name tells the two apart, and the value kept is the formatted seed.
      ParseInteger(mcb_, nullptr, AttrText(Attr::kFrom), name + ".From");
      if (Failed()) return;
      ParseInteger(mcb_, nullptr, AttrText(Attr::kTo), name + ".To");
      if (Failed()) return;
      std::int32_t seed = ParseInteger(mcb_, nullptr, CharData(), name);
      if (Failed() || !store(FormatInteger(*var.format, seed))) return;
      break;
    }
    case VarType::kList:
    case VarType::kMqmd:
    case VarType::kRfh2:
      var.object = TakeScratchObject(type);
      break;
  }
  mcb_.cse->Clear();
  // A null result means the variable was not added. The message uses the separate copy of the name
  // because var has been moved from.
  if (AppendVariable(defaults, std::move(var)) == nullptr) {
    ConsoleMsg(26, CurrentName(), name);
    Fail();
  }
}

// Handles the end of a child element by storing its text in the scratch block of its parent.
// TakeScratchObject collects that block when the parent itself is built. A child the parent does
// not take is refused before anything is stored.
void ScriptParser::EndVariableChild(ElementCode parent, ElementCode code) {
  if (!TakesChild(parent, code)) {
    ConsoleMsg(178, CurrentName(), ElementName(parent));
    Fail();
    return;
  }
  // Clear is handled ahead of the parents because its flag lives in the CSE and not in a scratch
  // block.
  if (code == ElementCode::kClear) {
    mcb_.cse->clear = true;
    return;
  }
  if (parent == ElementCode::kMQMD) {
    MQMDInfoBlk& mqmd = *mcb_.scratch_mqmd;
    // A negative index means the child is not an MQMD field, which leaves the file and the
    // directory to be tested by code.
    int field = MqmdFieldIndex(code);
    if (field >= 0) {
      mqmd.fields[static_cast<std::size_t>(field)] = CharText();
    } else if (code == ElementCode::kMQMDFile) {
      mqmd.mqmd_file = CharText();
    } else if (code == ElementCode::kDir) {
      mqmd.dir = CharText();
    } else {
      // This is reached only when TakesChild accepts a child that no branch here stores, so the
      // two must be extended together.
      RefuseLogic("Unhandled MQMD child", __LINE__, __FILE__);
    }
    return;
  }
  if (parent == ElementCode::kRFH2) {
    RFH2InfoBlk& rfh2 = *mcb_.scratch_rfh2;
    switch (code) {
      case ElementCode::kRFH2File: rfh2.rfh2_file = CharText(); return;
      case ElementCode::kDir: rfh2.dir = CharText(); return;
      case ElementCode::kFormat: rfh2.format = CharText(); return;
      case ElementCode::kFolder: AddRfh2Folder(mcb_, rfh2, mcb_.char_data, true); return;
      default: RefuseLogic("Unhandled RFH2 child", __LINE__, __FILE__); return;
    }
  }
  // Any parent other than MQMD and RFH2 is treated as a List.
  ListInfoBlk& list = *mcb_.scratch_list;
  switch (code) {
    case ElementCode::kListFile: list.list_file = CharText(); return;
    case ElementCode::kDir: list.dir = CharText(); return;
    // Elements are appended, so a list can have many, while a repeated ListFile or Dir replaces
    // the earlier text.
    case ElementCode::kListElement: list.Append(CharText()); return;
    default: RefuseLogic("Unhandled List child", __LINE__, __FILE__); return;
  }
}

}  // namespace korvane
