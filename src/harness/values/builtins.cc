// Built-in variables of the script list and the test lists. Covered by builtins_test.cc.
#include "harness/values/builtins.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <unordered_map>

#include "harness/core/mcb.h"
#include "harness/log/catalogue.h"

namespace korvane {

const std::array<std::string_view, 9> kDateTimeBuiltinNames = {"YYYY", "YY", "MMM", "MM", "DDD",
                                                               "DD",   "hh", "mm",  "ss"};
const std::array<std::string_view, 9> kMessageBuiltinNames = {
    "MsgId", "CorrelId", "GroupId", "MsgSeqNumber", "ReplyToQ", "ReplyToQMgr", "MsgType", "Priority",
    "Persistence"};
const std::array<std::string_view, 38> kRunStateBuiltinNames = {
    "LastCC",
    "LastRC",
    "LastDataLen",
    "LastFile",
    "LastDir",
    "LastQ",
    "LastQMgr",
    "TestCurrentMsgRate",
    "TestTotalGetFile",
    "TestSuccessfulGetFile",
    "TestFailedGetFile",
    "TestTotalPutFile",
    "TestSuccessfulPutFile",
    "TestFailedPutFile",
    "TestTotalGetMsg",
    "TestSuccessfulGetMsg",
    "TestFailedGetMsg",
    "TestTotalPutMsg",
    "TestSuccessfulPutMsg",
    "TestFailedPutMsg",
    "TestTotalCompare",
    "TestSuccessfulCompare",
    "TestFailedCompare",
    "ScriptTotalGetFile",
    "ScriptSuccessfulGetFile",
    "ScriptFailedGetFile",
    "ScriptTotalPutFile",
    "ScriptSuccessfulPutFile",
    "ScriptFailedPutFile",
    "ScriptTotalGetMsg",
    "ScriptSuccessfulGetMsg",
    "ScriptFailedGetMsg",
    "ScriptTotalPutMsg",
    "ScriptSuccessfulPutMsg",
    "ScriptFailedPutMsg",
    "ScriptTotalCompare",
    "ScriptSuccessfulCompare",
    "ScriptFailedCompare",
};

namespace {

constexpr std::array<const char*, 9> kDateTimeFormats = {"%Y", "%y", "%b", "%m", "%a",
                                                         "%d", "%H", "%M", "%S"};
// Run-state names before the 30 counters: LastCC ... TestCurrentMsgRate.
constexpr size_t kFirstCounterName = 8;
constexpr size_t kCounterNamesPerScope = 15;

template <size_t N>
int IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

std::string DateTimeText(MCB& mcb, int index, std::time_t when) {
  std::tm tm = mcb.clock->LocalTime(when);
  char buf[132] = {};
  size_t n = std::strftime(buf, sizeof buf, kDateTimeFormats[static_cast<size_t>(index)], &tm);
  return std::string(buf, n);
}

std::string IdentifierText(const std::array<unsigned char, 24>& bytes, const std::string& text,
                           const char* none) {
  bool all_zero = std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0; });
  return all_zero ? std::string(none) : text;
}

