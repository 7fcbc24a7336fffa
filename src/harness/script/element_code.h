// The element codes of the script vocabulary (element_table.h holds each element's entry).
//
// Names are compared exactly and case-sensitively; the alternative names KeyStore, EncryptAlg and
// CommonName share the codes of KeyRepository, SSLCipherSpec and SSLPeerName. Codes are internal
// numbers; only their equality matters to the parser's rules. The group tests below say which
// elements build blocks, which clear the attribute buffers at their start tag and so on.
#pragma once

#include <cstdint>
#include <string_view>

#include "harness/core/command_type.h"

namespace korvane {

enum class ElementCode : std::int32_t {
  kUnknown = 0,
  kKorvane,
  kControl,
  kDefaults,
  kTest,
  kConnection,
  kQMgr,
  kChannel,
  kHost,
  kPort,
  kKeyRepository,
  kSSLCipherSpec,
  kSSLPeerName,
  kMaxMsgLength,
  kTestLog,
  kTestReport,
  kTestUserLog,
  kTestInterval,
  kTestMsgSet,
  kTestJUnit,
  kTestHtml,
  kIntervalLimit,
  kTestMaxWait,
  kNextLogMsgInterval,
  kConcurrency,
  kConcurrencyWait,
  kOnError,
  kConvTableDir,
  kLocalEncoding,
  kLocalCodedCharSetId,
  kNum,
  kDouble,
  kStr,
  kRandomNum,
  kList,
  kMQMD,
  kRFH2,
  kGetFile,
  kPutFile,
  kInlineData,
  kOverlay,
  kExtract,
  kSubstring,
  kGetMsg,
  kPutMsg,
  kSelect,
  kWaitOnMsgDepth,
  kWaitOnTime,
  kCompare,
  kCommit,
  kBackout,
  kSystem,
  kMqscCommand,
  kFor,
  kForEver,
  kForEach,
  kIf,
  kElseIf,
  kElse,
  kContinue,
  kBreak,
  kExitTest,
  kFailTest,
  kFinally,
  kBuffer,
  kFile,
  kFilePrefix,
  kListFile,
  kRegex,
  kMQMDFile,
  kRFH2File,
  kDir,
  kCmdMaxWait,
  kGmoOptions,
  kPmoOptions,
  kGmoMatchOptions,
  kGmoWait,
  kData,
  kQ,
  kMqscReplyDynamicQ,
  kDepth,
  kInterval,
  kIntervalMillis,
  kTime,
  kRFH2Comp,
  kMask,
  kCommand,
  kIgnoreRC,
  kMQRFH2,
  kFolder,
  kListElement,
  kIntervalStart,
  kIntervalEnd,
  kIntervalInMsgId,
  kIntervalInCorrelId,
  kSyncpoint,
  kSetIdentityContext,
  kSetAllContext,
  kRemoveDLH,
  kRemoveXQH,
  kMessageRate,
  kConvert,
  kClear,
  kLogAndContinue,
  kContinueOnRC,
  kBreakOnRC,
  kSuppressRC,
  kParserName,
  kBrowse,
  kGroup,
  kAppend,
  kStdIn,
  kStdOut,
  kUserLog,
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kEval,
  kLength,
  kPosition,
  kVersion,
  kReport,
  kMsgType,
  kExpiry,
  kFeedback,
  kEncoding,
  kCodedCharSetId,
  kFormat,
  kPriority,
  kPersistence,
  kMsgId,
  kCorrelId,
  kBackoutCount,
  kReplyToQ,
  kReplyToQMgr,
  kUserIdentifier,
  kAccountingToken,
  kApplIdentityData,
  kPutApplType,
  kPutApplName,
  kPutDate,
  kPutTime,
  kApplOriginData,
  kGroupId,
  kMsgSeqNumber,
  kOffset,
  kMsgFlags,
  kOriginalLength,
};

/// The code of an element name; kUnknown for a name outside the vocabulary.
ElementCode LookupElement(std::string_view name);

/// The element's own name (the main name for the three shared codes); "" for kUnknown.
std::string_view ElementName(ElementCode code);

/// QMgr, Channel, Host, Port, KeyRepository, SSLCipherSpec, SSLPeerName, MaxMsgLength.
bool IsConnectionSetting(ElementCode code);
/// Num, Double, Str, RandomNum, List, MQMD, RFH2.
bool IsVariableElement(ElementCode code);
/// The fifteen commands that may stand in Defaults (GetFile to System), with their type.
bool IsDefaultableCommand(ElementCode code);
/// Commands whose block is built at their end tag from the attribute buffers and the CSE: GetFile
/// to System, MqscCommand, StdOut, UserLog, Add to Eval, Length, Position, ElseIf, Else, Continue,
/// Break, ExitTest, FailTest.
bool IsEndBuiltCommand(ElementCode code);
/// Elements whose start tag clears the attribute buffers and the loop kind: Test, Connection,
/// TestMsgSet, TestInterval, TestHtml, IntervalLimit, the variables and every element that builds a block.
bool ClearsAttributesAtStart(ElementCode code);
/// GetFile to System, MqscCommand and the Control entries TestLog to TestMsgSet: their start tag
/// releases the staged file prefix and parser name and clears the CSE.
bool ClearsCseAtStart(ElementCode code);
/// The command type of a command element (also For/ForEver/ForEach: kForStart, If: kIfStart,
/// the variables: kVar, Add to Eval: kMathFunction); 0 for an element that builds no block.
std::int32_t CommandTypeOfElement(ElementCode code);
/// Index 0 to 27 of an MQMD field element (Version ... OriginalLength), or -1.
int MqmdFieldIndex(ElementCode code);

}  // namespace korvane
