// Covered by find_or_create_test.cc.
#include "harness/values/find_or_create.h"

#include <new>
#include <string>
#include <utility>

#include "harness/core/mcb.h"
#include "harness/log/catalogue.h"
#include "harness/values/builtins.h"
#include "harness/values/resolve.h"
#include "harness/values/var_format.h"

namespace korvane {
namespace {

// The function-local static is built on first use, so a reader can be installed during start-up
// whatever the initialisation order. It starts as an empty function, which tests false.
ObjectFileReader& Reader() {
  static ObjectFileReader reader;
  return reader;
}

// The file and directory texts of a template's object, as written.
std::pair<std::optional<std::string>, std::optional<std::string>> ObjectFileTexts(const VarInfoBlk& t) {
  // A text that was never given stays nullopt, and ObjectFromTemplate then resolves it as an empty
  // string.
  if (const ListInfoBlk* l = t.List()) return {l->list_file, l->dir};
  if (const MQMDInfoBlk* m = t.Mqmd()) return {m->mqmd_file, m->dir};
  if (const RFH2InfoBlk* r = t.Rfh2()) return {r->rfh2_file, r->dir};
  return {std::nullopt, std::nullopt};
}

// Compares the kind of object held with the kind wanted. Monostate matches no type, and a type
// without an object matches nothing.
bool ObjectMatches(const VarObject& object, VarType type) {
  switch (type) {
    case VarType::kList: return std::holds_alternative<std::unique_ptr<ListInfoBlk>>(object);
    case VarType::kMqmd: return std::holds_alternative<std::unique_ptr<MQMDInfoBlk>>(object);
    case VarType::kRfh2: return std::holds_alternative<std::unique_ptr<RFH2InfoBlk>>(object);
    default: return false;
  }
}

// The object of a new variable made from a template: the file it names, read afresh, else a copy of
// the template's object, else an empty object. Returns false after a failure (result already -1).
bool ObjectFromTemplate(MCB& mcb, TestInfoBlk& test, VarType type, const VarInfoBlk& tmpl, VarObject& out) {
  // A template of another kind, such as a Str template for a List command, still counts as found
  // but contributes no object.
  if (!ObjectMatches(tmpl.object, type)) {
    out = EmptyVarObject(type);
    return true;
  }
  auto [file_text, dir_text] = ObjectFileTexts(tmpl);
  std::optional<std::string> file, dir;
  // Resolution can also end without a value, and that is treated as a failure just like a non-zero
  // return.
  if (ResolveValue(mcb, test, file, file_text.value_or(""), true) != 0 || !file) return false;
  if (ResolveValue(mcb, test, dir, dir_text.value_or(""), true) != 0 || !dir) return false;
  // The decision falls on the resolved text, so a file name made of a variable that is empty also
  // leads to the copy. The directory then plays no part.
  if (file->empty()) {
    out = CopyVarObject(tmpl.object);
    return true;
  }
  out = ReadObjectFile(mcb, test, type, *file, *dir);
  // Index 0 is monostate, which ReadObjectFile returns after a failure.
  return out.index() != 0;
}

// The variable is built locally and appended as the last step, so a failed template read leaves
// the test's list as it was.
VarInfoBlk* Create(MCB& mcb, TestInfoBlk& test, VarType type, std::string_view written_name,
                   std::string_view resolved_name, std::optional<std::string_view> format) {
  VarInfoBlk var;
  var.type = type;
  var.name = std::string(resolved_name);
  const VarInfoBlk* tmpl = nullptr;
  if (mcb.defaults) {
    // For `Item[%i%]` resolved to `Item[3]`, a template named `Item[3]` wins over the general one
    // named `Item[%i%]`.
    tmpl = FindVariable(mcb.defaults->variables, resolved_name);
    if (tmpl == nullptr) tmpl = FindVariable(mcb.defaults->variables, written_name);
  }
  if (tmpl != nullptr && IsObjectType(type)) {
    if (!ObjectFromTemplate(mcb, test, type, *tmpl, var.object)) return nullptr;
    var.value = "";
  } else if (tmpl != nullptr) {
    // The template's format wins even over a format given with the command. That one is used only
    // when there is no template.
    var.format = tmpl->format;
    var.value = tmpl->value;
  } else {
    var.format = format && !format->empty() ? std::optional<std::string>(std::string(*format)) : DefaultFormat(type);
    var.value = "";
    var.object = EmptyVarObject(type);
  }
  VarInfoBlk* stored = AppendVariable(test.variables, std::move(var));
  if (stored == nullptr) {
    ConsoleMsg(26, VarTypeWord(type), resolved_name);
    mcb.Fail();
    test.result = -1;
  }
  return stored;
}

}  // namespace

void SetObjectFileReader(ObjectFileReader reader) { Reader() = std::move(reader); }

VarObject ReadObjectFile(MCB& mcb, TestInfoBlk& test, VarType type, const std::string& file,
                         const std::string& dir) {
  if (!Reader()) {
    LogMsg(mcb, kTestErrorDetail, test.number,
           std::string("No reader for ") + VarTypeWord(type) + " files is installed: File=\"" + file + "\"");
    test.result = -1;
    return {};
  }
  VarObject out = Reader()(mcb, test, type, file, dir);
  // The installed reader is outside code, so its answer is checked: an object of the wrong kind
  // becomes a failure, and callers can rely on getting `type` or monostate.
  if (!ObjectMatches(out, type)) {
    test.result = -1;
    return {};
  }
  return out;
}

VarInfoBlk* FindOrCreateVariable(MCB& mcb, TestInfoBlk& test, VarType type, std::string_view written_name,
                                 std::string_view resolved_name, std::optional<std::string_view> format) {
  if (written_name.empty() || resolved_name.empty()) {
    test.result = -1;
    return nullptr;
  }
  bool has_format = format && !format->empty();
  if (has_format) {
    // Checked before the lookup, so a refused format neither changes an existing variable nor
    // creates one. The check uses the command's type, even if the variable found has another.
    if (std::optional<std::string> why = CheckVarFormat(type, *format)) {
      LogMsg(mcb, kTestErrorDetail, test.number,
             "Format=\"" + std::string(*format) + "\" refused for variable \"" + std::string(resolved_name) +
                 "\": " + *why);
      test.result = -1;
      return nullptr;
    }
  }
  try {
    // This lookup may itself make a test built-in, so a Num command naming LastRC gets the Str
    // built-in and not a new Num.
    if (VarInfoBlk* found = FindTestVariable(mcb, test, resolved_name)) {
      if (has_format) found->format = std::string(*format);
      return found;
    }
    return Create(mcb, test, type, written_name, resolved_name, format);
  } catch (const std::bad_alloc&) {
    // Reports running out of memory in the same way as a failed append in Create, whether it
    // happened in the lookup or in the creation.
    ConsoleMsg(26, VarTypeWord(type), resolved_name);
    mcb.Fail();
    test.result = -1;
    return nullptr;
  }
}

}  // namespace korvane
