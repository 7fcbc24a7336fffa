// Covered by get_msg_test.cc and the msg_* end-to-end cases.
#include "harness/msg/get_msg_received.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

#include "harness/commands/message_commands.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/data/buff_info_blk.h"
#include "harness/exec/step_details.h"
#include "harness/log/catalogue.h"
#include "harness/mqmd/mqmd_store.h"
#include "harness/mqmd/rfh2_header.h"
#include "harness/results/results_recorder.h"
#include "harness/msg/get_msg_run.h"
#include "harness/msg/interval_stamp.h"
#include "harness/msg/message_details.h"
#include "harness/msg/received_headers.h"
#include "harness/timing/interval_records.h"
#include "harness/values/find_or_create.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

// Turns the result of a get into the test's view of it, working in place on the buffer.
// TakeReceivedMessage strips the headers the command asked to remove, ends a stamped interval,
// stores the descriptor, moves an RFH2 header into its variable and only then sets the buffer's
// data length, logs and records the message. One length is carried through these steps and shrinks
// as headers come off. A failing step returns at once, and what earlier steps stored stays stored.
constexpr std::int32_t kNullsBehindData = 4;

void Removed(MCB& mcb, const TestInfoBlk& test, std::string_view header, std::int32_t bytes) {
  if (!mcb.no_log) LogMsg(mcb, 253, test.number, header, bytes);
}

void NotRemoved(MCB& mcb, const TestInfoBlk& test, std::string_view header, std::int32_t bytes,
                std::int32_t data_len) {
  InfoDetail(mcb, test, std::string(header) + " not removed: DataLen=" + std::to_string(data_len) +
                            " is shorter than its " + std::to_string(bytes) + " bytes");
}

// The dead-letter header is tried first because it can stand in front of a transmission header;
// each later test reads the format the descriptor holds at that point. A header that cannot be
// removed is logged and does not fail the command.
void StripHeaders(MCB& mcb, const TestInfoBlk& test, const GetMsgBlk& blk, MQMD& md, unsigned char* data,
                  std::int32_t& len) {
  if (len > 0 && blk.remove_dlh && FormatIs(md.Format, kFormatDeadLetter)) {
    constexpr std::string_view kName = "Dead Letter Header(MQDLH)";
    if (RemoveDeadLetterHeader(md, data, len) == HeaderStrip::kRemoved) {
      Removed(mcb, test, kName, kDlhLength);
    } else {
      NotRemoved(mcb, test, kName, kDlhLength, len);
    }
  }
  if (len > 0 && blk.remove_xqh && FormatIs(md.Format, kFormatXmit)) {
    constexpr std::string_view kName = "Transmit Queue Header(MQXQH)";
    if (RemoveTransmitHeader(md, data, len) != HeaderStrip::kRemoved) {
      NotRemoved(mcb, test, kName, kXqhLength, len);
      // The data still begins with the transmission header here, so no extension behind it is
      // looked for.
      return;
    }
    Removed(mcb, test, kName, kXqhLength);
    if (FormatIs(md.Format, kFormatMdExtension)) {
      constexpr std::string_view kMde = "Message Descriptor Extension(MQMDE)";
      if (RemoveMdExtension(md, data, len) == HeaderStrip::kRemoved) {
        Removed(mcb, test, kMde, kMdeLength);
      } else {
        NotRemoved(mcb, test, kMde, kMdeLength, len);
      }
    }
  }
}

// The message identifier wins when both identifiers are chosen. No interval, no message or no
// readable stamp gives 0, so only the append can make this fail.
std::int32_t EndStampedInterval(MCB& mcb, const GetMsgBlk& blk, const MQMD& md, bool arrived) {
  if (blk.interval == nullptr || !arrived) return 0;
  const unsigned char* id = blk.interval_in_msg_id ? md.MsgId : blk.interval_in_correl_id ? md.CorrelId : nullptr;
  if (id == nullptr) return 0;
  const std::optional<std::int64_t> start = ReadIntervalStamp(id);
  if (!start) return 0;
  return AppendStampedRecord(mcb, *blk.interval, *start, mcb.clock->Counter());
}

