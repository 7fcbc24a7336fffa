// The numbered message catalogue: every text that KorvaneS writes to the log, the report, the user log
// or the console. Entry 0 is a placeholder, 1 and 2 are the start and finish banners, 3 to 271 the
// numbered messages ("E005 ...", "I028 ...", "W110 ..."), and 994 to 999 the detail lines that continue
// the message before them. Texts are printf-style formats over their own arguments and end in a line
// break, except the nine element-path prefixes, which the element path completes (element_path.h).
//
// This header is the one callers include: it also brings in the writers (LogMsg, ReportMsg, UserLogMsg,
// ConsoleMsg), FormatQuotedData, the element-path messages and the three start-up phases that open the
// files. The catalogue is constant for the life of the process.
#pragma once

#include "harness/log/element_path.h"
#include "harness/log/log_files.h"
#include "harness/log/message_writers.h"
#include "harness/log/quoted_data.h"

namespace korvane {

/// Highest number of the catalogue proper (entries 0 to kLastMessage).
inline constexpr int kLastMessage = 271;

/// Detail lines: they carry no number of their own and continue the message written before them,
/// except the run's own error line 994, which stands alone (an interrupted run, a breached limit).
inline constexpr int kFirstDetail = 994;
inline constexpr int kRunErrorDetail = 994;      ///< "E+++ %s."
inline constexpr int kTestInfoDetailOpen = 995;  ///< "I+++ Test Num=%03d     %s" (no closing full stop)
inline constexpr int kTestErrorDetail = 996;     ///< "E+++ Test Num=%03d     %s."
inline constexpr int kErrorDetail = 997;         ///< "E+++   %s."
inline constexpr int kTestInfoDetail = 998;      ///< "I+++ Test Num=%03d     %s."
inline constexpr int kInfoDetail = 999;          ///< "I+++   %s."

/// True for 0 to 271 and 994 to 999.
bool IsCatalogued(int number);

/// The catalogue text of `number` (0 to 271, 994 to 999), as a format over the message's arguments.
/// Any other number is a caller's error and gives "" (never null).
const char* GetMessageText(int number);

/// The kind letter of a message, the first letter of its text: 'I', 'E' or 'W' ('*' for the banners,
/// 'M' for the placeholder, 0 for a number outside the catalogue).
char MessageLetter(int number);

/// True when the message is an error (its text begins with 'E'); these reach the console when the
/// file they are meant for is not open.
bool IsErrorMessage(int number);

/// True for the nine texts that end in "Element=" and are completed by an element path.
bool IsElementPathMessage(int number);

}  // namespace korvane
