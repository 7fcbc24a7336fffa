// ParseMsgSetText: expat callbacks that build templates and the data tree of a message set.
// Tested by msg_set_parser_test.cc.
#include "harness/msgset/msg_set_parser.h"

#include <expat.h>

#include <array>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "harness/core/alloc_failure.h"
#include "harness/core/mcb.h"
#include "harness/core/numbers.h"
#include "harness/driver/xml_parse_context.h"
#include "harness/log/catalogue.h"
#include "harness/log/element_path.h"
#include "harness/log/message_writers.h"
#include "harness/msgset/msg_set.h"
#include "harness/msgset/msg_set_vocabulary.h"

namespace korvane {
namespace {

// Most elements that may be open at once, at levels 0 to 31. The arrays by level have one slot
// more, because OnStart stores a template element's name at `depth_`, which can be 32, before
// Deeper refuses it.
constexpr int kMaxDepth = 32;

// Codes 1 to 8 are the positions in MsgSetElements() plus one, since LookUpCode casts the index,
// so the two orders must change together. kData is 0, so an unused or closed level reads as plain
// data.
enum Code : std::int32_t {
  kData = 0, kMsgSet = 1, kMessageTemplates = 2, kMessages = 3, kMsg = 4,
  kElement = 5, kSegDef = 6, kSegment = 7, kMsgDef = 8, kUnknown = -1
};

Code LookUpCode(std::string_view name) {
  std::span<const MsgSetElementRule> elements = MsgSetElements();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (elements[i].name == name) return static_cast<Code>(i + 1);
  }
  return kUnknown;
}

// One list serves all template elements: an attribute that belongs to another element passes here
// and is simply not read.
bool AllowedAttribute(std::string_view name) {
  for (auto a : MsgSetAttributeNames()) {
    if (a == name) return true;
  }
  return false;
}

// Expat callbacks over shared state. `depth_`, `names_` and `codes_` describe the open path.
// Inside a Msg, OnStart appends nodes below `current_` and OnEnd gives them their text and steps
// back up. Elsewhere OnStart builds an entry or definition in one of the pending pointers, and
// OnEnd moves an entry into the open definition and a finished definition into the set. Once
// `failed_` is set, the callbacks return at once.
class MsgSetParser {
 public:
  MsgSetParser(MCB& mcb, MsgSetHdr& set) : mcb_(mcb), set_(set), current_(&set.data_root) {}

  void OnStart(const char* name, const char** attributes);
  void OnEnd(const char* name);
  void OnCharacters(const char* text, int length) {
    if (failed_) return;
    // Pieces of one text (expat splits at line ends and references) are joined, so no part of a
    // value is lost.
    if (!char_data_) char_data_.emplace();
    char_data_->append(text, static_cast<std::size_t>(length));
  }
  bool failed() const { return failed_; }
  /// True once the set (or, through a number it holds, the run) has been refused.
  bool Refused() const { return failed_ || mcb_.Failed(); }
  MCB& mcb() { return mcb_; }

 private:
  // Looks at levels 1 and 2 only, so it holds at any depth below the Msg and still at the Msg's
  // own end tag, until OnEnd resets the code of level 2.
  bool InsideMsg() const {
    return codes_[1] == kMessages && codes_[2] == kMsg;
  }
  // Joins the names of levels 0 to `deepest`, each followed by a dot, as in
  // "MsgSet.MessageTemplates.Foo." for level 2.
  std::string Path(int deepest) const {
    std::string path;
    for (int i = 0; i <= deepest && i <= kMaxDepth; ++i) {
      path += names_[static_cast<std::size_t>(i)];
      path += '.';
    }
    return path;
  }
  void Fail() { failed_ = true; }
  bool Deeper(const char* name);
  // An absent attribute and an empty one both give the fallback, so MinOccurs="" reads as 1.
  std::string Attr(std::string_view name, std::string_view fallback) const {
    auto it = attrs_.find(std::string(name));
    if (it == attrs_.end() || it->second.empty()) return std::string(fallback);
    return it->second;
  }
  // MaxOccurs="unbounded" becomes -1, which the binding of data takes as no limit. A text that is
  // not a number marks the MCB as failed, and OnStart checks that before it goes deeper.
  std::int32_t IntAttr(std::string_view name, std::string_view fallback) {
    std::string text = Attr(name, fallback);
    if (text == "unbounded" && (name == "MaxOccurs")) return -1;
    return ParseInteger(mcb_, nullptr, text, name);
  }
  void BuildElement();
  template <class Def>
  void FillDefinition(Def& def) {
    def.ident = Attr("Type", "");
    def.output_format = Attr("OutputFormat", "");
    def.element_sep = Attr("ElementSep", "");
    def.seg_sep = Attr("SegSep", "");
    def.ccsid = Attr("CCSID", "");
    def.encoding = Attr("Encoding", "");
  }
  void EndEntry(std::unique_ptr<TemplateBlk>& entry, bool is_element);

