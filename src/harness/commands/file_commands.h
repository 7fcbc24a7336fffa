// Command blocks of the file and data commands: GetFile, PutFile, InlineData, Overlay, Extract,
// Substring, Compare, Length and Position.
//
// The parser fills the texts exactly as written (variable references are resolved when the
// command runs); run-time work fields are added by the subsystems that execute the commands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "harness/commands/command_fields.h"
#include "harness/core/blocks_fwd.h"
#include "harness/core/command_blk.h"

namespace korvane {

struct CompareRun;  // the run-time state of ExecuteCompareCmd (harness/compare/compare_run.h)

/// The files of GetFile and PutFile: a data file for the buffer and, optionally, an MQMD and an RFH2
/// file for the MQMD and RFH2 variables, in one directory; with the values resolved at run time.
struct FileSetFields {
  OptText mqmd;       ///< `MQMD` attribute: MQMD variable name
  OptText rfh2;       ///< `RFH2` attribute: RFH2 variable name
  OptText buffer;
  OptText file;
  OptText mqmd_file;
  OptText rfh2_file;
  OptText dir;

  std::string resolved_buffer;
  std::string resolved_file;
  std::string resolved_mqmd_file;
  std::string resolved_rfh2_file;
  std::string resolved_dir;
  std::string resolved_mqmd;
  std::string resolved_rfh2;
};

/// GetFile (1): reads a data file, and optionally MQMD and RFH2 files, into a buffer and variables.
struct GetFileBlk : CommandBlk, LoopAndReasonCodes, FileSetFields {
  GetFileBlk() : CommandBlk(CommandType::kGetFile) {}
  OptText cmd_max_wait;

  // Run-time state (ExecuteGetFileCmd).
  std::int32_t max_wait = 0;        ///< seconds
  std::int64_t start_time = 0;      ///< calendar seconds
  std::int64_t give_up_time = 0;
  std::int64_t next_report_time = 0;
  BuffInfoBlk* target = nullptr;    ///< in the test's buffers
};

/// PutFile (2): writes a buffer (or a variable's value), and optionally MQMD and RFH2 files.
struct PutFileBlk : CommandBlk, LoopAndReasonCodes, FileSetFields {
  PutFileBlk() : CommandBlk(CommandType::kPutFile) {}
  OptText data_var;   ///< `DataVar` attribute; missing when not given or empty
  bool append = false;

  // Run-time state (ExecutePutFileCmd).
  std::string resolved_data_var;
  std::int64_t start_time = 0;      ///< calendar seconds
  BuffInfoBlk* source = nullptr;    ///< in the test's buffers; none with DataVar
  std::string data_var_text;        ///< "TempDataVarBuffer": the DataVar's value
};

/// InlineData (3): fills a buffer with the `Data` text.
struct InlineDataBlk : CommandBlk {
  InlineDataBlk() : CommandBlk(CommandType::kInlineData) {}
  OptText buffer;
  OptText data;

  // Run-time state (ExecuteInlineDataCmd).
  std::string resolved_buffer;
  BuffInfoBlk* target = nullptr;  ///< in the test's buffers
};

/// Overlay (4): writes the `Data` text over part of a buffer.
struct OverlayBlk : CommandBlk {
  OverlayBlk() : CommandBlk(CommandType::kOverlay) {}
  OptText pos;
  OptText len;
  OptText buffer;
  OptText data;

  // Run-time state (ExecuteOverlayCmd).
  std::string resolved_pos;
  std::string resolved_len;
  std::string resolved_buffer;
  std::string resolved_data;
  std::int32_t pos_value = 0;
  std::int32_t len_value = 0;
  BuffInfoBlk* target = nullptr;  ///< in the test's buffers
};

/// The piece of Extract and Substring: the variable it goes into, its position and its length; with
/// the values resolved and converted at run time (harness/data/piece.h).
struct PieceFields {
  OptText name;
  OptText pos;
  OptText len;

  std::string resolved_name;
  std::string resolved_pos;
  std::string resolved_len;
  std::int32_t pos_value = 0;
  std::int32_t len_value = 0;
  VarInfoBlk* target = nullptr;  ///< in the test's variables
};

/// Extract (5): copies part of a buffer into a variable.
struct ExtractBlk : CommandBlk, PieceFields {
  ExtractBlk() : CommandBlk(CommandType::kExtract) {}
  OptText buffer;

  // Run-time state (ExecuteExtractCmd).
  std::string resolved_buffer;
  BuffInfoBlk* source = nullptr;  ///< in the test's buffers
};

/// Substring (6): copies part of a variable's value into a variable.
struct SubstringBlk : CommandBlk, PieceFields {
  SubstringBlk() : CommandBlk(CommandType::kSubstring) {}
  OptText from;

  // Run-time state (ExecuteSubstringCmd).
  std::string resolved_from;
  VarInfoBlk* source = nullptr;  ///< in the test's variables
};

/// Compare (12): checks a buffer against a file, a mask or a regular expression, and RFH2s.
struct CompareBlk : CommandBlk {
  CompareBlk() : CommandBlk(CommandType::kCompare) {}
  OptText buffer;
  OptText file;
  OptText mask;
  OptText regex;
  OptText dir;
  OptText r1;  ///< `R1` attribute of `RFH2Comp`
  OptText r2;  ///< `R2` attribute of `RFH2Comp`
  bool log_and_continue = false;

  // Run-time state (ExecuteCompareCmd): made afresh at each execution.
  std::shared_ptr<CompareRun> run;
};

/// Length (36): the length of a value into a variable.
struct LengthBlk : CommandBlk {
  LengthBlk() : CommandBlk(CommandType::kLength) {}
  OptText name;
  OptText of;

  // Run-time state (ExecuteLengthCmd).
  std::string resolved_name;
  std::string resolved_of;
};

/// Position (37): the position of one text in another into a variable.
struct PositionBlk : CommandBlk {
  PositionBlk() : CommandBlk(CommandType::kPosition) {}
  OptText name;
  OptText of;
  OptText in;
  OptText from;

  // Run-time state (ExecutePositionCmd).
  std::string resolved_name;
  std::string resolved_of;
  std::string resolved_in;
  std::string resolved_from;
  std::int32_t from_value = 0;
};

}  // namespace korvane
