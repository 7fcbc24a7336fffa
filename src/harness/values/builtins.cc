// Built-in variables of the script list and the test lists. Covered by builtins_test.cc.
#include "harness/values/builtins.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <new>
#include <string>
#include <unordered_map>

#include "harness/core/alloc_failure.h"
#include "harness/core/mcb.h"
#include "harness/log/catalogue.h"
#include "harness/values/test_builtins.h"

namespace korvane {

// The order of the name tables is part of the code's logic: a name's position selects its strftime
// format, its case in MessageText or its field in AssignRunStateText. Moving, adding or removing a
// name therefore means changing the matching formats, cases, index constants and array sizes
// together.
constexpr std::array<std::string_view, 9> kDateTimeBuiltinNames = {"YYYY", "YY", "MMM", "MM", "DDD",
                                                               "DD",   "hh", "mm",  "ss"};
constexpr std::array<std::string_view, 9> kMessageBuiltinNames = {
    "MsgId", "CorrelId", "GroupId", "MsgSeqNumber", "ReplyToQ", "ReplyToQMgr", "MsgType", "Priority",
    "Persistence"};
// Eight single names come first, then 30 counters in a regular grid: Test before Script, five
// commands in each, and Total, Successful, Failed for each command. AssignRunStateText finds a
// counter by division, so the grid may have no gaps or exceptions.
constexpr std::array<std::string_view, 38> kRunStateBuiltinNames = {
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

// Joined at compile time as 9 + 1 + 1 + 9 + 38 = 58 names. The array size is written by hand: too
// small a size does not compile, but too large a one would leave empty names at the end.
constexpr std::array<std::string_view, 58> kTestBuiltinNames = [] {
  std::array<std::string_view, 58> names{};
  auto out = std::copy(kDateTimeBuiltinNames.begin(), kDateTimeBuiltinNames.end(), names.begin());
  *out++ = "PID";
  *out++ = "ScriptName";
  out = std::copy(kMessageBuiltinNames.begin(), kMessageBuiltinNames.end(), out);
  std::copy(kRunStateBuiltinNames.begin(), kRunStateBuiltinNames.end(), out);
  return names;
}();

namespace {

// Parallel to kDateTimeBuiltinNames. %b and %a give month and weekday names in the current C
// locale.
constexpr std::array<const char*, 9> kDateTimeFormats = {"%Y", "%y", "%b", "%m", "%a",
                                                         "%d", "%H", "%M", "%S"};
// Where each group starts in kTestBuiltinNames.
constexpr int kPidIndex = 9;
constexpr int kScriptNameIndex = 10;
constexpr int kFirstMessageIndex = 11;
// The message names begin at 11 and take nine places, so the run-state names begin at 20 and run
// to 57.
constexpr int kFirstRunStateIndex = 20;
// Run-state names before the 30 counters: LastCC ... TestCurrentMsgRate.
constexpr size_t kFirstCounterName = 8;
constexpr size_t kCounterNamesPerScope = 15;

template <size_t N>
int IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// The index of `name` in kTestBuiltinNames, or -1. Runs on every name the resolver does not find
// in a test's list, so a table instead of a walk over the 58 names.
int TestBuiltinIndex(std::string_view name) {
  // Built once, on the first call. The keys are views of string literals, so they stay valid for
  // the life of the program.
  static const std::unordered_map<std::string_view, int> kIndex = [] {
    std::unordered_map<std::string_view, int> index;
    for (size_t i = 0; i < kTestBuiltinNames.size(); ++i) {
      index.emplace(kTestBuiltinNames[i], static_cast<int>(i));
    }
    return index;
  }();
  auto it = kIndex.find(name);
  return it == kIndex.end() ? -1 : it->second;
}

// Takes the time as an argument so that all names refreshed together show the same moment, even
// when the clock passes midnight between two of them.
std::string DateTimeText(MCB& mcb, int index, std::time_t when) {
  std::tm tm = mcb.clock->LocalTime(when);
  char buf[132] = {};
  size_t n = std::strftime(buf, sizeof buf, kDateTimeFormats[static_cast<size_t>(index)], &tm);
  return std::string(buf, n);
}

std::string PidText() { return std::to_string(static_cast<long>(::getpid())); }

std::string IdentifierText(const std::array<unsigned char, 24>& bytes, const std::string& text,
                           const char* none) {
  // The bytes decide, not the text: an identifier of 24 zero bytes shows the name of its MQ
  // constant, whatever its printable form is.
  bool all_zero = std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0; });
  return all_zero ? std::string(none) : text;
}

// The 48-character field up to its first null, without leading and trailing white space.
std::string TrimmedField(const std::string& field) {
  // The cut to 48 comes first, so a null or text beyond the field has no effect. Without a null
  // the second cut keeps everything, and "Q1  " followed by a null and leftovers becomes "Q1".
  std::string text = field.substr(0, 48);
  text = text.substr(0, text.find('\0'));
  const char* space = " \t\n\v\f\r";
  size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

std::string MessageText(int index, const MessageBuiltinSource& m) {
  switch (index) {
    case 0: return IdentifierText(m.msg_id, m.msg_id_text, "MQMI_NONE");
    case 1: return IdentifierText(m.correl_id, m.correl_id_text, "MQCI_NONE");
    case 2: return IdentifierText(m.group_id, m.group_id_text, "MQGI_NONE");
    case 3: return std::to_string(m.msg_seq_number);
    case 4: return TrimmedField(m.reply_to_q);
    case 5: return TrimmedField(m.reply_to_q_mgr);
    case 6: return std::to_string(m.msg_type);
    case 7: return std::to_string(m.priority);
    default: return std::to_string(m.persistence);
  }
}

// Copies what the run-state names show, reusing the strings' storage (this runs after every step).
void CaptureRunState(const MCB& mcb, const TestInfoBlk& test, RunStateValues& out) {
  out.last_cc = test.last_cc;
  out.last_rc = test.last_rc;
  out.last_data_len = test.last_data_len;
  out.current_msg_rate = test.current_msg_rate;
  out.last_file = test.last_file;
  out.last_dir = test.last_dir;
  out.last_queue = test.last_queue;
  out.last_qmgr = test.last_qmgr;
  out.test = test.counters;
  out.script = mcb.commands;
}

// Stores the text of run-state name `index` in `out`, reusing its storage.
void AssignRunStateText(const RunStateValues& state, size_t index, std::string& out) {
  auto number = [&out](std::int32_t value) {
    // Sixteen characters hold any 32-bit value; the longest, -2147483648, takes eleven. to_chars
    // writes no terminator, so the end pointer gives the length.
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.assign(digits, ec == std::errc{} ? end : digits);
  };
  switch (index) {
    case 0: return number(state.last_cc);
    case 1: return number(state.last_rc);
    case 2: return number(state.last_data_len);
    case 3: out = state.last_file; return;
    case 4: out = state.last_dir; return;
    case 5: out = state.last_queue; return;
    case 6: out = state.last_qmgr; return;
    case 7: return number(state.current_msg_rate);
  }
  // Takes the grid position apart. For ScriptSuccessfulGetMsg, index 30, counter is 22, which is
  // not below 15 and so selects the script's counts; 22 % 15 = 7, then 7 / 3 = 2 picks the third
  // command and 7 % 3 = 1 its successful count.
  size_t counter = index - kFirstCounterName;
  const CommandCounters& counters = counter < kCounterNamesPerScope ? state.test : state.script;
  counter %= kCounterNamesPerScope;
  const CommandCount& c = counters.counts[counter / 3];
  switch (counter % 3) {
    case 0: return number(c.total);
    case 1: return number(c.successful);
    default: return number(c.failed);
  }
}

// The new text of a built-in, or none when `name` is not one that can be computed here.
std::optional<std::string> BuiltinText(MCB& mcb, const TestInfoBlk* test, std::string_view name,
                                       const BuiltinSource& source) {
  // The result is computed from live data on every call, unlike CurrentTestBuiltinText, which
  // reads what the test's last refreshes saved.
  if (int i = IndexOf(kDateTimeBuiltinNames, name); i >= 0) return DateTimeText(mcb, i, source.time);
  if (name == "PID") return PidText();
  if (name == "ScriptName") return mcb.script_name;
  if (int i = IndexOf(kMessageBuiltinNames, name); i >= 0) {
    // No value means "leave the variable as it is", which differs from an empty text that would
    // overwrite it.
    if (source.message == nullptr) return std::nullopt;
    return MessageText(i, *source.message);
  }
  if (int i = IndexOf(kRunStateBuiltinNames, name); i >= 0) {
    if (test == nullptr) return std::nullopt;
    RunStateValues state;
    CaptureRunState(mcb, *test, state);
    std::string text;
    AssignRunStateText(state, static_cast<size_t>(i), text);
    return text;
  }
  return std::nullopt;
}

// The value test built-in `index` has now: what it was made with and has been refreshed to since.
std::string CurrentTestBuiltinText(MCB& mcb, const TestBuiltins& builtins, int index) {
  // The tests run in ascending order of index and each relies on the ones before it, so the
  // subtractions below cannot go negative.
  if (index < kPidIndex) return DateTimeText(mcb, index, builtins.time);
  if (index == kPidIndex) return PidText();
  if (index == kScriptNameIndex) return mcb.script_name;
  if (index < kFirstRunStateIndex) {
    // Before the first message refresh nothing is saved and the message names are empty; the
    // run-state names below behave the same way.
    return builtins.message ? (*builtins.message)[static_cast<size_t>(index - kFirstMessageIndex)] : "";
  }
  std::string text;
  if (builtins.run_state) {
    AssignRunStateText(*builtins.run_state, static_cast<size_t>(index - kFirstRunStateIndex), text);
  }
  return text;
}

// Appends a Str built-in with the format "%s" and `value`; none when it cannot be created.
VarInfoBlk* AppendBuiltin(VarList& list, std::string_view name, std::string value) {
  VarInfoBlk* var = CreateStrVariable(list, name);
  if (var != nullptr) var->value = std::move(value);
  return var;
}

// Sets the made built-ins with indexes in [first, last) to their current texts.
void RefreshMade(MCB& mcb, TestBuiltins& builtins, int first, int last) {
  for (const TestBuiltins::Made& made : builtins.made) {
    // Only built-ins that already exist as variables are touched. The others get their text from
    // the saved state when they are first looked up.
    if (made.index < first || made.index >= last) continue;
    made.var->value = CurrentTestBuiltinText(mcb, builtins, made.index);
  }
}

// The refresh of a test without built-ins (made by hand, not by the parser): by name, with E077 for
// each name its list lacks.
void RefreshByName(MCB& mcb, TestInfoBlk& test, std::span<const std::string_view> names,
                   const BuiltinSource& source) {
  // Goes on after a missing name, so each one absent from the list is reported, not just the
  // first.
  for (std::string_view name : names) RefreshBuiltinVar(mcb, &test, test.variables, name, source);
}

}  // namespace

bool IsDateTimeBuiltinName(std::string_view name) { return IndexOf(kDateTimeBuiltinNames, name) >= 0; }

int CreateProgramParameterVars(MCB& mcb, std::span<const char* const> params) {
  for (size_t i = 0; i < params.size(); ++i) {
    // Parameter names count from 1. A null pointer in the array is stored as an empty text.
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
  BuiltinSource source{now, nullptr};
  for (size_t i = 0; i <= static_cast<size_t>(kScriptNameIndex); ++i) {
    std::string_view name = kTestBuiltinNames[i];
    // The dereference relies on the first eleven names having a value without a test or message;
    // extending the loop to later names would break that.
    if (!AppendBuiltin(mcb.global_variables, name, *BuiltinText(mcb, nullptr, name, source))) {
      ConsoleMsg(26, "Str", name);
      mcb.Fail();
      return -1;
    }
  }
  return 0;
}

int CreateTestBuiltinVars(MCB& mcb, TestInfoBlk& test) {
  // A second call changes nothing, so the built-ins already made and their saved values survive
  // it.
  if (test.builtins) return 0;
  try {
    Owned<TestBuiltins> builtins = MakeOwned<TestBuiltins>();
    // Saved even though no variable is made here: a date name looked up later shows this time
    // until the next activation.
    builtins->time = mcb.clock->Now();
    // A variable already named like a built-in is the one every search finds, so it is the one the
    // refreshes keep up to date.
    for (const Owned<VarInfoBlk>& var : test.variables) {
      const int index = var ? TestBuiltinIndex(var->name) : -1;
      if (index < 0) continue;
      auto same = [index](const TestBuiltins::Made& m) { return m.index == index; };
      // With duplicate names only the first variable is recorded, and a later one of the same name
      // keeps its value through every refresh.
      if (std::none_of(builtins->made.begin(), builtins->made.end(), same)) {
        // The list owns the variable and this is a bare pointer to it, so the variable must stay
        // in the list for as long as the test's built-ins are refreshed.
        builtins->made.push_back({index, var.get()});
      }
    }
    // Handed over only when complete. If memory runs out earlier, the test is left without
    // built-ins rather than with half a record.
    test.builtins = std::move(builtins);
    return 0;
  } catch (const std::bad_alloc&) {
    ConsoleMsg(26, "Str", kTestBuiltinNames[0]);
    mcb.Fail();
    test.result = -1;
    return -1;
  }
}

VarInfoBlk* FindTestVariable(MCB& mcb, TestInfoBlk& test, std::string_view name) {
  // The list is searched first, so a built-in that has been made is found here like any other
  // variable and is never made twice.
  if (VarInfoBlk* var = FindVariable(test.variables, name)) return var;
  if (!test.builtins) return nullptr;
  const int index = TestBuiltinIndex(name);
  if (index < 0) return nullptr;
  TestBuiltins& builtins = *test.builtins;
  VarInfoBlk* var = nullptr;
  try {
    // Room is reserved before the variable is appended so that the push_back below cannot fail.
    // Otherwise the variable could be in the list without being recorded, and no refresh would
    // ever reach it.
    builtins.made.reserve(builtins.made.size() + 1);
    var = AppendBuiltin(test.variables, name, CurrentTestBuiltinText(mcb, builtins, index));
  } catch (const std::bad_alloc&) {
    var = nullptr;
  }
  // Reached both when memory ran out and when AppendBuiltin returned null, so the two are reported
  // alike.
  if (var == nullptr) {
    ConsoleMsg(26, "Str", name);
    mcb.Fail();
    test.result = -1;
    return nullptr;
  }
  builtins.made.push_back({index, var});
  return var;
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
  // Without a text the old value stays and the call still succeeds; only a variable missing from
  // the list is an error.
  if (text) var->value = std::move(*text);
  return 0;
}

void SetActivationVars(MCB& mcb, TestInfoBlk& test) { SetActivationVars(mcb, test, mcb.clock->Now()); }

void SetActivationVars(MCB& mcb, TestInfoBlk& test, std::time_t now) {
  if (!test.builtins) {
    BuiltinSource source{now, nullptr};
    RefreshByName(mcb, test, std::span(kTestBuiltinNames).first(kScriptNameIndex + 1), source);
    return;
  }
  // The time is stored before the refresh because CurrentTestBuiltinText reads it from there, for
  // the variables set now and for date names made later.
  test.builtins->time = now;
  RefreshMade(mcb, *test.builtins, 0, kFirstMessageIndex);
}

void RefreshRunStateVars(MCB& mcb, TestInfoBlk& test) {
  if (!test.builtins) {
    // An empty source is enough, since run-state texts come from the test and the MCB alone.
    RefreshByName(mcb, test, kRunStateBuiltinNames, BuiltinSource{});
    return;
  }
  TestBuiltins& builtins = *test.builtins;
  try {
    // Allocated at the first refresh and then kept, so later steps reuse the storage of the block
    // and its strings.
    if (!builtins.run_state) builtins.run_state = std::make_unique<RunStateValues>();
    CaptureRunState(mcb, test, *builtins.run_state);
  } catch (const std::bad_alloc&) {
    ReportAllocFailure(mcb, sizeof(RunStateValues), "RunStateValues", __LINE__, __FILE__, AllocReport::kLog);
    test.result = -1;
    // The variables keep their earlier texts when the state could not be saved.
    return;
  }
  // Straight from the saved state to the variables: no text is built for a name not made.
  for (const TestBuiltins::Made& made : builtins.made) {
    if (made.index < kFirstRunStateIndex) continue;
    // AssignRunStateText writes into an existing string, so a variable without a value needs an
    // empty one first.
    if (!made.var->value) made.var->value.emplace();
    const auto name_index = static_cast<size_t>(made.index - kFirstRunStateIndex);
    AssignRunStateText(*builtins.run_state, name_index, *made.var->value);
  }
}

void RefreshMessageVars(MCB& mcb, TestInfoBlk& test, const MessageBuiltinSource& message) {
  if (!test.builtins) {
    RefreshByName(mcb, test, kMessageBuiltinNames, BuiltinSource{0, &message});
    return;
  }
  TestBuiltins& builtins = *test.builtins;
  try {
    if (!builtins.message) builtins.message = std::make_unique<std::array<std::string, 9>>();
    // All nine texts are saved, not just those of variables already made, because a script may
    // first ask for CorrelId several steps after the message was got.
    for (size_t i = 0; i < kMessageBuiltinNames.size(); ++i) {
      (*builtins.message)[i] = MessageText(static_cast<int>(i), message);
    }
  } catch (const std::bad_alloc&) {
    ReportAllocFailure(mcb, sizeof(std::array<std::string, 9>), "MessageBuiltins", __LINE__, __FILE__,
                       AllocReport::kLog);
    test.result = -1;
    return;
  }
  // The range covers indexes 11 to 19, the message names only. It runs after the texts are saved
  // because the refresh copies from them.
  RefreshMade(mcb, builtins, kFirstMessageIndex, kFirstRunStateIndex);
}

}  // namespace korvane
