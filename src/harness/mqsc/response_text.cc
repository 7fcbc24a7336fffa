// Covered by response_text_test.cc and the mqsc_* end-to-end cases.
#include "harness/mqsc/response_text.h"

#include <cstring>

#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/data/buff_info_blk.h"
#include "harness/exec/step_details.h"
#include "harness/log/catalogue.h"
#include "harness/mqsc/mqsc_command.h"

namespace korvane {

// Turns a command server's reply into log lines and appends it to a growing buffer.
// AppendResponseText asks ResponseBuffLen for the length needed, swaps in a larger area when that
// differs from the present one, and copies the text behind the data already held. LogResponseLines
// only splits and writes; it does not touch the buffer, so neither depends on the other having
// run.
std::vector<std::string> SplitResponseLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;  // characters (or carriage returns) since the last line feed
  for (const char c : text) {
    if (c == '\n') {
      lines.push_back(std::move(line));
      // A moved-from string has an unspecified value, so it is emptied before the next line is
      // collected.
      line.clear();
      open = false;
      continue;
    }
    open = true;
    if (c != '\r') line += c;
  }
  if (open) lines.push_back(std::move(line));
  return lines;
}

std::int64_t ResponseBuffLen(std::int64_t buff_len, std::int64_t data_len, std::int64_t more) {
  std::int64_t len = buff_len;
  if (data_len + more > len - 4) {
    const std::int64_t missing = data_len + more - (len - 4);
    // Rounds the shortfall up to whole steps: 32729 bytes for an empty buffer of 32732 miss by 1
    // and add one full step.
    len += (missing + kMqscBuffGrowth - 1) / kMqscBuffGrowth * kMqscBuffGrowth;
  }
  return len;
}

bool AppendResponseText(MCB& mcb, TestInfoBlk& test, BuffInfoBlk& buffer, std::string_view text) {
  const std::int64_t more = static_cast<std::int64_t>(text.size());
  const std::int64_t new_len = ResponseBuffLen(buffer.buff_len, buffer.data_len, more);
  if (new_len != buffer.buff_len || !buffer.HasData()) {
    // The new area is obtained before the old one is let go, so a failed allocation leaves data
    // and lengths as they were.
    ByteArea area = AllocateArea(new_len);
    if (!area) {
      ErrorDetail(mcb, test, "Buffer=" + buffer.name + " BuffLen=" + std::to_string(new_len) + " malloc() failed");
      return false;
    }
    if (buffer.HasData() && buffer.data_len > 0) {
      std::memcpy(area.get(), buffer.data.get(), static_cast<std::size_t>(buffer.data_len));
    }
    buffer.data = std::move(area);
    buffer.buff_len = static_cast<std::int32_t>(new_len);
    InfoDetail(mcb, test, "Buffer=" + buffer.name + " BuffLen=" + std::to_string(buffer.buff_len) + " bytes reallocated");
  }
  // An empty view may have a null data pointer, which memcpy must not be given even for 0 bytes.
  if (more > 0) std::memcpy(buffer.data.get() + buffer.data_len, text.data(), text.size());
  buffer.data_len = static_cast<std::int32_t>(buffer.data_len + more);
  test.last_data_len = buffer.data_len;
  return true;
}

void LogResponseLines(MCB& mcb, const TestInfoBlk& test, std::string_view text) {
  if (mcb.no_log) return;
  for (const std::string& line : SplitResponseLines(text)) LogMsg(mcb, kTestInfoDetailOpen, test.number, line);
}

}  // namespace korvane
