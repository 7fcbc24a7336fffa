// Undefined variable references: a second, read-only pass of expat over the script as written.
// Tested by reference_check_test.cc.
#include "harness/script/reference_check.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>

#include "harness/core/defaults_info_blk.h"
#include "harness/core/mcb.h"
#include "harness/driver/xml_place.h"
#include "harness/log/catalogue.h"
#include "harness/values/builtins.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

// Settings that are used as written, never resolved.
constexpr std::array<std::string_view, 4> kUnresolvedSettings = {"Format", "PmoOptions", "GmoOptions",
                                                                 "GmoMatchOptions"};
// Variables that the defaults of the commands name when a script leaves them out.
constexpr std::array<std::string_view, 2> kDefaultVariableNames = {"TestMQMD", "TestRFH2"};

bool IsUnresolvedSetting(std::string_view name) {
  return std::find(kUnresolvedSettings.begin(), kUnresolvedSettings.end(), name) != kUnresolvedSettings.end();
}

bool HasBlank(std::string_view text) {
  return text.find_first_of(" \t\r\n") != std::string_view::npos;
}

// A written name that holds references: its literal pieces in order, any text in between.
struct NameShape {
  // A written name Item%i% gives the pieces "Item" and "", an empty last piece meaning that the
  // name may end in anything.
  std::vector<std::string> pieces;  // pieces[0] starts the name, pieces.back() ends it
  // Takes the middle pieces from left to right, each at its first place after the one before,
  // which leaves the most room for the rest. Needs at least one piece, as front() and back() are
  // read unchecked.
  bool Matches(std::string_view name) const {
    if (!name.starts_with(pieces.front())) return false;
    std::size_t at = pieces.front().size();
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
      const std::size_t found = name.find(pieces[i], at);
      if (found == std::string_view::npos) return false;
      at = found + pieces[i].size();
    }
    const std::string& last = pieces.back();
    // The size test keeps the last piece from overlapping text already matched: the pieces "ab"
    // and "b" do not match "ab", because at is 2 and 2 + 1 exceeds the size.
    return name.size() >= at + last.size() && name.ends_with(last);
  }
};

// The names and name shapes that one scope (a test, or the Defaults section) writes.
struct Scope {
  // std::less<> lets find() take a string_view without building a string for it.
  std::set<std::string, std::less<>> names;
  std::vector<NameShape> shapes;
  bool Provides(std::string_view name) const {
    if (names.find(name) != names.end()) return true;
    return std::any_of(shapes.begin(), shapes.end(), [&](const NameShape& s) { return s.Matches(name); });
  }
};

// Calls `found(name)` for each checkable reference of `value`: the references inside subscripts,
// then those outside, with a subscripted name left out.
template <class Found>
void ForEachReference(std::string_view value, Found found) {
  // Collects the value with each subscript cut down to "[]". For %Item[%i%]% it becomes %Item[]%,
  // while the recursion on %i% reports i; the remaining marker is what leaves Item out below.
  std::string outside;
  std::size_t at = 0;
  while (at < value.size()) {
    const std::size_t open = value.find('[', at);
    if (open == std::string_view::npos) {
      outside.append(value.substr(at));
      break;
    }
    const std::size_t close = value.find(']', open + 1);
    if (close == std::string_view::npos) {  // the resolver refuses it at run time (E086)
      outside.append(value.substr(at));
      break;
    }
    outside.append(value.substr(at, open - at));
    outside += "[]";
    ForEachReference(value.substr(open + 1, close - open - 1), found);
    at = close + 1;
  }
  std::size_t start = outside.find('%');
  while (start != std::string::npos) {
    const std::size_t end = outside.find('%', start + 1);
    if (end == std::string::npos) break;  // unpaired: E048 at run time
    std::string_view name = std::string_view(outside).substr(start + 1, end - start - 1);
    // Cuts off a field, so m.MsgId is looked up as m; without a dot, find gives npos and the whole
    // name stays.
    name = name.substr(0, name.find('.'));
    // The name is a view into the local string outside, so a callback that keeps it must copy it.
    // An empty name, as from %%, is passed over.
    if (!name.empty() && name.find("[]") == std::string_view::npos) found(name);
    start = outside.find('%', end + 1);
  }
}

// Collects during the parse and judges afterwards: the expat callbacks keep open_ as the stack of
// open elements and pass attribute values and element texts to Value, which fills scopes_ and
// references_. Run compares the two only once the whole text has been read, so a name declared
// after its use still counts.
class ReferenceScan {
 public:
  ReferenceScan(std::string_view text, const std::function<bool(std::string_view)>& provided)
      : text_(text), provided_(provided) {}

