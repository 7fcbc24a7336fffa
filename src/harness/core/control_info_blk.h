// The settings of the script's Control section.
//
// Texts are settings (harness/core/setting_text.h): a missing setting (nullopt) differs from one
// given empty where a later step decides on it (a missing log file name becomes "NONE").
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>

#include "harness/core/blocks_fwd.h"
#include "harness/core/buffered_log_file.h"
#include "harness/core/error_detail_filter.h"
#include "harness/core/file_handle.h"
#include "harness/core/setting_text.h"

namespace korvane {

using OptText = SettingText;

/// One TestMsgSet element of the Control section.
struct MsgSetFileEntry {
  OptText file;
  OptText directory;
  std::string parser_name = "MSGSET";
  std::string msg_set_name = "TestMsgSet";
};

/// The eight connection texts of the Control section (`QMgr` to `MaxMsgLength`); also the staging
/// area of each Connection element, whose end moves them into its ConnectionDefBlk.
struct ConnectionTexts {
  OptText qmgr;
  OptText channel;
  OptText host;
  OptText port;
  OptText key_repository;   // KeyRepository or KeyStore
  OptText ssl_cipher_spec;  // SSLCipherSpec or EncryptAlg
  OptText ssl_peer_name;    // SSLPeerName or CommonName
  OptText max_msg_length;
};

/// One IntervalLimit of the Control section: a statistic of a named interval that must not exceed
/// `max_ms` milliseconds once the run is over.
struct IntervalLimitDef {
  enum class Statistic { kPercentile, kMean, kMax };
  std::string interval;
  Statistic statistic = Statistic::kPercentile;
  double percent = 0.0;  ///< for kPercentile: above 0, at most 100
  std::string label;     ///< "p99", "p99.9", "mean" or "max", as messages show it
  double max_ms = 0.0;
};

/// Bytes of message data that the HTML result page shows when TestHtml does not say, and the most.
inline constexpr std::int32_t kHtmlDataLimitDefault = 256;
inline constexpr std::int32_t kHtmlDataLimitMost = 65536;

/// What the log file keeps (TestLog Detail): every line, or the lines that ErrorDetailFilter keeps
/// (a long run's log without the I+++ lines of its successes).
enum class LogDetail : std::uint8_t { kAll, kErrors };
inline constexpr std::string_view kLogDetailWords[] = {"All", "Errors"};

struct ControlInfoBlk {
  ConnectionTexts connection;

  OptText log_file;  // "NONE" after ResolveCIBVars when missing
  OptText log_dir;
  bool log_append = false;
  LogDetail log_detail = LogDetail::kAll;
  ErrorDetailFilter log_detail_filter;  // with Detail="Errors"
  OptText report_file;
  OptText report_dir;
  bool report_append = false;
  OptText user_log_file;
  OptText user_log_dir;
  bool user_log_append = false;

  OptText interval_file_prefix;
  OptText interval_delimiter;   // " " when the TestInterval element leaves it out
  OptText interval_extension;   // "iir" when the TestInterval element leaves it out
  OptText interval_dir;
  bool interval_append = false;

  // Result files for CI and for people: the JUnit XML and the HTML page (File and Dir as for the
  // report), the bytes of message data that the page shows, and the latency limits.
  OptText junit_file;
  OptText junit_dir;
  OptText html_file;
  OptText html_dir;
  std::int32_t html_data_limit = kHtmlDataLimitDefault;
  std::list<IntervalLimitDef> interval_limits;

  OptText staged_file_prefix;  // FilePrefix while its TestInterval element is open
  OptText staged_parser_name;  // ParserName while a TestMsgSet element is open

  std::list<MsgSetFileEntry> msg_set_files;

  /// The ConnectionDefBlk of the open Connection element (owned by the MCB's connection list).
  ConnectionDefBlk* current_connection = nullptr;

  std::int32_t test_max_wait = 60;
  std::int32_t next_log_msg_interval = 5;
  std::int32_t concurrency = 1;
  std::int32_t concurrency_wait = 20;
  OptText on_error;
  OptText conv_table_dir;
  OptText local_encoding_text;      // LocalEncoding as written
  OptText local_ccsid_text;         // LocalCodedCharSetId as written
  std::int32_t local_encoding = 0;  // derived in the first step of PrepareMsgSets
  std::int32_t local_ccsid = 0;

  // The log and the report are written through buffers that the run flushes (FlushLogFiles).
  BufferedLogFile log_stream;
  BufferedLogFile report_stream;
  FileHandle user_log_stream;
};

}  // namespace korvane
