// LoadXMLFile: an XML file read whole and compacted for the XML parser.
#include <cstdint>
#include <string>
#include <vector>

#include "harness/core/file_io.h"
#include "harness/core/mcb.h"
#include "harness/driver/phases.h"
#include "harness/driver/xml_compaction.h"
#include "harness/log/catalogue.h"

namespace korvane {

// Compacts in place, so `text` holds the result and `length` its size. The length is cleared first
// and stays 0 when loading fails.
int LoadXMLFile(MCB& mcb, const std::string& name, std::vector<char>& text, std::int32_t& length,
                bool report) {
  length = 0;
  std::int32_t buffer_length = 0;
  std::int32_t file_length = 0;
  if (LoadFile(mcb, name, text, buffer_length, file_length, true) != 0) return -1;
  length = static_cast<std::int32_t>(CompactXmlText(text.data(), static_cast<std::size_t>(file_length)));
  if (report) {
    // The script is loaded before OpenLogFile, so its message goes to the console; files loaded
    // once the log is open are announced there.
    bool log_open = mcb.control != nullptr && mcb.control->log_stream != nullptr;
    if (log_open) {
      LogMsg(mcb, 12, name, file_length, length);
    } else {
      ConsoleMsg(12, name, file_length, length);
    }
  }
  return 0;
}

}  // namespace korvane