  std::vector<UndefinedReference> Run();

 private:
  struct Open {
    std::string name;
    std::size_t offset;
    std::string text;
    bool skipped;  // its text is not scanned (a setting used as written, InlineData's data, Control)
  };

  static void XMLCALL OnStart(void* user, const XML_Char* name, const XML_Char** attributes);
  static void XMLCALL OnEnd(void* user, const XML_Char* name);
  static void XMLCALL OnText(void* user, const XML_Char* text, int length);

  void Start(std::string_view name, const XML_Char** attributes);
  void End();
  std::string Path() const {
    std::string path;
    for (const Open& open : open_) path += open.name + ".";
    return path;
  }
  Scope& CurrentScope() { return scopes_[test_number_]; }
  // Holds for the Control element itself once it is on the stack, and for everything below it.
  bool InControl() const { return open_.size() >= 2 && open_[1].name == "Control"; }
  void Value(std::string_view value, bool scanned);

  std::string_view text_;
  // Held by reference, as text_ is a view: the script text and the function must both outlive the
  // scan.
  const std::function<bool(std::string_view)>& provided_;
  XML_Parser xml_ = nullptr;
  std::vector<Open> open_;
  int test_number_ = 0;  // 0 outside tests
  std::map<int, Scope> scopes_;
  std::vector<UndefinedReference> references_;
};

// Uses one value in two ways: as a name or name shape that the current scope provides, and as a
// text that may hold references. The element must still be on open_, because a reference takes its
// offset and path from there.
void ReferenceScan::Value(std::string_view value, bool scanned) {
  if (value.empty() || !scanned) return;  // a setting used as written names no variable either
  if (value.find('%') == std::string_view::npos) {
    // What the value is for plays no part: the text a of a Str element is stored as a name just
    // like its Name attribute.
    CurrentScope().names.emplace(value);
  } else if (!HasBlank(value) && value.find_first_of("[]") == std::string_view::npos) {
    NameShape shape;
    std::string piece;
    bool in_reference = false;
    // Each opening % closes a literal piece and the text up to the next % is dropped. For v%Built%
    // the pieces are "v" and "", which match v7.
    for (char c : value) {
      if (c == '%') {
        if (!in_reference) {
          shape.pieces.push_back(piece);
          piece.clear();
        }
        in_reference = !in_reference;
      } else if (!in_reference) {
        piece += c;
      }
    }
    shape.pieces.push_back(piece);
    // A value such as %x% has only empty pieces and would match every name, so it is not stored;
    // nor is one whose last % has no partner.
    const bool literal = std::any_of(shape.pieces.begin(), shape.pieces.end(), [](auto& p) { return !p.empty(); });
    if (!in_reference && literal) CurrentScope().shapes.push_back(std::move(shape));
  }
  ForEachReference(value, [&](std::string_view name) {
    references_.push_back({test_number_, std::string(name), std::string(value), open_.back().offset, Path()});
  });
}

void ReferenceScan::Start(std::string_view name, const XML_Char** attributes) {
  // Expat gives -1 when it has no position; the offset is then stored as 0.
  const XML_Index at = XML_GetCurrentByteIndex(xml_);
  if (open_.size() == 1 && name == "Test") ++test_number_;
  if (open_.size() == 1 && name != "Test") test_number_ = 0;
  // Read before the push, after which open_.back() is the new element itself.
  const bool parent_inline = !open_.empty() && open_.back().name == "InlineData";
  open_.push_back({std::string(name), at < 0 ? 0 : static_cast<std::size_t>(at), std::string(), false});
  const bool control = InControl() || (open_.size() == 2 && name == "Control");
  open_.back().skipped = control || IsUnresolvedSetting(name) || (parent_inline && name == "Data");
  // Values in the Control section and attributes of the root element neither provide names nor get
  // searched.
  if (control || open_.size() == 1) return;
  // Expat passes names and values alternately in one array that ends with a null name.
  for (const XML_Char** a = attributes; a != nullptr && a[0] != nullptr; a += 2) {
    Value(a[1], !IsUnresolvedSetting(a[0]));
  }
}

void ReferenceScan::End() {
  if (open_.empty()) return;
  // The text is taken at the end tag because expat may deliver it in several calls. Value comes
  // before the pop, since it reads open_.back().
  if (!InControl() && open_.size() > 1) Value(open_.back().text, !open_.back().skipped);
  open_.pop_back();
}

