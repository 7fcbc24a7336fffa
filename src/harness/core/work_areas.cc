// Names of the attribute buffers.
#include "harness/core/work_areas.h"

#include <string>

namespace korvane {
namespace {

// Entries stand in the order of the Attr enumerators, since the enumerator's value is the index. A
// new attribute needs its name at the matching place and a higher kAttributeCount; too few names
// would still compile and leave empty ones at the end.
constexpr std::array<std::string_view, kAttributeCount> kAttributeNames = {
    "Name",      "Format",    "OutputFormat", "MQMD",       "RFH2",     "R1",        "R2",
    "From",      "To",        "Incr",         "Cond",       "Mode",     "Interval",  "Pos",
    "Len",       "Type",      "MsgSep",       "SegSep",     "ElementSep", "MinOccurs", "MaxOccurs",
    "CCSID",     "Encoding",  "MsgSetName",   "MsgNum",     "Offset",   "Justify",   "PadChar",
    "EndAlign",  "CmqValues", "Truncate",     "List",       "DataVar",  "Connection", "Of",
    "In",        "Delimiter", "FileExtension", "Rem",        "Percentile", "MaxMs",   "Statistic",
    "DataLimit", "Detail",
};

}  // namespace

std::string_view AttributeName(Attr attr) {
  // A negative value turns into a huge std::size_t here, so the single upper-bound test below
  // catches it too.
  auto i = static_cast<std::size_t>(attr);
  return i < kAttributeNames.size() ? kAttributeNames[i] : std::string_view("Unknown");
}

std::string AttributeBufferTag(Attr attr) {
  std::string tag = "MCB ";
  tag += AttributeName(attr);
  tag += "Buffer";
  return tag;
}

// Scans in index order, so of two equal names the first would win.
std::optional<Attr> FindAttribute(std::string_view name) {
  for (std::size_t i = 0; i < kAttributeNames.size(); ++i) {
    if (kAttributeNames[i] == name) return static_cast<Attr>(i);
  }
  return std::nullopt;
}

}  // namespace korvane
