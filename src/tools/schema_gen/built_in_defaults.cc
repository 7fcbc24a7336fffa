// Built-in defaults read back from a prepared command block.
#include "tools/schema_gen/built_in_defaults.h"

#include <cctype>
#include <regex>

#include "harness/commands/commands.h"
#include "harness/core/control_info_blk.h"
#include "harness/core/test_info_blk.h"
#include "harness/prep/command_defaults.h"
#include "harness/script/script_parse_fixture.h"

namespace korvane::schema {
namespace {

/// "CmdMaxWait" and "cmd_max_wait" both become "cmdmaxwait".
std::string Folded(std::string_view name) {
  std::string out;
  for (char c : name) {
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // plain char may hold.
    if (c != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// Gives a required attribute a value to parse with: the first word of its list, or "x" for the
// other kinds. The choice never shows in the result, as required attributes are left out of it.
std::string FirstWord(AttrWords words) {
  switch (words) {
    case AttrWords::kBrowseMode: return std::string(kBrowseModeWords[0]);
    case AttrWords::kGroupMode: return std::string(kGroupModeWords[0]);
    case AttrWords::kMessageRateMode: return std::string(kMessageRateModeWords[0]);
    case AttrWords::kLogDetail: return std::string(kLogDetailWords[0]);
    default: return "x";
  }
}

}  // namespace

// Finds defaults by experiment: it parses a script holding the element with its required
// attributes alone, applies the command defaults and dumps the block. Whatever optional value then
// appears was not written in the script. An element that is not suitable, or a script that does
// not parse, gives an empty map.
std::map<std::string, std::string> BuiltInDefaults(const ElementRule& rule) {
  std::map<std::string, std::string> defaults;
  if (rule.kind != ElementKind::kCommand || !rule.built_at_end || (rule.places & kInTest) == 0) {
    return defaults;
  }
  std::string tag = "<" + std::string(rule.name);
  for (const AttrRule& a : rule.attributes) {
    if (a.required) tag += " " + std::string(AttributeName(a.attr)) + "=\"" + FirstWord(a.words) + "\"";
  }
  ParseOutcome parsed = ParseScript("<Korvane><Test Name=\"t\">" + tag + "/></Test></Korvane>");
  if (parsed.rc != 0 || parsed.mcb->pending_tests.empty() ||
      parsed.mcb->pending_tests.front()->commands.empty()) {
    return defaults;
  }
  CommandBlk& block = *parsed.mcb->pending_tests.front()->commands.back();
  ApplyCommandDefaults(nullptr, block);
  std::string dump = DumpCommandBlock(block);

  std::map<std::string, std::string> fields;
  static const std::regex kField(R"re(([a-z0-9_]+)="([^"]*)")re");
  for (std::sregex_iterator it(dump.begin(), dump.end(), kField), end; it != end; ++it) {
    // A field name that occurs twice in the dump keeps its last value.
    fields[Folded((*it)[1].str())] = (*it)[2].str();
  }
  // Looks up by folded name but stores under the schema's spelling, so "CmdMaxWait" finds
  // cmd_max_wait. A missing or empty field adds no entry.
  auto take = [&](std::string_view name) {
    auto found = fields.find(Folded(name));
    if (found != fields.end() && !found->second.empty()) defaults[std::string(name)] = found->second;
  };
  for (const AttrRule& a : rule.attributes) {
    if (!a.required) take(AttributeName(a.attr));
  }
  // Child elements are looked up in the same dump, by their names, just like attributes.
  for (ElementCode child : rule.children) take(ElementName(child));
  return defaults;
}

}  // namespace korvane::schema
