// ParseScriptFile: the expat glue, the three callbacks' common steps and the shared helpers.
// Tested by script_parser_test.cc and script_refusals_test.cc.
#include "harness/script/script_parser.h"

#include <expat.h>

#include <new>
#include <string>

#include "harness/core/alloc_failure.h"
#include "harness/core/mcb.h"
#include "harness/driver/phases.h"
#include "harness/driver/xml_parse_context.h"
#include "harness/log/catalogue.h"
#include "harness/script/cse.h"
#include "harness/script/parse_state.h"
#include "harness/values/list_info.h"

namespace korvane {
namespace {

// Hands the whole script text to expat in one call and passes its start, end and character events
// to ScriptParser, whose state lives in the MCB. parse_depth indexes the names and codes of the
// open elements: a start tag fills the slot at the current depth and then goes one deeper, and the
// end tag steps back to that slot, does the element's work and empties it. Once the failure flag
// is set the callbacks do nothing more, but a check-only run can undo a refusal at a start tag and
// skip that element by counting tags.
constexpr int kMaxDepth = kMaxParseDepth;  // 16: the 17th level is refused

void XMLCALL CommentHandler(void*, const XML_Char*) {}

}  // namespace

// Makes only the areas that are absent, so a second call leaves existing Control or Defaults
// settings alone.
void EnsureScriptWorkAreas(MCB& mcb) {
  if (!mcb.cse) mcb.cse = MakeCse();
  if (!mcb.control) mcb.control = std::make_unique<ControlInfoBlk>();
  if (!mcb.defaults) mcb.defaults = std::make_unique<DefaultsInfoBlk>();
  if (!mcb.scratch_list) mcb.scratch_list = MakeOwned<ListInfoBlk>();
  if (!mcb.scratch_mqmd) mcb.scratch_mqmd = MakeOwned<MQMDInfoBlk>();
  if (!mcb.scratch_rfh2) {
    mcb.scratch_rfh2 = MakeOwned<RFH2InfoBlk>();
    mcb.scratch_rfh2->encoding = kMqEncNative;
  }
}

int ParseScriptFile(MCB& mcb) {
  EnsureScriptWorkAreas(mcb);
  ScriptParser parser(mcb);
  XML_Parser xml = XML_ParserCreate(nullptr);
  if (xml == nullptr) {
    ReportAllocFailure(mcb, sizeof(void*), "XML_Parser", __LINE__, __FILE__, AllocReport::kConsole);
    return -1;
  }
  // expat and the refusal text both read exactly this many bytes, so a negative or too large
  // length falls back to the buffer's size: 500 with a 300-byte buffer becomes 300.
  std::int32_t length = mcb.script_length;
  if (length < 0 || static_cast<std::size_t>(length) > mcb.script_text.size()) {
    length = static_cast<std::int32_t>(mcb.script_text.size());
  }
  const char* text = mcb.script_text.empty() ? "" : mcb.script_text.data();
  XmlParseContext<ScriptParser> context(
      parser, xml,
      XmlRefusalPlace(mcb.script_file_name, "ScriptFile=\"" + mcb.script_file_name + "\"",
                      std::string_view(text, static_cast<std::size_t>(length)), mcb.script_as_written),
      [](ScriptParser& refused, const std::string& place) {
        ConsoleMsg(kErrorDetail, place);
        refused.SkipRefusedElement();
      });
  XML_SetCommentHandler(xml, CommentHandler);

  // The final 1 marks the text as complete, so an element still open at its end is an error. The
  // error code must be read before the parser is freed.
  if (XML_Parse(xml, text, length, 1) == XML_STATUS_ERROR) {
    ConsoleMsg(14, XML_ErrorString(XML_GetErrorCode(xml)));
    ConsoleMsg(kErrorDetail, context.PlaceOfError());
    XML_ParserFree(xml);
    mcb.Fail();
    return -1;
  }
  XML_ParserFree(xml);
  // Skipping a refusal clears the failure flag, so it is set again here: a check that skipped even
  // one element still ends with message 15 and -1.
  if (parser.SkippedRefusals() > 0) mcb.Fail();  // the refusals skipped while checking
  mcb.script_text.clear();
  mcb.script_text.shrink_to_fit();
  mcb.char_data.clear();
  if (!mcb.Failed()) {
    ConsoleMsg(19, mcb.script_file_name);
    return 0;
  }
  ConsoleMsg(15);
  return -1;
}

// --- the three callbacks -------------------------------------------------------------------

void ScriptParser::OnStart(const char* name, const char** attributes) {
  // SkipRefusedElement leaves 1 here. A child's start tag makes it 2 and its end tag 1, so tags
  // within the refused element never reach the normal path or move parse_depth.
  if (skipping_ > 0) {
    ++skipping_;
    return;
  }
  if (Failed()) return;
  // An exception must not unwind through expat's C frames, so running out of memory is caught and
  // reported inside the callback.
  try {
    mcb_.char_data.clear();
    std::string_view element(name);
    if (element.size() > kMaxValueLength) {
      ConsoleMsg(18, "Element", element, static_cast<int>(kMaxValueLength));
      RefusalCanBeSkipped();
      Fail();
      return;
    }
    const int depth = mcb_.parse_depth;
    mcb_.elements.names[depth].Set(element);
    ElementCode code = LookupElement(element);
    if (code == ElementCode::kUnknown) {
      RefusalCanBeSkipped();
      RefuseWithPath(13);
      return;
    }
    mcb_.elements.codes[depth] = static_cast<std::int32_t>(code);

    if (ClearsAttributesAtStart(code)) {
      mcb_.attributes.Clear();
      mcb_.loop_kind = LoopKind::kNone;
    }
    // Codes collected before one of these two start tags are dropped; only those given inside the
    // element can reach it.
    if (code == ElementCode::kGetMsg || code == ElementCode::kPutMsg) {
      mcb_.suppressed_codes.Clear();
      mcb_.continue_codes.Clear();
      mcb_.break_codes.Clear();
    }
    if (depth > 0) {
      // The root's attributes are ignored, and a root of another name is refused at its end tag.
      if (!ReadAttributes(attributes)) return;
      // parse_depth has not been raised yet, so CurrentName is this element and ParentCode the one
      // around it. A refusal that returns here leaves the depth as SkipRefusedElement needs it.
      StartWork(code);
      if (Failed()) return;
    }
    SetUsageFlags(code);

    mcb_.char_data.clear();
    ++mcb_.parse_depth;
    // Sixteen open elements bring the depth to 16, which passes; a seventeenth makes it 17, which
    // is put back to 16 and refused.
    if (mcb_.parse_depth > kMaxDepth) {
      mcb_.parse_depth = kMaxDepth;
      RefuseWithPath(16);
    }
  } catch (const std::bad_alloc&) {
    ReportAllocFailure(mcb_, 0, "ParseStartElement", __LINE__, __FILE__, AllocReport::kConsole);
  }
}

void ScriptParser::OnEnd(const char* name) {
  if (skipping_ > 0) {
    --skipping_;  // the skipped element's own end tag brings it to 0
    return;
  }
  if (Failed()) return;
  try {
    // Lowered before the work, so that the helpers see the closing element as the current one.
    --mcb_.parse_depth;
    if (mcb_.parse_depth < 0) {
      mcb_.parse_depth = 0;
      ConsoleMsg(17);
      Fail();
      return;
    }
    const int depth = mcb_.parse_depth;
    ElementCode code = LookupElement(name);
    if (code == ElementCode::kUnknown) {
      RefuseWithPath(13);
      return;
    }
    // Needs the character data and the element's slot, so both are cleared only afterwards.
    EndByDepth(code);
    mcb_.char_data.clear();
    mcb_.elements.names[depth].Clear();
    mcb_.elements.codes[depth] = 0;
  } catch (const std::bad_alloc&) {
    ReportAllocFailure(mcb_, 0, "ParseEndElement", __LINE__, __FILE__, AllocReport::kConsole);
  }
}

void ScriptParser::OnCharacters(const char* text, int length) {
  if (skipping_ > 0 || Failed() || length <= 0) return;
  try {
    // Appends because expat may deliver one run of text in several calls.
    mcb_.char_data.append(text, static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
    std::size_t asked = mcb_.char_data.size() + static_cast<std::size_t>(length);
    mcb_.char_data.clear();
    // The reported size is rounded: 20 bytes needed gives 16 + 16 = 32. It is worked out before
    // the clear, which sets the size to 0.
    ReportAllocFailure(mcb_, asked / 8 * 8 + 16, "ParseCharData", __LINE__, __FILE__,
                       AllocReport::kConsole);
  }
}

void ScriptParser::SkipRefusedElement() {
  const bool skippable = skippable_;
  skippable_ = false;
  // The mark is used up by the lines above even when nothing is skipped, so it cannot excuse a
  // later refusal.
  if (!mcb_.check_only || !skippable || !Failed()) return;
  // Nothing of the element has been built: its start tag is forgotten and its content skipped.
  const int depth = mcb_.parse_depth;
  mcb_.elements.names[depth].Clear();
  mcb_.elements.codes[depth] = 0;
  mcb_.char_data.clear();
  mcb_.failure = 0;
  skipping_ = 1;
  ++skipped_refusals_;
}

// --- shared helpers --------------------------------------------------------------------------

std::string_view ScriptParser::CurrentName() const {
  return mcb_.elements.names[mcb_.parse_depth].view();
}

ElementCode ScriptParser::ParentCode() const {
  int depth = mcb_.parse_depth;
  return depth > 0 ? static_cast<ElementCode>(mcb_.elements.codes[depth - 1]) : ElementCode::kUnknown;
}

std::string_view ScriptParser::ParentName() const {
  int depth = mcb_.parse_depth;
  return depth > 0 ? mcb_.elements.names[depth - 1].view() : std::string_view();
}

// Slot 1 holds the root's child, so at any deeper level this still names the enclosing section.
ElementCode ScriptParser::SectionCode() const {
  return mcb_.parse_depth >= 1 ? static_cast<ElementCode>(mcb_.elements.codes[1])
                               : ElementCode::kUnknown;
}

std::string ScriptParser::Path() const { return ElementPath(mcb_.elements, mcb_.parse_depth); }

void ScriptParser::RefuseWithPath(int number) {
  ConsoleElementPathMsg(number, Path());
  Fail();
}

void ScriptParser::RefuseMisplaced(std::string_view parent) {
  ConsoleMsg(22, CurrentName(), parent);
  Fail();
}

void ScriptParser::RefuseLogic(std::string_view what, int line, std::string_view file) {
  auto slash = file.find_last_of("/\\");
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  ConsoleMsg(4, what, CurrentName(), line, file);
  Fail();
}

void ScriptParser::Fail() { mcb_.Fail(); }

bool ScriptParser::Failed() const { return mcb_.Failed(); }

// Tells no text (nullopt) from some text, where CharText gives an empty string.
std::optional<std::string_view> ScriptParser::CharData() const {
  if (mcb_.char_data.empty()) return std::nullopt;
  return std::string_view(mcb_.char_data);
}

std::string ScriptParser::CharText() const { return mcb_.char_data; }

std::string ScriptParser::AttrText(Attr attr) const {
  return std::string(mcb_.attributes[attr].view());
}

// An attribute given as an empty string counts as not given.
bool ScriptParser::AttrGiven(Attr attr) const { return !mcb_.attributes[attr].empty(); }

}  // namespace korvane