// The 48-character field up to its first null, without leading and trailing white space.
std::string TrimmedField(const std::string& field) {
  std::string text = field.substr(0, 48);
  text = text.substr(0, text.find('\0'));
  const char* space = " \t\n\v\f\r";
  size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

std::optional<std::string> MessageText(int index, const MessageBuiltinSource& m) {
  switch (index) {
    case 0: return IdentifierText(m.msg_id, m.msg_id_text, "MQMI_NONE");
    case 1: return IdentifierText(m.correl_id, m.correl_id_text, "MQCI_NONE");
    case 2: return IdentifierText(m.group_id, m.group_id_text, "MQGI_NONE");
    case 3: return std::to_string(m.msg_seq_number);
    case 4: return TrimmedField(m.reply_to_q);
    case 5: return TrimmedField(m.reply_to_q_mgr);
    case 6: return std::to_string(m.msg_type);
    case 7: return std::to_string(m.priority);
    case 8: return std::to_string(m.persistence);
  }
  return std::nullopt;
}

// Stores the text of run-state name `index` in `out`, reusing its storage (this runs after every step).
void AssignRunStateText(const MCB& mcb, const TestInfoBlk& test, size_t index, std::string& out) {
  auto number = [&out](std::int32_t value) {
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.assign(digits, ec == std::errc{} ? end : digits);
  };
  switch (index) {
    case 0: return number(test.last_cc);
    case 1: return number(test.last_rc);
    case 2: return number(test.last_data_len);
    case 3: out = test.last_file; return;
    case 4: out = test.last_dir; return;
    case 5: out = test.last_queue; return;
    case 6: out = test.last_qmgr; return;
    case 7: return number(test.current_msg_rate);
  }
  size_t counter = index - kFirstCounterName;
  const CommandCounters& counters = counter < kCounterNamesPerScope ? test.counters : mcb.commands;
  counter %= kCounterNamesPerScope;
  const CommandCount& c = counters.counts[counter / 3];
  switch (counter % 3) {
    case 0: return number(c.total);
    case 1: return number(c.successful);
    default: return number(c.failed);
  }
}

std::string RunStateText(const MCB& mcb, const TestInfoBlk& test, size_t index) {
  std::string text;
  AssignRunStateText(mcb, test, index, text);
  return text;
}

// The new text of a built-in, or none when `name` is not one that can be computed here.
std::optional<std::string> BuiltinText(MCB& mcb, const TestInfoBlk* test, std::string_view name,
                                       const BuiltinSource& source) {
  if (int i = IndexOf(kDateTimeBuiltinNames, name); i >= 0) return DateTimeText(mcb, i, source.time);
  if (name == "PID") return std::to_string(static_cast<long>(::getpid()));
  if (name == "ScriptName") return mcb.script_name;
  if (int i = IndexOf(kMessageBuiltinNames, name); i >= 0) {
    if (source.message == nullptr) return std::nullopt;
    return MessageText(i, *source.message);
  }
  if (int i = IndexOf(kRunStateBuiltinNames, name); i >= 0) {
    if (test == nullptr) return std::nullopt;
    return RunStateText(mcb, *test, static_cast<size_t>(i));
  }
  return std::nullopt;
}

// Appends a Str built-in with the format "%s" and `value`; none when it cannot be created.
VarInfoBlk* AppendBuiltin(VarList& list, std::string_view name, std::string value) {
  VarInfoBlk* var = CreateStrVariable(list, name);
  if (var != nullptr) var->value = std::move(value);
  return var;
}

// The eleven names shared by the script list and every test list, with their values for `now`.
bool AppendTimeAndProcessBuiltins(MCB& mcb, VarList& list, std::time_t now, std::string_view* failed) {
  BuiltinSource source{now, nullptr};
  for (std::string_view name : kDateTimeBuiltinNames) {
    if (!AppendBuiltin(list, name, *BuiltinText(mcb, nullptr, name, source))) {
      *failed = name;
      return false;
    }
  }
  for (std::string_view name : {std::string_view("PID"), std::string_view("ScriptName")}) {
    if (!AppendBuiltin(list, name, *BuiltinText(mcb, nullptr, name, source))) {
      *failed = name;
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsDateTimeBuiltinName(std::string_view name) { return IndexOf(kDateTimeBuiltinNames, name) >= 0; }

int CreateProgramParameterVars(MCB& mcb, std::span<const char* const> params) {
  for (size_t i = 0; i < params.size(); ++i) {
    std::string name = std::to_string(i + 1);
    if (!AppendBuiltin(mcb.global_variables, name, params[i] ? params[i] : "")) {
      ConsoleMsg(33, name);
      mcb.Fail();
      return -1;
    }
  }
  return 0;
}

int CreateGlobalBuiltinVars(MCB& mcb, std::time_t now) {
  std::string_view failed;
  if (!AppendTimeAndProcessBuiltins(mcb, mcb.global_variables, now, &failed)) {
    ConsoleMsg(26, "Str", failed);
    mcb.Fail();
    return -1;
  }
  return 0;
}

int CreateTestBuiltinVars(MCB& mcb, TestInfoBlk& test) {
  // Built-ins made as the first variables of a test are the first of their names for the test's life
  // (later variables are appended behind them), so their addresses can stand for a search by name.
  const bool first_variables = test.variables.empty();
  test.run_state_vars.fill(nullptr);
  std::array<VarInfoBlk*, kRunStateBuiltinNames.size()> made{};
  std::string_view failed;
  bool ok = AppendTimeAndProcessBuiltins(mcb, test.variables, mcb.clock->Now(), &failed);
  for (std::string_view name : kMessageBuiltinNames) {
    if (!ok) break;
    if (!AppendBuiltin(test.variables, name, "")) {
      failed = name;
      ok = false;
    }
  }
  for (size_t i = 0; ok && i < kRunStateBuiltinNames.size(); ++i) {
    made[i] = AppendBuiltin(test.variables, kRunStateBuiltinNames[i], "");
    if (made[i] == nullptr) {
      failed = kRunStateBuiltinNames[i];
      ok = false;
    }
  }
  if (!ok) {
    ConsoleMsg(26, "Str", failed);
    mcb.Fail();
    test.result = -1;
    return -1;
  }
  if (first_variables) test.run_state_vars = made;
  return 0;
}

int RefreshBuiltinVar(MCB& mcb, TestInfoBlk* test, VarList& list, std::string_view name,
                      const BuiltinSource& source) {
  VarInfoBlk* var = FindVariable(list, name);
  if (var == nullptr) {
    LogMsg(mcb, 77, name);
    if (test != nullptr) test->result = -1;
    mcb.Fail();
    return -1;
  }
  // Texts longer than the 131 characters of a fixed work area (a long LastFile) are stored in full.
  std::optional<std::string> text = BuiltinText(mcb, test, name, source);
  if (text) var->value = std::move(*text);
  return 0;
}

void SetActivationVars(MCB& mcb, TestInfoBlk& test) { SetActivationVars(mcb, test, mcb.clock->Now()); }

void SetActivationVars(MCB& mcb, TestInfoBlk& test, std::time_t now) {
  BuiltinSource source{now, nullptr};
  for (std::string_view name : kDateTimeBuiltinNames) RefreshBuiltinVar(mcb, &test, test.variables, name, source);
  RefreshBuiltinVar(mcb, &test, test.variables, "PID", source);
  RefreshBuiltinVar(mcb, &test, test.variables, "ScriptName", source);
}

void RefreshRunStateVars(MCB& mcb, TestInfoBlk& test) {
  // Called after every step, so one walk over the test's list instead of one search per name: the
  // first variable of each name is the one a search by name finds. Names that are missing get E077
  // as RefreshBuiltinVar gives it.
  static const std::unordered_map<std::string_view, size_t> kIndex = [] {
    std::unordered_map<std::string_view, size_t> index;
    for (size_t i = 0; i < kRunStateBuiltinNames.size(); ++i) index.emplace(kRunStateBuiltinNames[i], i);
    return index;
  }();
  constexpr size_t kNames = kRunStateBuiltinNames.size();
  if (test.run_state_vars[kNames - 1] != nullptr) {  // noted when they were made
    for (size_t i = 0; i < kNames; ++i) {
      VarInfoBlk* var = test.run_state_vars[i];
      if (!var->value) var->value.emplace();
      AssignRunStateText(mcb, test, i, *var->value);
    }
    return;
  }
  constexpr std::uint64_t kAll = (std::uint64_t{1} << kNames) - 1;
  std::uint64_t found = 0;  // bit i: name i has had its first variable
  size_t expected = 0;      // the built-ins are made in name order, so the next name is the likely one
  for (const Owned<VarInfoBlk>& var : test.variables) {
    if (!var || var->name.empty()) continue;
    size_t index;
    if (expected < kNames && var->name == kRunStateBuiltinNames[expected]) {
      index = expected;
    } else {
      const char first = var->name.front();  // every run-state name begins with L, T or S
      if (first != 'L' && first != 'T' && first != 'S') continue;
      auto it = kIndex.find(var->name);
      if (it == kIndex.end()) continue;
      index = it->second;
    }
    const std::uint64_t bit = std::uint64_t{1} << index;
    if (found & bit) continue;
    found |= bit;
    expected = index + 1;
    if (!var->value) var->value.emplace();
    AssignRunStateText(mcb, test, index, *var->value);
    if (found == kAll) return;
  }
  for (size_t i = 0; i < kNames; ++i) {
    if (!(found & (std::uint64_t{1} << i))) {
      RefreshBuiltinVar(mcb, &test, test.variables, kRunStateBuiltinNames[i], BuiltinSource{});
    }
  }
}

void RefreshMessageVars(MCB& mcb, TestInfoBlk& test, const MessageBuiltinSource& message) {
  BuiltinSource source{0, &message};
  for (std::string_view name : kMessageBuiltinNames) RefreshBuiltinVar(mcb, &test, test.variables, name, source);
}

}  // namespace korvane
