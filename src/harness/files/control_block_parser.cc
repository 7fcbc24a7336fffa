// Covered by control_block_files_test.cc and fuzz/mqmd_rfh2_file.cc.
#include "harness/files/control_block_parser.h"

#include <expat.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "harness/core/mcb.h"
#include "harness/core/parse_blks.h"
#include "harness/core/test_info_blk.h"
#include "harness/log/catalogue.h"
#include "harness/mqmd/rfh2_folders.h"

namespace korvane {
namespace {

// Element codes: 0 unknown, then the roots and Folder, then one code per MQMD field.
enum Code : std::int32_t { kUnknown = 0, kMqmdRoot, kMqrfh2Root, kRfh2, kFolder, kFirstField };
// Must stay in step with the order of kMqmdFieldNames. The name is both an MQMD field and a child
// of MQRFH2, and CodeOf gives it this one code (5 + 7 = 12) in either place.
constexpr std::int32_t kFormatField = kFirstField + 7;  // "Format" in kMqmdFieldNames
// Depth counts the open elements: the root sits at index 0, its children at index 1, and an
// element starting at depth 2 is refused.
constexpr int kMaxDepth = 2;

// Field codes are the position in kMqmdFieldNames plus kFirstField, so Priority at position 8
// becomes 13 and EndChild gets 8 back by subtracting. The match is exact, including case.
std::int32_t CodeOf(std::string_view name) {
  if (name == "MQMD") return kMqmdRoot;
  if (name == "MQRFH2") return kMqrfh2Root;
  if (name == "RFH2") return kRfh2;
  if (name == "Folder") return kFolder;
  for (std::size_t i = 0; i < kMqmdFieldCount; ++i) {
    if (name == kMqmdFieldNames[i]) return kFirstField + static_cast<std::int32_t>(i);
  }
  return kUnknown;
}

// Passed to the expat callbacks as user data; it holds references only and lives for a single
// XML_Parse call. Fail does not stop expat: the remaining callbacks see the flag and return at
// once, so the first failure is the one explained in the log.
struct Context {
  MCB& mcb;
  TestInfoBlk& test;
  SecondaryParseBlk& state;
  ControlBlockHolders& holders;
  bool failed = false;

