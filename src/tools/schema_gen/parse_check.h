// Whether the harness's own readers accept a file: a script, a message-set file, or an MQMD or RFH2
// file, told apart by the root element's name. The schema tests use it to compare the schemas with
// the parsers.
#pragma once

#include <string>

namespace korvane::schema {

/// 0 when the reader for the file's root accepts it, 1 when it refuses it, 2 when the file cannot
/// be read. The reader's messages are dropped.
int ReaderAccepts(const std::string& path);

}  // namespace korvane::schema
