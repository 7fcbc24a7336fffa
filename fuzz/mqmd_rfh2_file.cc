// Reads random bytes as an MQMD or RFH2 file (compacted as a loaded file is, then parsed). The read
// must succeed or fail with a defined result and never set the run's failure flag. Whatever it accepts
// is written out as a file text that reads back; written, read and written again it stays the same.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "harness/core/parse_blks.h"
#include "harness/driver/xml_compaction.h"
#include "harness/files/control_block_files.h"
#include "harness/files/control_block_parser.h"
#include "quiet_run.h"

using namespace korvane;

namespace {

// Parses `text` as a loaded file; 0 or -1, checked against the test's result.
int Parse(MCB& mcb, TestInfoBlk& test, const std::string& text, ControlBlockHolders& holders) {
  SecondaryParseBlk& s = *mcb.secondary_parse;
  s.data.assign(text.begin(), text.end());
  s.data.resize(text.size() + 8, '\0');
  s.length = static_cast<std::int32_t>(CompactXmlText(s.data.data(), text.size()));
  s.file_name = "fuzz.xml";
  test.result = 0;
  const int rc = ParseControlBlockXml(mcb, test, "MQMD", holders);
  FuzzCheck(rc == 0 || rc == -1);
  FuzzCheck(rc == test.result);
  FuzzCheck(s.depth >= 0 && s.depth <= 2);
  return rc;
}

std::string TextOf(const ControlBlockHolders& h, bool rfh2) { return rfh2 ? Rfh2FileText(h.rfh2) : MqmdFileText(h.mqmd); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  QuietRun run;
  MCB& mcb = run.mcb;
  TestInfoBlk& test = run.test;
  mcb.secondary_parse = MakeOwned<SecondaryParseBlk>();
  const std::string input(reinterpret_cast<const char*>(data), size);

  ControlBlockHolders first;
  const int rc = Parse(mcb, test, input, first);
  FuzzCheck(!mcb.Failed());
  if (rc != 0) return 0;
  for (const bool rfh2 : {false, true}) {
    const std::string written = TextOf(first, rfh2);
    ControlBlockHolders second;
    FuzzCheck(Parse(mcb, test, written, second) == 0);
    const std::string again = TextOf(second, rfh2);
    ControlBlockHolders third;
    FuzzCheck(Parse(mcb, test, again, third) == 0);
    FuzzCheck(TextOf(third, rfh2) == again);
  }
  return 0;
}
