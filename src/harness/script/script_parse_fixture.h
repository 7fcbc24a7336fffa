// For the parser's tests: parses a script text in a fresh MCB and keeps what came out.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "harness/core/mcb.h"
#include "harness/driver/phases.h"
#include "harness/driver/xml_compaction.h"
#include "harness/log/console_capture.h"
#include "harness/script/script_dump.h"
#include "harness/script/script_parser.h"

namespace korvane {

struct ParseOutcome {
  int rc = 0;
  std::string console;
  std::string dump;
  std::unique_ptr<MCB> mcb;
};

/// Compacts `xml` as the loader does, parses it (as KorvaneS --check does when `checking`) and dumps
/// the result.
inline ParseOutcome ParseScript(std::string_view xml, bool checking = false) {
  ParseOutcome out;
  out.mcb = std::make_unique<MCB>();
  MCB& mcb = *out.mcb;
  mcb.check_only = checking;
  EnsureScriptWorkAreas(mcb);
  mcb.script_file_name = "case.xml";
  mcb.script_text.assign(xml.begin(), xml.end());
  mcb.script_text.resize(xml.size() + 256, '\0');
  mcb.script_length = static_cast<std::int32_t>(CompactXmlText(mcb.script_text.data(), xml.size()));
  ConsoleCapture console;
  out.rc = ParseScriptFile(mcb);
  out.console = console.Text();
  out.dump = DumpParsedScript(mcb);
  return out;
}

}  // namespace korvane
