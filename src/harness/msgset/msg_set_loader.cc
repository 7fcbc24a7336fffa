// LoadAndParseMsgSetFiles: reads every TestMsgSet file into the message set it names.
// Tested by msg_set_loader_test.cc.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "harness/core/file_io.h"
#include "harness/core/mcb.h"
#include "harness/driver/phases.h"
#include "harness/log/message_writers.h"
#include "harness/msgset/msg_set.h"
#include "harness/msgset/msg_set_parser.h"

namespace korvane {
namespace {

/// Every non-empty line (ended by CR or LF) becomes a Msg of type "M_LineData" with one data element
/// "LineData" holding the line.
void AddLineMessages(MsgSetHdr& set, std::string_view text) {
  // Cuts `text` at each CR or LF, so a CRLF pair leaves an empty piece between its two characters,
  // which is skipped like a blank line. "a\r\nb" gives "a", nothing, then "b". A last line without
  // a line end still counts.
  std::size_t start = 0;
  // With `<=` a text ending in LF gets one last round at `start == text.size()`, where `end`
  // equals `start` and nothing is appended.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) {
      auto msg = std::make_unique<MsgSetTreeNode>();
      msg->kind = NodeKind::kMessage;
      msg->name = "Msg";
      msg->value = "M_LineData";
      auto data = std::make_unique<MsgSetTreeNode>();
      data->name = "LineData";
      data->value = std::string(text.substr(start, end - start));
      msg->Append(std::move(data));
      set.data_root.Append(std::move(msg));
    }
    start = end + 1;
  }
}

std::string JoinPath(const OptText& dir, const OptText& file) {
  std::string name = file.value_or("");
  if (!dir || dir->empty()) return name;
  return std::string(*dir) + "/" + name;
}

// The set is found or created before the file is read, so entries naming the same set add to it in
// list order, and a file that fails still leaves its set behind. An empty parser name means
// MSGSET.
int LoadOne(MCB& mcb, const MsgSetFileEntry& entry) {
  std::string path = JoinPath(entry.directory, entry.file);
  MsgSetHdr* set = FindOrCreateMsgSet(mcb, entry.msg_set_name.empty() ? "TestMsgSet" : entry.msg_set_name);
  std::vector<char> data;
  std::int32_t length = 0;
  if (entry.parser_name == "MSGSET" || entry.parser_name.empty()) {
    if (LoadXMLFile(mcb, path, data, length, true) != 0) {
      LogMsg(mcb, 137, path);
      return -1;
    }
    if (ParseMsgSetText(mcb, *set, std::string_view(data.data(), static_cast<std::size_t>(length)), path) != 0) {
      LogMsg(mcb, 138, path);
      return -1;
    }
  } else if (entry.parser_name == "NEWLINE") {
    std::int32_t buffer_length = 0;
    if (LoadFile(mcb, path, data, buffer_length, length, true) != 0) {
      LogMsg(mcb, 137, path);
      return -1;
    }
    LogMsg(mcb, 156, path, length);
    AddLineMessages(*set, std::string_view(data.data(), static_cast<std::size_t>(length)));
  } else {
    LogMsg(mcb, 152, entry.parser_name, path);
    return -1;
  }
  LogMsg(mcb, 135, path);
  return 0;
}

}  // namespace

// A normal run stops at the first refused file; a check-only run counts refusals and goes on.
// Without a control block there is nothing to load, which is success.
int LoadAndParseMsgSetFiles(MCB& mcb) {
  if (!mcb.control) return 0;
  int refused = 0;
  for (const auto& entry : mcb.control->msg_set_files) {
    if (LoadOne(mcb, entry) == 0) continue;
    if (!mcb.check_only) {
      mcb.Fail();
      return -1;
    }
    ++refused;  // a check reads the other files too, each on its own
    // MsgSetParser stops at a start tag when the MCB has failed, so a failure left here would
    // refuse the next file too. The count keeps the result, and Fail() below sets the flag again.
    mcb.failure = 0;
  }
  if (refused == 0) return 0;
  mcb.Fail();
  return -1;
}

}  // namespace korvane