  MCB& mcb_;
  MsgSetHdr& set_;
  // The node that receives the next data element: the data root between messages, otherwise the
  // innermost open node.
  MsgSetTreeNode* current_;
  // Number of open elements, and so also the level of the next one to start.
  int depth_ = 0;
  bool failed_ = false;
  std::array<std::string, kMaxDepth + 1> names_{};
  std::array<std::int32_t, kMaxDepth + 1> codes_{};
  std::map<std::string, std::string> attrs_;
  // Text since the last tag. It stays without a value when no characters came, which is how an
  // empty element ends up with none.
  std::optional<std::string> char_data_;
  // The four pointers below hold what has started but not ended; null means nothing of that kind
  // is open.
  std::unique_ptr<TemplateBlk> element_;
  std::unique_ptr<TemplateBlk> segment_;
  std::unique_ptr<SegmentDefBlk> seg_def_;
  std::unique_ptr<MsgDefBlk> msg_def_;
};

bool MsgSetParser::Deeper(const char* name) {
  if (depth_ >= kMaxDepth) {
    depth_ = kMaxDepth;
    // The refused element has no level of its own, so its name is added to the path of levels 0 to
    // 31.
    LogMsg(mcb_, 140, Path(kMaxDepth - 1) + name + ".");
    Fail();
    return false;
  }
  ++depth_;
  return true;
}

// Builds the pending element from `attrs_`. Justify, type and length problems are all logged
// before it gives up, so one run shows them together. `element_` is set only when none was found;
// otherwise the failed MCB makes OnStart stop.
void MsgSetParser::BuildElement() {
  auto element = std::make_unique<ElementBlk>();
  element->ident = Attr("Name", "");
  element->type_text = Attr("Type", "");
  element->element_sep = Attr("ElementSep", "");
  element->len = IntAttr("Len", "-1");
  element->pos = IntAttr("Pos", "-1");
  element->offset = IntAttr("Offset", "-1");
  std::string justify = Attr("Justify", "Left");
  element->pad_char = Attr("PadChar", "");
  element->end_align = IntAttr("EndAlign", "1");
  element->cmq_values = Attr("CmqValues", "") == "Yes";
  element->min_occurs = IntAttr("MinOccurs", "1");
  element->max_occurs = IntAttr("MaxOccurs", "1");
  bool refused = false;
  if (justify == kJustifyWords[1]) {
    element->justify_right = true;
  } else if (justify != kJustifyWords[0]) {
    LogMsg(mcb_, 230, element->ident, justify);
    refused = true;
  }
  bool known = false;
  // The enum value is the position of the word plus one, so kElementTypeWords and ElementType must
  // keep the same order.
  for (std::size_t i = 0; i < std::size(kElementTypeWords); ++i) {
    if (kElementTypeWords[i] == element->type_text) {
      element->type = static_cast<ElementType>(i + 1);
      known = true;
    }
  }
  if (!known) {
    LogMsg(mcb_, 155, element->ident, element->type_text);
    std::string valid;
    for (std::string_view word : kElementTypeWords) valid += (valid.empty() ? "" : ", ") + std::string(word);
    LogMsg(mcb_, kErrorDetail, "Valid types are " + valid + " (names are case-sensitive)");
    refused = true;
  }
  // These types may take their length from the value when Len is absent, but not together with
  // CmqValues="Yes". The attribute text is tested because `len` already holds its default of -1.
  bool derived_length_type = element->type == ElementType::kChar || element->type == ElementType::kHex ||
                             element->type == ElementType::kPD;
  if (known && derived_length_type && element->cmq_values && Attr("Len", "").empty()) {
    LogMsg(mcb_, 237, element->ident);
    refused = true;
  }
  if (refused) {
    mcb_.Fail();
    return;
  }
  element_ = std::move(element);
}

void MsgSetParser::OnStart(const char* name, const char** attributes) {
  if (failed_) return;
  // Text before a child's tag is dropped: in <S>ab<Y>q</Y>cd</S>, Y gets "q" and S keeps only
  // "cd".
  char_data_.reset();
  std::string_view tag(name);
  if (tag.size() > kMaxValueLength) {
    LogMsg(mcb_, 18, "Element", tag, static_cast<int>(kMaxValueLength));
    return Fail();
  }
  auto level = static_cast<std::size_t>(depth_);
  // Below a Msg any name is accepted as data and attributes are not read, so this comes before
  // LookUpCode, which would refuse names outside the vocabulary.
  if (InsideMsg() && depth_ > 2) {
    if (!Deeper(name)) return;
    names_[level] = std::string(tag);
    codes_[level] = kData;
    auto node = std::make_unique<MsgSetTreeNode>();
    node->name = std::string(tag);
    current_ = current_->Append(std::move(node));
    return;
  }
  Code code = LookUpCode(tag);
  // Stored before the code is checked, so that the path in the message includes the unknown name.
  names_[level] = std::string(tag);
  if (code == kUnknown) {
    LogMsg(mcb_, 139, Path(depth_));
    return Fail();
  }
  codes_[level] = code;
  // Without this, an attribute left out here would take the value it had on the element before.
  attrs_.clear();
  // Attributes of the root element are neither checked nor stored.
  if (code != kMsgSet) {
    // Expat passes names and values in turn, ended by a null pointer.
    for (const char** a = attributes; a != nullptr && a[0] != nullptr; a += 2) {
      std::string_view attr_name(a[0]);
      std::string_view attr_value(a[1]);
      if (attr_value.size() > kMaxValueLength) {
        LogMsg(mcb_, 18, attr_name, attr_value, static_cast<int>(kMaxValueLength));
        return Fail();
      }
      if (!AllowedAttribute(attr_name)) {
        LogMsg(mcb_, 83, attr_name, attr_value);
        return Fail();
      }
      attrs_[std::string(attr_name)] = std::string(attr_value);
    }
  }
  switch (code) {
    case kMsg: {
      auto node = std::make_unique<MsgSetTreeNode>();
      node->kind = NodeKind::kMessage;
      node->name = "Msg";
      auto it = attrs_.find("Type");
      // A Msg without Type keeps an empty value; its type is looked up only when the set is
      // prepared.
      if (it != attrs_.end()) node->value = it->second;
      current_ = set_.data_root.Append(std::move(node));
      break;
    }
    case kElement: BuildElement(); break;
    case kSegDef:
      // A definition's pointer is null again once it has ended, so a non-null one here means this
      // tag is nested in that definition.
      if (msg_def_) {
        LogMsg(mcb_, 206);
        mcb_.Fail();
      } else if (seg_def_) {
        LogMsg(mcb_, 208);
        mcb_.Fail();
      } else {
        seg_def_ = std::make_unique<SegmentDefBlk>();
        FillDefinition(*seg_def_);
      }
      break;
    case kSegment: {
      auto segment = std::make_unique<SegmentBlk>();
      // Type names the SegDef this entry refers to. It is not looked up here, so a SegDef may
      // follow its use in the file.
      segment->ident = Attr("Type", "");
      segment->output_format = Attr("OutputFormat", "");
      segment->element_sep = Attr("ElementSep", "");
      segment->seg_sep = Attr("SegSep", "");
      segment->ccsid = Attr("CCSID", "");
      segment->encoding = Attr("Encoding", "");
      segment->min_occurs = IntAttr("MinOccurs", "1");
      segment->max_occurs = IntAttr("MaxOccurs", "1");
      segment_ = std::move(segment);
      break;
    }
    case kMsgDef:
      if (seg_def_) {
        LogMsg(mcb_, 207);
        mcb_.Fail();
      } else if (msg_def_) {
        LogMsg(mcb_, 209);
        mcb_.Fail();
      } else {
        msg_def_ = std::make_unique<MsgDefBlk>();
        FillDefinition(*msg_def_);
        msg_def_->msg_sep = Attr("MsgSep", "");
        msg_def_->truncate = Attr("Truncate", "") == "Yes";
      }
      break;
    default: break;
  }
  // The one check for all refusals in the switch and in the number attributes, which only mark the
  // MCB. A failure set before the parse also stops it here, at the first tag.
  if (mcb_.Failed()) return Fail();
  Deeper(name);
}

// Moves a finished entry into the open definition. OnStart refuses one definition inside another,
// so at most one of `msg_def_` and `seg_def_` is set. Elements and segments share one set of
// names: a Segment of Type "E" after an Element named "E" is a duplicate.
void MsgSetParser::EndEntry(std::unique_ptr<TemplateBlk>& entry, bool is_element) {
  if (!entry) return Fail();  // refused at its start (the failure flag is already set)
  DefinitionBlk* def = msg_def_ ? static_cast<DefinitionBlk*>(msg_def_.get())
                                : static_cast<DefinitionBlk*>(seg_def_.get());
  const char* def_kind = msg_def_ ? "MsgDef" : "SegDef";
  if (def == nullptr) {
    LogMsg(mcb_, is_element ? 141 : 144, entry->ident);
    entry.reset();
    return Fail();
  }
  if (def->Find(entry->ident) != nullptr) {
    LogMsg(mcb_, is_element ? 142 : 145, entry->ident, def_kind, def->ident);
    entry.reset();
    return Fail();
  }
  def->entries.push_back(std::move(entry));
}

void MsgSetParser::OnEnd(const char* name) {
  if (failed_) return;
  std::string_view tag(name);
  // Counted down first, so that `depth_` is now the level of the element being closed.
  --depth_;
  if (depth_ < 0) {
    depth_ = 0;
    LogMsg(mcb_, 17);
    return Fail();
  }
  auto level = static_cast<std::size_t>(depth_);
  if (depth_ >= 2 && InsideMsg()) {
    // The Msg itself, at level 2, keeps its Type as value. A data element that happens to be named
    // Msg lies deeper and gets its text.
    if (tag != "Msg" || depth_ > 2) current_->value = char_data_;
    names_[level].clear();
    codes_[level] = kData;
    char_data_.reset();
    // Back to the enclosing node; after a Msg this is the data root again.
    if (current_->parent != nullptr) current_ = current_->parent;
    return;
  }
  Code code = LookUpCode(tag);
  if (code == kUnknown) {
    LogMsg(mcb_, 139, Path(depth_));
    return Fail();
  }
  // The names at levels 0 and 1 are checked only here, so a wrong root is refused at its end tag,
  // after its content has been read.
  if (depth_ == 0) {
    if (code != kMsgSet) {
      LogMsg(mcb_, 20, tag, "message set");
      return Fail();
    }
  } else if (depth_ == 1) {
    if (code != kMessageTemplates && code != kMessages) {
      LogMsg(mcb_, 21, tag, "message set");
      return Fail();
    }
  } else if (depth_ <= 3) {
    if (codes_[1] != kMessageTemplates) {
      LogMsg(mcb_, 4, "Unexpected element type not <MessageTemplates>", tag, __LINE__, "msg_set_parser.cc");
    }
    switch (code) {
      case kElement:
        // The text of the element is its default value, and must be stored before EndEntry moves
        // the element away.
        if (element_) static_cast<ElementBlk&>(*element_).default_value = char_data_;
        EndEntry(element_, true);
        break;
      case kSegment: EndEntry(segment_, false); break;
      case kSegDef:
        if (!seg_def_) return Fail();
        // Checked at the end tag, so errors inside a duplicate definition are reported before the
        // duplicate itself.
        if (set_.FindSegDef(seg_def_->ident) != nullptr) {
          LogMsg(mcb_, 143, seg_def_->ident);
          seg_def_.reset();
          return Fail();
        }
        set_.seg_defs.push_back(std::move(seg_def_));
        break;
      case kMsgDef:
        if (!msg_def_) return Fail();
        if (set_.FindMsgDef(msg_def_->ident) != nullptr) {
          LogMsg(mcb_, 146, msg_def_->ident);
          msg_def_.reset();
          return Fail();
        }
        set_.msg_defs.push_back(std::move(msg_def_));
        break;
      default:
        LogMsg(mcb_, 139, Path(depth_));
        return Fail();
    }
    // EndEntry returns nothing and tells of a refusal only through `failed_`.
    if (failed_) return;
  } else {
    // Level 4 and deeper has no meaning in templates, as for an Element inside a Segment inside a
    // MsgDef.
    LogMsg(mcb_, 139, Path(depth_));
    LogMsg(mcb_, 4, "Invalid parse depth", tag, __LINE__, "msg_set_parser.cc");
    return Fail();
  }
  char_data_.reset();
  names_[level].clear();
  codes_[level] = kData;
}

}  // namespace

