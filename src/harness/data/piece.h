// What Extract and Substring share: checking the requested piece against the source, and storing the
// copied piece into the target variable with the command's own messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "harness/core/blocks_fwd.h"
#include "harness/log/message_arg.h"

namespace korvane {

struct VarInfoBlk;

/// The messages of one command and the arguments that open each of them (the test number and the
/// element's attributes as resolved).
struct PieceMessages {
  int not_numeric;  ///< E172, E186: Pos or Len not numeric
  int exceeds;      ///< E173, E187: the piece runs past the source
  int too_long;     ///< E174, E188: Len above the work area
  int bad_data;     ///< E175, E189: the piece is not numeric for a Num or Double target
  int done;         ///< I176, I190
  std::vector<MsgArg> head;
};

/// E172 / E186.
void ReportNotNumeric(MCB& mcb, const PieceMessages& messages);

/// Checks Pos and Len against the `available` bytes of the source named `source_name`. Returns false
/// after writing the command's message when the piece cannot be copied: Pos below 1 or Len negative
/// (the "exceeds" message and a detail line saying which), Pos + Len - 1 past the source (exceeds),
/// Len above kWorkAreaLength (too long).
bool CheckPiece(MCB& mcb, const TestInfoBlk& test, const PieceMessages& messages, std::int32_t pos,
                std::int32_t len, std::string_view source_name, std::int64_t available);

/// The piece of `source` at the 1-based `pos`, `len` bytes long, as a text: up to its first zero byte.
std::string CopyPiece(std::string_view source, std::int32_t pos, std::int32_t len);

/// Stores `piece` into `target` and writes the "done" message with the assignment's detail. False after
/// writing the "bad data" message (not numeric) or a detail line (the format refused the value).
bool StorePiece(MCB& mcb, TestInfoBlk& test, const PieceMessages& messages, VarInfoBlk& target,
                std::string_view piece);

}  // namespace korvane
