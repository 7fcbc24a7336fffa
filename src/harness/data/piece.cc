// Piece checks and stores of Extract and Substring.
#include "harness/data/piece.h"

#include <cstring>

#include "harness/core/test_info_blk.h"
#include "harness/run/step_protocol.h"
#include "harness/data/data_commands.h"
#include "harness/data/text_values.h"
#include "harness/exec/step_details.h"
#include "harness/log/catalogue.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

// Checks, copies and stores a piece of a source text on behalf of commands that pass in their own
// message numbers. A caller first converts the bounds, then checks them against the source's
// length, and last runs the copy and the typed store. Each message goes out through one helper
// that puts the command's opening arguments before those of the single case, so `head` must
// already hold the resolved attributes.
void Report(MCB& mcb, int number, const PieceMessages& messages, std::initializer_list<MsgArg> tail) {
  std::vector<MsgArg> args = messages.head;
  args.insert(args.end(), tail.begin(), tail.end());
  LogMsgArgs(mcb, number, args);
}

}  // namespace

bool ConvertPieceBounds(MCB& mcb, TestInfoBlk& test, const PieceMessages& messages, const std::string& pos_text,
                        const std::string& len_text, std::int32_t& pos, std::int32_t& len) {
  const std::optional<std::int32_t> pos_value = ConvertNumber<std::int32_t>(mcb, test, pos_text, "Pos");
  const std::optional<std::int32_t> len_value = ConvertNumber<std::int32_t>(mcb, test, len_text, "Len");
  if (!pos_value || !len_value) {
    // `pos` and `len` are left unwritten on this path, so a caller must not use them after false.
    Report(mcb, messages.not_numeric, messages, {});
    test.result = -1;
    return false;
  }
  pos = *pos_value;
  len = *len_value;
  return true;
}

bool CheckPiece(MCB& mcb, const TestInfoBlk& test, const PieceMessages& messages, std::int32_t pos,
                std::int32_t len, std::string_view source_name, std::int64_t available) {
  if (pos < 1 || len < 0) {
    Report(mcb, messages.exceeds, messages, {source_name, available});
    ErrorDetail(mcb, test, pos < 1 ? "Pos=" + std::to_string(pos) + " is less than 1"
                                   : "Len=" + std::to_string(len) + " is negative");
    return false;
  }
  // Widened to 64 bits before the sum, which could overflow for a large Pos and Len. With 10 bytes
  // available, Pos=8 Len=3 ends at 10 and passes, while Len=4 ends at 11 and fails. An empty piece
  // just past the end, Pos=11 Len=0, also passes.
  if (static_cast<std::int64_t>(pos) + len - 1 > available) {
    Report(mcb, messages.exceeds, messages, {source_name, available});
    return false;
  }
  if (len > kWorkAreaLength) {
    Report(mcb, messages.too_long, messages, {kWorkAreaLength});
    return false;
  }
  return true;
}

std::string CopyPiece(std::string_view source, std::int32_t pos, std::int32_t len) {
  // Keeps `substr` from throwing on a start past the end. A length running past the end needs no
  // test, as `substr` shortens it.
  if (pos < 1 || len <= 0 || static_cast<std::size_t>(pos - 1) >= source.size()) return {};
  std::string_view piece = source.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(len));
  // The text ends at the first zero byte, so a piece can be shorter than Len, and it is empty when
  // its first byte is zero.
  const std::size_t zero = piece.find('\0');
  if (zero != std::string_view::npos) piece = piece.substr(0, zero);
  return std::string(piece);
}

std::int32_t RunPiece(MCB& mcb, TestInfoBlk& test, CommandBlk& command, const PieceMessages& messages,
                      std::string_view source, std::int32_t pos, std::int32_t len, VarInfoBlk& target) {
  WriteRun(mcb, test, command.Name());
  // The piece is a copy of its own, since `source` may view the value of the very variable that is
  // about to be assigned.
  const std::string piece = CopyPiece(source, pos, len);
  Assignment assigned = AssignText(mcb, test, target, piece, static_cast<std::size_t>(kWorkAreaLength));
  switch (assigned.outcome) {
    case Assigned::kStored: break;
    case Assigned::kNotNumeric:
      Report(mcb, messages.bad_data, messages, {piece});
      return FailCommand(mcb, test, command, kRcDependentStep);
    case Assigned::kRefused: ErrorDetail(mcb, test, assigned.detail); return FailCommand(mcb, test, command, kRcDependentStep);
    // Not a failure: the variable stays as it is, the "done" message says so, and the command
    // completes with codes 0.
    case Assigned::kOtherType:
      assigned.detail = "%" + target.name + "% is a " + VarTypeWord(target.type) + " variable: nothing was stored";
      break;
  }
  Report(mcb, messages.done, messages, {assigned.detail});
  return CompleteCommand(mcb, test, command, 0, 0);
}

}  // namespace korvane
