// Run-time and start-up value resolution. Covered by resolve_test.cc and fuzz/resolve_value.cc.
//
// The run-time resolver is a chain of passes: each pass resolves the subscripts of its text, then
// scans it once for references; when it substituted anything, the result goes through a further pass
// (a nested call), so references produced by values are resolved in turn. Subscript contents are
// resolved by nested calls too. One Walk (below) is shared by all nested calls of a top-level call
// and bounds their number and depth, so a value that refers to itself ends with a message instead of
// recursing without end.
#include "harness/values/resolve.h"

#include <cstdlib>
#include <new>
#include <string>

#include "harness/core/mcb.h"
#include "harness/log/catalogue.h"
#include "harness/values/builtins.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

constexpr int kWorkAreaSize = 4100;  // shown in E003

/// State shared by the nested calls of one top-level call.
struct Walk {
  int passes = 0;
  std::string last_name;  // the last variable substituted, named when the bound is hit
};

/// True once a nested call goes beyond the bound; writes E047 and the detail line then.
bool BoundExceeded(MCB& mcb, TestInfoBlk& test, Walk& walk, int depth, std::string_view text) {
  ++walk.passes;
  if (walk.passes <= kMaxResolvePasses && depth <= kMaxResolveDepth) return false;
  LogMsg(mcb, 47, test.number, walk.last_name);
  LogMsg(mcb, kTestErrorDetail, test.number,
         "Resolution of \"" + std::string(text.substr(0, 64)) + "\" stopped after " +
             std::to_string(walk.passes) + " passes nested " + std::to_string(depth) +
             " deep: a value refers to itself");
  return true;
}

/// Writes the field buffer as the scan does: a second "." restarts writing at the start of the
/// buffer, overwriting what is there without clearing it.
struct FieldBuffer {
  std::string text;
  size_t pos = 0;
  void Restart() { pos = 0; }
  void Clear() {
    text.clear();
    pos = 0;
  }
  void Put(char c) {
    if (pos < text.size()) {
      text[pos] = c;
    } else {
      text.push_back(c);
    }
    ++pos;
  }
};

VarInfoBlk* LookUp(MCB& mcb, TestInfoBlk& test, const std::string& name) {
  if (VarInfoBlk* v = FindTestVariable(mcb, test, name)) return v;
  if (mcb.defaults) {
    if (VarInfoBlk* v = FindVariable(mcb.defaults->variables, name)) return v;
  }
  return FindVariable(mcb.global_variables, name);
}

bool IsMqmdFieldName(std::string_view field) {
  for (std::string_view known : kMqmdFieldNames) {
    if (known == field) return true;
  }
  return false;
}

const std::optional<std::string>* MqmdField(const MQMDInfoBlk& mqmd, std::string_view field) {
  for (size_t i = 0; i < kMqmdFieldNames.size(); ++i) {
    if (kMqmdFieldNames[i] == field) return &mqmd.fields[i];
  }
  return nullptr;
}

/// Marks a failed resolution: the output "BADBADBAD", message `number` for the test, result -1.
template <typename... Args>
int FailBad(MCB& mcb, TestInfoBlk& test, std::optional<std::string>& output, int number, const Args&... args) {
  output = std::string(kBadValue);
  LogMsg(mcb, number, test.number, args...);
  test.result = -1;
  return -1;
}

int Value(MCB& mcb, TestInfoBlk& test, std::optional<std::string>& output, std::string_view input,
          bool log, Walk& walk, int depth);

int Subscript(MCB& mcb, TestInfoBlk& test, std::optional<std::string>& output, std::string_view input,
              bool log, Walk& walk, int depth) {
  std::string copy(input);
  if (mcb.Failed()) return -1;
  output.reset();
  std::string out;
  std::string sub;
  bool open = false;
  bool seen = false;
  for (char c : copy) {
    if (!open) {
      if (c == '[') {
        sub.clear();
        open = true;
        seen = true;
      }
      out.push_back(c);
      continue;
    }
    if (c != ']') {
      sub.push_back(c);
      continue;
    }
    open = false;
    std::optional<std::string> resolved;
    Value(mcb, test, resolved, sub, log, walk, depth + 1);
    if (mcb.Failed() && !resolved) {
      test.result = -1;
      return -1;
    }
    const std::string& r = resolved ? *resolved : std::string();
    if (out.size() + r.size() >= kMaxResolvedLength + 1) {
      LogMsg(mcb, 85, test.number, sub);
      test.result = -1;
      break;
    }
    out += r;
    out.push_back(']');
  }
  if (open) return FailBad(mcb, test, output, 86, copy);
  if (test.result != 0) {
    output = std::string(kBadValue);
    return -1;
  }
  if (seen && log) LogMsg(mcb, 87, test.number, copy, out);
  output = std::move(out);
  return 0;
}