  void Fail() {
    failed = true;
    test.result = -1;
  }
  // The names of the open elements from the root to `deepest`.
  std::string Path(int deepest) const {
    return ElementPath(std::span<const WorkBuffer>(state.element_names).first(static_cast<std::size_t>(deepest) + 1));
  }
};

void XMLCALL OnStart(void* user, const XML_Char* name, const XML_Char** attributes) {
  auto& c = *static_cast<Context*>(user);
  if (c.failed) return;
  SecondaryParseBlk& s = c.state;
  // Drops the text gathered before this tag, such as blanks between elements, so that it cannot
  // become part of the new element's value.
  s.char_data.clear();
  const std::string_view element(name);
  if (element.size() > kMaxValueLength) {
    LogMsg(c.mcb, 68, c.test.number, "Element", element, static_cast<int>(kMaxValueLength));
    return c.Fail();
  }
  // Stored before the checks below because their messages build the element path from it, the
  // refused name included.
  s.element_names[s.depth].Set(element);
  if (attributes != nullptr && attributes[0] != nullptr) {
    LogMsg(c.mcb, 84, c.test.number, attributes[0]);
    return c.Fail();
  }
  const std::int32_t code = CodeOf(element);
  if (code == kUnknown) {
    LogMsg(c.mcb, 139, c.Path(s.depth));
    return c.Fail();
  }
  s.element_codes[s.depth] = code;
  if (code == kMqmdRoot) c.holders.mqmd = MQMDInfoBlk();
  if (code == kMqrfh2Root) c.holders.rfh2 = RFH2InfoBlk();
  // The name and code were already written at this depth, so both arrays need an entry at index 2
  // as well. A known element inside a field ends here, while an unknown one was already refused
  // above.
  if (s.depth == kMaxDepth) {
    LogElementPathMsg(c.mcb, 16, c.Path(s.depth));
    return c.Fail();
  }
  ++s.depth;
}

// Pieces of one element's text are joined, so a value split by the XML reader (at a line break of
// a folder, or at a character reference) arrives whole.
void XMLCALL OnText(void* user, const XML_Char* text, int length) {
  auto& c = *static_cast<Context*>(user);
  if (c.failed || length <= 0) return;
  c.state.char_data.append(text, static_cast<std::size_t>(length));
}

void XMLCALL OnComment(void*, const XML_Char*) {}

void EndChild(Context& c, std::int32_t code, std::string_view name) {
  SecondaryParseBlk& s = c.state;
  // The code of the root stays in entry 0 until the root itself closes, so it tells each child
  // which structure it belongs to.
  const std::int32_t parent = s.element_codes[0];
  if (parent == kMqmdRoot) {
    // A root name, RFH2 or Folder is a known element but not an MQMD field; letting it through
    // would make the index below negative.
    if (code < kFirstField) {
      LogMsg(c.mcb, 4, "Invalid parse2 depth 1 element", name, __LINE__, __FILE__);
      return c.Fail();
    }
    // An element given twice overwrites the earlier value, and an empty element stores an empty
    // string rather than leaving the field unset.
    c.holders.mqmd.fields[static_cast<std::size_t>(code - kFirstField)] = s.char_data;
    c.holders.mqmd.filled = true;
    return;
  }
  if (parent != kMqrfh2Root) return;
  RFH2InfoBlk& rfh2 = c.holders.rfh2;
  if (code == kFormatField) {
    rfh2.format = s.char_data;
  } else if (code == kFolder) {
    // The name comes from the folder's own text. Expat hands over the inside of a CDATA section as
    // plain characters, so the folder's tags arrive here as text and not as elements.
    std::optional<std::string> folder = ExtractFolderName(c.mcb, &c.test, s.char_data);
    if (!folder) return c.Fail();
    PutFolder(rfh2, std::move(*folder), s.char_data, true);
  } else {
    return;  // other elements under MQRFH2 are ignored
  }
  rfh2.filled = true;
}

void XMLCALL OnEnd(void* user, const XML_Char* name) {
  auto& c = *static_cast<Context*>(user);
  if (c.failed) return;
  SecondaryParseBlk& s = c.state;
  // Lowering the depth first makes it the index of the element being closed: 2 becomes 1 for a
  // child, 1 becomes 0 for the root.
  --s.depth;
  if (s.depth < 0) {
    s.depth = 0;
    LogMsg(c.mcb, 72, c.test.number);
    return c.Fail();
  }
  const std::string_view element(name);
  const std::int32_t code = CodeOf(element);
  if (code == kUnknown) {
    LogMsg(c.mcb, 139, c.Path(s.depth));
    return c.Fail();
  }
  if (s.depth == 0) {
    // OnStart accepts any known name as a root, so a document whose root is Folder or a field name
    // is refused only here, when that root closes.
    if (code != kMqmdRoot && code != kMqrfh2Root) {
      LogMsg(c.mcb, 71, c.test.number);
      return c.Fail();
    }
  } else {
    EndChild(c, code, element);
    if (c.failed) return;
  }
  s.char_data.clear();
  s.element_names[s.depth].Clear();
  s.element_codes[s.depth] = 0;
}

// Lets the unique_ptr free the expat parser on each way out of ParseControlBlockXml.
struct ParserDeleter {
  void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};

}  // namespace

int ParseControlBlockXml(MCB& mcb, TestInfoBlk& test, std::string_view kind, ControlBlockHolders& holders) {
  if (!mcb.secondary_parse) mcb.secondary_parse = MakeOwned<SecondaryParseBlk>();
  SecondaryParseBlk& s = *mcb.secondary_parse;
  // A failed parse leaves its depth and element names behind, since OnEnd returns early then. Only
  // this working state is reset; data, length and file_name are the input and are kept.
  s.depth = 0;
  s.char_data.clear();
  for (auto& n : s.element_names) n.Clear();
  s.element_codes.fill(0);

  std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate(nullptr));
  if (!parser) {
    LogMsg(mcb, 65, test.number, "out of memory");
    test.result = -1;
    return -1;
  }
  Context context{mcb, test, s, holders};
  XML_SetUserData(parser.get(), &context);
  XML_SetElementHandler(parser.get(), OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser.get(), OnText);
  XML_SetCommentHandler(parser.get(), OnComment);
  // Keeps the length between zero and the bytes really held: a length of 120 over 80 bytes parses
  // 80, and a negative one parses none.
  const int length = std::max<std::int32_t>(0, std::min<std::int32_t>(s.length, static_cast<std::int32_t>(s.data.size())));
  // The whole text goes in with the final flag set, so expat also reports an empty document or an
  // element left open as an error.
  if (XML_Parse(parser.get(), s.data.data(), length, 1) == XML_STATUS_ERROR) {
    LogMsg(mcb, 65, test.number, XML_ErrorString(XML_GetErrorCode(parser.get())));
    test.result = -1;
    return -1;
  }
  // Expat is content with well-formed XML even when a callback refused it, so the flag needs its
  // own test. This message follows the specific one already written.
  if (context.failed) {
    LogMsg(mcb, 66, test.number);
    test.result = -1;
    return -1;
  }
  LogMsg(mcb, 67, test.number, kind, s.file_name);
  return 0;
}

}  // namespace korvane
