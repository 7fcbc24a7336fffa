// The readers run over one file.
#include "tools/schema_gen/parse_check.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "harness/core/mcb.h"
#include "harness/core/parse_blks.h"
#include "harness/core/test_info_blk.h"
#include "harness/driver/xml_compaction.h"
#include "harness/files/control_block_parser.h"
#include "harness/log/console_capture.h"
#include "harness/msgset/msg_set.h"
#include "harness/msgset/msg_set_parser.h"
#include "harness/script/script_parse_fixture.h"

namespace korvane::schema {
namespace {

/// The root element's name: the first tag that is not a declaration, an instruction or a comment.
std::string RootName(const std::string& text) {
  // A name must start right after the bracket, so "<?xml" and "<!--" do not match: a file starting
  // with an XML declaration and then <MsgSet> gives "MsgSet". Without a match the name is empty.
  static const std::regex kTag(R"re(<([A-Za-z_][A-Za-z0-9_.:-]*))re");
  std::smatch match;
  return std::regex_search(text, match, kTag) ? match[1].str() : std::string();
}

// CompactXmlText works in place and returns the new length, so it gets a copy that is then cut to
// that length.
std::string Compacted(const std::string& text) {
  std::string copy = text;
  copy.resize(CompactXmlText(copy.data(), copy.size()));
  return copy;
}

}  // namespace

int ReaderAccepts(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return 2;
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  const std::string root = RootName(text);

  if (root == "MsgSet") {
    MCB mcb;
    mcb.control = std::make_unique<ControlInfoBlk>();
    // Declared before the parse and alive until the return, so it covers the messages written in
    // between.
    ConsoleCapture console;
    return ParseMsgSetText(mcb, *FindOrCreateMsgSet(mcb, "TestMsgSet"), Compacted(text)) == 0 ? 0 : 1;
  }
  if (root == "MQMD" || root == "MQRFH2") {
    MCB mcb;
    mcb.secondary_parse = MakeOwned<SecondaryParseBlk>();
    std::string data = Compacted(text);
    mcb.secondary_parse->data.assign(data.begin(), data.end());
    // Zero bytes follow the text, but length counts the text alone: 100 characters give a buffer
    // of 116 and a length of 100.
    mcb.secondary_parse->data.resize(data.size() + 16, '\0');
    mcb.secondary_parse->length = static_cast<std::int32_t>(data.size());
    TestInfoBlk test;
    ControlBlockHolders holders;
    ConsoleCapture console;
    return ParseControlBlockXml(mcb, test, root == "MQMD" ? "MQMD" : "RFH2", holders) == 0 ? 0 : 1;
  }
  // Every other root, and a file with no root name, goes to the script parser, which decides on
  // the text as read, not compacted here.
  return ParseScript(text).rc == 0 ? 0 : 1;
}

}  // namespace korvane::schema