// Works on `set` directly: definitions and messages completed before a refusal stay in it, so a
// caller must go by the result.
int ParseMsgSetText(MCB& mcb, MsgSetHdr& set, std::string_view text, const std::string& file_name) {
  MsgSetParser parser(mcb, set);
  XML_Parser xml = XML_ParserCreate(nullptr);
  if (xml == nullptr) {
    ReportAllocFailure(mcb, sizeof(void*), "XML_Parser", __LINE__, __FILE__, AllocReport::kLog);
    return -1;
  }
  FileTextOnce written;  // the file as written, read for the first place line
  XmlParseContext<MsgSetParser> context(
      parser, xml, XmlRefusalPlace(file_name, "MsgSet File=\"" + file_name + "\"", text, written),
      [](MsgSetParser& refused, const std::string& place) { LogMsg(refused.mcb(), kErrorDetail, place); });
  int rc = 0;
  // The whole text goes in as the final piece, so an element left open at its end is an error.
  if (XML_Parse(xml, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_ERROR) {
    LogMsg(mcb, 14, XML_ErrorString(XML_GetErrorCode(xml)));
    LogMsg(mcb, kErrorDetail, context.PlaceOfError());
    rc = -1;
  }
  XML_ParserFree(xml);
  // A refusal by the callbacks does not make XML_Parse fail, so it is asked for separately.
  // Malformed text logs 14, a refused element 15.
  if (parser.failed()) {
    LogMsg(mcb, 15);
    rc = -1;
  }
  if (rc != 0) mcb.Fail();
  return rc;
}

}  // namespace korvane
