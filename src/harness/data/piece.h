// What Extract and Substring share: checking the requested piece against the source, and storing the
// copied piece into the target variable with the command's own messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/core/blocks_fwd.h"
#include "harness/core/command_blk.h"
#include "harness/data/data_commands.h"
#include "harness/data/text_values.h"
#include "harness/log/message_arg.h"
#include "harness/run/step_protocol.h"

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

/// Converts the resolved Pos and Len texts; false after the "not numeric" message (ParseInteger has
/// also written E024 or E198 and set the failure flag).
bool ConvertPieceBounds(MCB& mcb, TestInfoBlk& test, const PieceMessages& messages, const std::string& pos_text,
                        const std::string& len_text, std::int32_t& pos, std::int32_t& len);

/// Checks Pos and Len against the `available` bytes of the source named `source_name`. Returns false
/// after writing the command's message when the piece cannot be copied: Pos below 1 or Len negative
/// (the "exceeds" message and a detail line saying which), Pos + Len - 1 past the source (exceeds),
/// Len above kWorkAreaLength (too long).
bool CheckPiece(MCB& mcb, const TestInfoBlk& test, const PieceMessages& messages, std::int32_t pos,
                std::int32_t len, std::string_view source_name, std::int64_t available);

/// The piece of `source` at the 1-based `pos`, `len` bytes long, as a text: up to its first zero byte.
std::string CopyPiece(std::string_view source, std::int32_t pos, std::int32_t len);

/// CMD_RUN of both commands: copies the piece of `source`, stores it into `target` and writes the
/// "done" message with the assignment's detail, then completes the command with codes 0. Not numeric
/// for a Num or Double target (the "bad data" message), or refused by the target's format (a detail
/// line): the command fails with LastRC 9990.
std::int32_t RunPiece(MCB& mcb, TestInfoBlk& test, CommandBlk& command, const PieceMessages& messages,
                      std::string_view source, std::int32_t pos, std::int32_t len, VarInfoBlk& target);

/// Initialise of Extract and Substring, once their attributes are resolved: finds or creates the Str
/// target (9980 when it cannot be made) and converts Pos and Len (9983 when they are not numeric).
/// Returns the failed step's result, or nothing to go on and find the source.
template <typename PieceBlk>
std::optional<std::int32_t> TakeTargetAndBounds(MCB& mcb, TestInfoBlk& test, PieceBlk& c,
                                                const PieceMessages& messages) {
  c.target = FindOrCreateStrTarget(mcb, test, c.name, c.resolved_name);
  if (c.target == nullptr) return FailCommand(mcb, test, c, kRcBadRequest);
  if (!ConvertPieceBounds(mcb, test, messages, c.resolved_pos, c.resolved_len, c.pos_value, c.len_value)) {
    return FailCommand(mcb, test, c, kRcNotNumeric);
  }
  return std::nullopt;
}

/// The end of their Initialise, once the source is found: the piece checked against the source's
/// `available` bytes (CheckPiece; 9980 when it cannot be copied), then CMD_RUN.
template <typename PieceBlk>
std::int32_t PieceReady(MCB& mcb, TestInfoBlk& test, PieceBlk& c, const PieceMessages& messages,
                        std::string_view source_name, std::int64_t available) {
  if (!CheckPiece(mcb, test, messages, c.pos_value, c.len_value, source_name, available)) {
    return FailCommand(mcb, test, c, kRcBadRequest);
  }
  c.state = CMD_RUN;
  return 0;
}

}  // namespace korvane
