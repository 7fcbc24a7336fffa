// Feeds random bytes through the loader's whitespace compaction and the script parser, with a fresh
// MCB each time, then resolves the Control section and dumps what was built. An input whose last
// byte is odd is parsed as KorvaneS --check parses (refused elements skipped) and also searched for
// undefined references. Nothing may crash, leak
// or hang; every outcome must be one of the defined ones (0 or -1), and a failed parse must have
// set the failure flag.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "harness/core/mcb.h"
#include "harness/driver/phases.h"
#include "harness/driver/xml_compaction.h"
#include "harness/log/console.h"
#include "harness/script/script_dump.h"
#include "harness/script/reference_check.h"
#include "harness/script/script_parser.h"

namespace {

std::FILE* NullStream() {
  static std::FILE* null = std::fopen("/dev/null", "w");
  return null;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  SetConsoleStream(NullStream());
  auto mcb = std::make_unique<MCB>();
  EnsureScriptWorkAreas(*mcb);
  mcb->script_file_name = "fuzz.xml";
  mcb->script_text.assign(data, data + size);
  mcb->script_text.resize(size + 256, '\0');
  mcb->script_length = static_cast<std::int32_t>(CompactXmlText(mcb->script_text.data(), size));
  mcb->check_only = size > 0 && (data[size - 1] & 1) != 0;
  if (mcb->check_only) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto undefined = FindUndefinedReferences(text, [](std::string_view name) { return name == "1"; });
    for (const UndefinedReference& ref : undefined) {
      if (ref.offset > size) std::abort();
    }
  }

  int rc = ParseScriptFile(*mcb);
  if (rc != 0 && rc != -1) std::abort();
  if (rc == -1 && !mcb->Failed()) std::abort();
  if (rc == 0) {
    if (mcb->parse_depth != 0 || !mcb->open_loops.empty() || !mcb->open_ifs.empty()) std::abort();
    int resolved = ResolveCIBVars(*mcb);
    if (resolved != 0 && resolved != -1) std::abort();
  }
  std::string dump = DumpParsedScript(*mcb);
  if (dump.size() > (std::size_t{1} << 30)) std::abort();
  return 0;
}