struct TakenRfh2 {
  bool taken = false;
  std::int32_t folder_count = 0;
  std::int32_t folder_data_len = 0;
  std::int32_t length = 0;
  const RFH2InfoBlk* header = nullptr;  ///< the RFH2 variable's block, once taken
};

// The RFH2 header in front of the data, into the RFH2 variable; -1 after a failure (reported).
std::int32_t TakeRfh2(MCB& mcb, TestInfoBlk& test, const GetMsgBlk& blk, const MQMD& md, BuffInfoBlk& buffer,
                      std::int32_t& len, TakenRfh2& taken) {
  VarInfoBlk* var = FindOrCreateVariable(mcb, test, VarType::kRfh2, blk.rfh2.value_or(""), blk.run->rfh2, std::nullopt);
  if (var == nullptr) return -1;
  unsigned char* data = buffer.data.get();
  Rfh2Split split;
  // The span ends at the received length, which keeps leftover bytes further back in the buffer
  // out of the parsing.
  if (SplitRfh2(mcb, test, std::span<const unsigned char>(data, static_cast<std::size_t>(len)), md.Encoding, split) != 0) {
    return -1;
  }
  const auto struc_length = static_cast<std::int32_t>(split.struc_length);
  // The counts are copied while split still owns the block. The next line moves it into the
  // variable, so header is fetched from there and stays owned by the variable.
  taken = {true, split.rfh2->folder_count, split.rfh2->folder_data_length, struc_length};
  var->object = std::move(split.rfh2);
  taken.header = var->Rfh2();
  // The front comes off only after the header has been parsed, because SplitRfh2 reads it from
  // this same buffer.
  TakeOffFront(data, len, struc_length);
  return 0;
}

}  // namespace

std::int32_t TakeReceivedMessage(MCB& mcb, TestInfoBlk& test, const GetMsgBlk& blk, VarInfoBlk& mqmd_var,
                                 ReceivedMessage& message, const std::function<void()>& announce) {
  MQMD& md = message.md;
  BuffInfoBlk& buffer = message.buffer;
  std::int32_t len = message.data_len;
  StripHeaders(mcb, test, blk, md, buffer.data.get(), len);
  // Runs after the stripping, so the stamp is read from the descriptor as the removals left it.
  if (EndStampedInterval(mcb, blk, md, message.arrived) != 0) return -1;

  if (StoreMqmd(mcb, test, mqmd_var, md) != 0) return -1;
  RefreshMessageBuiltins(mcb, test, md);
  // Taken before the RFH2 header goes: 100 bytes with a 60-byte header are logged as message
  // length 100 and data length 40.
  const std::int32_t msg_len = len;
  // Run limits the length to buff_len, so a full buffer puts these nulls into the spare bytes
  // behind its usable size.
  std::memset(buffer.data.get() + len, 0, kNullsBehindData);

  TakenRfh2 rfh2;
  // A failure returns before data_len is set, so the buffer keeps the length value it had.
  if (FormatIs(md.Format, kFormatRfh2) && TakeRfh2(mcb, test, blk, md, buffer, len, rfh2) != 0) return -1;

  buffer.data_len = len;
  announce();
  if (!mcb.no_log) {
    WriteIdentifierDetails(mcb, test, md);
    InfoDetail(mcb, test, message.target + " message get successful");
    InfoDetail(mcb, test, BufferText(buffer.name, buffer.buff_len, buffer.data_len, msg_len));
    if (rfh2.taken) InfoDetail(mcb, test, Rfh2Text(rfh2.folder_count, rfh2.folder_data_len, rfh2.length));
    InfoDetail(mcb, test, FormatQuotedData("Data=\"", kQuotedDataArea, buffer.data.get(), buffer.data_len));
  }
  if (message.arrived && Results(mcb) != nullptr) {
    // The RFH2 header is passed separately because the data no longer contains it.
    RecordMessage(mcb, test, false, blk.run->q, blk.run->conn ? blk.run->conn->qmgr : std::string(), md, rfh2.header,
                  std::span<const unsigned char>(buffer.data.get(), static_cast<std::size_t>(std::max(buffer.data_len, 0))));
  }
  return 0;
}

}  // namespace korvane