int Value(MCB& mcb, TestInfoBlk& test, std::optional<std::string>& output, std::string_view input,
          bool log, Walk& walk, int depth) {
  std::string copy(input);
  if (mcb.Failed()) return -1;
  output.reset();
  if (BoundExceeded(mcb, test, walk, depth, copy)) {
    test.result = -1;
    output = std::string(kBadValue);
    return -1;
  }

  std::optional<std::string> subscripted;
  Subscript(mcb, test, subscripted, copy, log, walk, depth);
  if (!subscripted) {  // only when the failure flag stopped the subscript pass
    test.result = -1;
    return -1;
  }
  copy = std::move(*subscripted);

  std::string work;
  std::string name;
  FieldBuffer field;
  bool open = false;
  bool seen = false;
  bool dotted = false;
  for (char c : copy) {
    if (!open) {
      if (c == '%') {
        name.clear();
        field.Clear();
        open = true;
        seen = true;
        dotted = false;
        continue;
      }
      if (work.size() + 1 > kMaxResolvedLength) {  // literal text alone is too long
        LogMsg(mcb, 47, test.number, copy);
        test.result = -1;
        return -1;
      }
      work.push_back(c);
      continue;
    }
    if (c == '.') {
      dotted = true;
      field.Restart();
      continue;
    }
    if (c != '%') {
      if (dotted) {
        field.Put(c);
      } else {
        name.push_back(c);
      }
      continue;
    }

    // A reference closes: find its value.
    open = false;
    VarInfoBlk* var = LookUp(mcb, test, name);
    if (var == nullptr && !name.empty() && name.find('\0') == std::string::npos) {
      if (const char* env = std::getenv(name.c_str())) {
        VarInfoBlk captured;
        captured.type = VarType::kStr;
        captured.name = name;
        captured.format = "%s";
        captured.value = env;
        var = mcb.defaults ? AppendVariable(mcb.defaults->variables, std::move(captured)) : nullptr;
        if (var == nullptr) {
          ConsoleMsg(26, "Str", name);
          test.result = -1;
          mcb.Fail();
          return -1;
        }
      }
    }
    if (var == nullptr) return FailBad(mcb, test, output, 46, name, copy);
    if (!var->value && !var->HasObject()) return FailBad(mcb, test, output, 269, name);
    std::string_view value;
    if (dotted) {
      const MQMDInfoBlk* mqmd = var->type == VarType::kMqmd ? var->Mqmd() : nullptr;
      if (mqmd == nullptr) return FailBad(mcb, test, output, 88, name);
      if (!IsMqmdFieldName(field.text)) return FailBad(mcb, test, output, 89, field.text);
      const std::optional<std::string>* text = MqmdField(*mqmd, field.text);
      if (text && *text) value = **text;  // a missing field text reads as the empty text
    } else if (var->value) {
      value = *var->value;  // an object variable without a value reads as the empty text
    }
    if (work.size() + value.size() > kMaxResolvedLength) {
      LogMsg(mcb, 47, test.number, name);
      test.result = -1;
      return -1;
    }
    work += value;
    walk.last_name = name;
  }

  if (open) return FailBad(mcb, test, output, 48, copy);
  if (test.result != 0) {
    output = std::string(kBadValue);
    return -1;
  }
  if (!seen) {
    output = std::move(work);
    return 0;
  }
  if (log) LogMsg(mcb, 61, test.number, copy, work);
  return Value(mcb, test, output, work, log, walk, depth + 1);
}

void OutOfMemory(MCB& mcb, TestInfoBlk& test, const char* tag, int line) {
  LogMsg(mcb, 3, kWorkAreaSize, tag, line, __FILE__);
  test.result = -1;
  mcb.Fail();
}

}  // namespace

int ResolveValue(MCB& mcb, TestInfoBlk& test, std::optional<std::string>& output, std::string_view input,
                 bool log) {
  try {
    Walk walk;
    return Value(mcb, test, output, input, log, walk, 0);
  } catch (const std::bad_alloc&) {
    OutOfMemory(mcb, test, "ResolveValue", __LINE__);
    return -1;
  }
}

int ResolveSubscript(MCB& mcb, TestInfoBlk& test, std::optional<std::string>& output,
                     std::string_view input, bool log) {
  try {
    Walk walk;
    return Subscript(mcb, test, output, input, log, walk, 0);
  } catch (const std::bad_alloc&) {
    OutOfMemory(mcb, test, "ResolveSubscript", __LINE__);
    return -1;
  }
}

namespace {

void StartupValue(MCB& mcb, std::optional<std::string>& output, std::string_view input) {
  std::string copy(input);
  output.reset();
  std::string work;
  std::string name;
  bool open = false;
  for (char c : copy) {
    if (!open) {
      if (c == '%') {
        name.clear();
        open = true;
        continue;
      }
      if (work.size() + 1 > kMaxResolvedLength) {  // literal text alone is too long
        ConsoleMsg(59, copy);
        mcb.Fail();
        break;
      }
      work.push_back(c);
      continue;
    }
    if (c != '%') {
      name.push_back(c);
      continue;
    }
    open = false;
    const VarInfoBlk* var = FindVariable(mcb.global_variables, name);
    if (var == nullptr) {
      ConsoleMsg(58, name);
      mcb.Fail();
      break;
    }
    std::string_view value = var->value ? std::string_view(*var->value) : std::string_view();
    if (work.size() + value.size() > kMaxResolvedLength) {
      ConsoleMsg(59, name);
      mcb.Fail();
      break;
    }
    work += value;
  }
  if (open) {
    ConsoleMsg(60, copy);
    mcb.Fail();
    output = std::string(kBadValue);
    return;
  }
  output = mcb.Failed() ? std::string(kBadValue) : std::move(work);
}

}  // namespace

void ResolveStartupValue(MCB& mcb, std::optional<std::string>& output, std::string_view input) {
  try {
    StartupValue(mcb, output, input);
  } catch (const std::bad_alloc&) {
    ConsoleMsg(3, kWorkAreaSize, "ResolveStartupValue", __LINE__, __FILE__);
    mcb.Fail();
  }
}

}  // namespace korvane