void XMLCALL ReferenceScan::OnStart(void* user, const XML_Char* name, const XML_Char** attributes) {
  static_cast<ReferenceScan*>(user)->Start(name, attributes);
}
void XMLCALL ReferenceScan::OnEnd(void* user, const XML_Char*) { static_cast<ReferenceScan*>(user)->End(); }
void XMLCALL ReferenceScan::OnText(void* user, const XML_Char* text, int length) {
  auto& scan = *static_cast<ReferenceScan*>(user);
  // Text goes to the innermost open element, so a parent's text does not include that of its
  // children.
  if (!scan.open_.empty() && length > 0) scan.open_.back().text.append(text, static_cast<std::size_t>(length));
}

// Meant for one call per object, since scopes_ and references_ are not cleared. Without a parser,
// or with malformed text, the result is empty, which looks the same as finding nothing undefined.
std::vector<UndefinedReference> ReferenceScan::Run() {
  xml_ = XML_ParserCreate(nullptr);
  if (xml_ == nullptr) return {};
  XML_SetUserData(xml_, this);
  XML_SetElementHandler(xml_, OnStart, OnEnd);
  XML_SetCharacterDataHandler(xml_, OnText);
  // A text that is not well-formed has been refused by the parse (E014) and is not looked at.
  const bool well_formed = XML_Parse(xml_, text_.data(), static_cast<int>(text_.size()), 1) != XML_STATUS_ERROR;
  XML_ParserFree(xml_);
  xml_ = nullptr;
  if (!well_formed) return {};

  const Scope none;
  std::vector<UndefinedReference> undefined;
  for (UndefinedReference& ref : references_) {
    auto scope = scopes_.find(ref.test_number);
    auto defaults = scopes_.find(0);
    // Three sources in turn: the reference's own test, scope 0 with the Defaults values, then the
    // caller's function.
    bool defined = (scope != scopes_.end() && scope->second.Provides(ref.name)) ||
                   (defaults != scopes_.end() && defaults->second.Provides(ref.name)) || provided_(ref.name);
    // Only scope 0 gets this wider search; a reference in test 2 to a name written only in test 1
    // stays undefined.
    if (!defined && ref.test_number == 0) {
      // A Defaults value is resolved in the tests that take it.
      defined = std::any_of(scopes_.begin(), scopes_.end(), [&](auto& s) { return s.second.Provides(ref.name); });
    }
    if (!defined) undefined.push_back(std::move(ref));
  }
  return undefined;
}

}  // namespace

std::vector<UndefinedReference> FindUndefinedReferences(std::string_view text,
                                                        const std::function<bool(std::string_view)>& provided) {
  return ReferenceScan(text, provided).Run();
}

// Gives its findings as console lines and a count, and does not set the MCB's failure flag itself.
int ReportUndefinedReferences(MCB& mcb) {
  const std::string* written = mcb.script_as_written.Text(mcb.script_file_name);
  if (written == nullptr) return 0;
  const std::string& text = *written;
  auto provided = [&mcb](std::string_view name) {
    if (FindVariable(mcb.global_variables, name) != nullptr) return true;
    // The MCB may have no defaults block, hence the test before its variables are read.
    if (mcb.defaults && FindVariable(mcb.defaults->variables, name) != nullptr) return true;
    if (std::find(kTestBuiltinNames.begin(), kTestBuiltinNames.end(), name) != kTestBuiltinNames.end()) return true;
    if (std::find(kDefaultVariableNames.begin(), kDefaultVariableNames.end(), name) != kDefaultVariableNames.end()) {
      return true;
    }
    // getenv needs a terminated string, which a view does not promise. A name with a NUL inside
    // would be cut short there and could match another variable, so it counts as not provided.
    const std::string copy(name);
    return copy.find('\0') == std::string::npos && std::getenv(copy.c_str()) != nullptr;
  };
  const std::vector<UndefinedReference> undefined = FindUndefinedReferences(text, provided);
  const std::string source = "ScriptFile=\"" + mcb.script_file_name + "\"";
  for (const UndefinedReference& ref : undefined) {
    ConsoleMsg(46, ref.test_number, ref.name, ref.text);
    // The offset counts bytes in the text as written, so the place must be worked out from that
    // same text.
    ConsoleMsg(kErrorDetail, PlaceText(PlaceInText(text, ref.offset), source, ref.element_path));
  }
  return static_cast<int>(undefined.size());
}

}  // namespace korvane
