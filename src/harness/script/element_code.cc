// The element vocabulary and its groups.
#include "harness/script/element_code.h"

#include <algorithm>
#include <array>
#include <utility>

namespace korvane {
namespace {

struct NamedElement {
  std::string_view name;
  ElementCode code;
};

constexpr NamedElement kElements[] = {
    {"Korvane", ElementCode::kKorvane},
    {"Control", ElementCode::kControl},
    {"Defaults", ElementCode::kDefaults},
    {"Test", ElementCode::kTest},
    {"Connection", ElementCode::kConnection},
    {"QMgr", ElementCode::kQMgr},
    {"Channel", ElementCode::kChannel},
    {"Host", ElementCode::kHost},
    {"Port", ElementCode::kPort},
    {"KeyRepository", ElementCode::kKeyRepository},
    {"SSLCipherSpec", ElementCode::kSSLCipherSpec},
    {"SSLPeerName", ElementCode::kSSLPeerName},
    {"MaxMsgLength", ElementCode::kMaxMsgLength},
    {"TestLog", ElementCode::kTestLog},
    {"TestReport", ElementCode::kTestReport},
    {"TestUserLog", ElementCode::kTestUserLog},
    {"TestInterval", ElementCode::kTestInterval},
    {"TestMsgSet", ElementCode::kTestMsgSet},
    {"TestMaxWait", ElementCode::kTestMaxWait},
    {"NextLogMsgInterval", ElementCode::kNextLogMsgInterval},
    {"Concurrency", ElementCode::kConcurrency},
    {"ConcurrencyWait", ElementCode::kConcurrencyWait},
    {"OnError", ElementCode::kOnError},
    {"ConvTableDir", ElementCode::kConvTableDir},
    {"LocalEncoding", ElementCode::kLocalEncoding},
    {"LocalCodedCharSetId", ElementCode::kLocalCodedCharSetId},
    {"Num", ElementCode::kNum},
    {"Double", ElementCode::kDouble},
    {"Str", ElementCode::kStr},
    {"RandomNum", ElementCode::kRandomNum},
    {"List", ElementCode::kList},
    {"MQMD", ElementCode::kMQMD},
    {"RFH2", ElementCode::kRFH2},
    {"GetFile", ElementCode::kGetFile},
    {"PutFile", ElementCode::kPutFile},
    {"InlineData", ElementCode::kInlineData},
    {"Overlay", ElementCode::kOverlay},
    {"Extract", ElementCode::kExtract},
    {"Substring", ElementCode::kSubstring},
    {"GetMsg", ElementCode::kGetMsg},
    {"PutMsg", ElementCode::kPutMsg},
    {"Select", ElementCode::kSelect},
    {"WaitOnMsgDepth", ElementCode::kWaitOnMsgDepth},
    {"WaitOnTime", ElementCode::kWaitOnTime},
    {"Compare", ElementCode::kCompare},
    {"Commit", ElementCode::kCommit},
    {"Backout", ElementCode::kBackout},
    {"System", ElementCode::kSystem},
    {"MqscCommand", ElementCode::kMqscCommand},
    {"For", ElementCode::kFor},
    {"ForEver", ElementCode::kForEver},
    {"ForEach", ElementCode::kForEach},
    {"If", ElementCode::kIf},
    {"ElseIf", ElementCode::kElseIf},
    {"Else", ElementCode::kElse},
    {"Continue", ElementCode::kContinue},
    {"Break", ElementCode::kBreak},
    {"ExitTest", ElementCode::kExitTest},
    {"FailTest", ElementCode::kFailTest},
    {"Finally", ElementCode::kFinally},
    {"Buffer", ElementCode::kBuffer},
    {"File", ElementCode::kFile},
    {"FilePrefix", ElementCode::kFilePrefix},
    {"ListFile", ElementCode::kListFile},
    {"Regex", ElementCode::kRegex},
    {"MQMDFile", ElementCode::kMQMDFile},
    {"RFH2File", ElementCode::kRFH2File},
    {"Dir", ElementCode::kDir},
    {"CmdMaxWait", ElementCode::kCmdMaxWait},
    {"GmoOptions", ElementCode::kGmoOptions},
    {"PmoOptions", ElementCode::kPmoOptions},
    {"GmoMatchOptions", ElementCode::kGmoMatchOptions},
    {"GmoWait", ElementCode::kGmoWait},
    {"Data", ElementCode::kData},
    {"Q", ElementCode::kQ},
    {"MqscReplyDynamicQ", ElementCode::kMqscReplyDynamicQ},
    {"Depth", ElementCode::kDepth},
    {"Interval", ElementCode::kInterval},
    {"IntervalMillis", ElementCode::kIntervalMillis},
    {"Time", ElementCode::kTime},
    {"RFH2Comp", ElementCode::kRFH2Comp},
    {"Mask", ElementCode::kMask},
    {"Command", ElementCode::kCommand},
    {"IgnoreRC", ElementCode::kIgnoreRC},
    {"MQRFH2", ElementCode::kMQRFH2},
    {"Folder", ElementCode::kFolder},
    {"ListElement", ElementCode::kListElement},
    {"IntervalStart", ElementCode::kIntervalStart},
    {"IntervalEnd", ElementCode::kIntervalEnd},
    {"IntervalInMsgId", ElementCode::kIntervalInMsgId},
    {"IntervalInCorrelId", ElementCode::kIntervalInCorrelId},
    {"Syncpoint", ElementCode::kSyncpoint},
    {"SetIdentityContext", ElementCode::kSetIdentityContext},
    {"SetAllContext", ElementCode::kSetAllContext},
    {"RemoveDLH", ElementCode::kRemoveDLH},
    {"RemoveXQH", ElementCode::kRemoveXQH},
    {"MessageRate", ElementCode::kMessageRate},
    {"Convert", ElementCode::kConvert},
    {"Clear", ElementCode::kClear},
    {"LogAndContinue", ElementCode::kLogAndContinue},
    {"ContinueOnRC", ElementCode::kContinueOnRC},
    {"BreakOnRC", ElementCode::kBreakOnRC},
    {"SuppressRC", ElementCode::kSuppressRC},
    {"ParserName", ElementCode::kParserName},
    {"Browse", ElementCode::kBrowse},
    {"Group", ElementCode::kGroup},
    {"Append", ElementCode::kAppend},
    {"StdIn", ElementCode::kStdIn},
    {"StdOut", ElementCode::kStdOut},
    {"UserLog", ElementCode::kUserLog},
    {"Add", ElementCode::kAdd},
    {"Subtract", ElementCode::kSubtract},
    {"Multiply", ElementCode::kMultiply},
    {"Divide", ElementCode::kDivide},
    {"Eval", ElementCode::kEval},
    {"Length", ElementCode::kLength},
    {"Position", ElementCode::kPosition},
    {"Version", ElementCode::kVersion},
    {"Report", ElementCode::kReport},
    {"MsgType", ElementCode::kMsgType},
    {"Expiry", ElementCode::kExpiry},
    {"Feedback", ElementCode::kFeedback},
    {"Encoding", ElementCode::kEncoding},
    {"CodedCharSetId", ElementCode::kCodedCharSetId},
    {"Format", ElementCode::kFormat},
    {"Priority", ElementCode::kPriority},
    {"Persistence", ElementCode::kPersistence},
    {"MsgId", ElementCode::kMsgId},
    {"CorrelId", ElementCode::kCorrelId},
    {"BackoutCount", ElementCode::kBackoutCount},
    {"ReplyToQ", ElementCode::kReplyToQ},
    {"ReplyToQMgr", ElementCode::kReplyToQMgr},
    {"UserIdentifier", ElementCode::kUserIdentifier},
    {"AccountingToken", ElementCode::kAccountingToken},
    {"ApplIdentityData", ElementCode::kApplIdentityData},
    {"PutApplType", ElementCode::kPutApplType},
    {"PutApplName", ElementCode::kPutApplName},
    {"PutDate", ElementCode::kPutDate},
    {"PutTime", ElementCode::kPutTime},
    {"ApplOriginData", ElementCode::kApplOriginData},
    {"GroupId", ElementCode::kGroupId},
    {"MsgSeqNumber", ElementCode::kMsgSeqNumber},
    {"Offset", ElementCode::kOffset},
    {"MsgFlags", ElementCode::kMsgFlags},
    {"OriginalLength", ElementCode::kOriginalLength},
};

constexpr NamedElement kAlternativeNames[] = {
    {"KeyStore", ElementCode::kKeyRepository},
    {"EncryptAlg", ElementCode::kSSLCipherSpec},
    {"CommonName", ElementCode::kSSLPeerName},
};

bool Between(ElementCode code, ElementCode first, ElementCode last) {
  return code >= first && code <= last;
}

}  // namespace

ElementCode LookupElement(std::string_view name) {
  for (const auto& e : kElements) {
    if (e.name == name) return e.code;
  }
  for (const auto& e : kAlternativeNames) {
    if (e.name == name) return e.code;
  }
  return ElementCode::kUnknown;
}

std::string_view ElementName(ElementCode code) {
  for (const auto& e : kElements) {
    if (e.code == code) return e.name;
  }
  return "";
}

bool IsConnectionSetting(ElementCode code) {
  return Between(code, ElementCode::kQMgr, ElementCode::kMaxMsgLength);
}

bool IsVariableElement(ElementCode code) {
  return Between(code, ElementCode::kNum, ElementCode::kRFH2);
}

bool IsDefaultableCommand(ElementCode code) {
  return Between(code, ElementCode::kGetFile, ElementCode::kSystem);
}

bool IsEndBuiltCommand(ElementCode code) {
  switch (code) {
    case ElementCode::kMqscCommand:
    case ElementCode::kStdOut:
    case ElementCode::kUserLog:
    case ElementCode::kLength:
    case ElementCode::kPosition:
    case ElementCode::kElseIf:
    case ElementCode::kElse:
    case ElementCode::kContinue:
    case ElementCode::kBreak:
    case ElementCode::kExitTest:
    case ElementCode::kFailTest:
      return true;
    default:
      return IsDefaultableCommand(code) || Between(code, ElementCode::kAdd, ElementCode::kEval);
  }
}

bool ClearsAttributesAtStart(ElementCode code) {
  switch (code) {
    case ElementCode::kTest:
    case ElementCode::kConnection:
    case ElementCode::kTestMsgSet:
    case ElementCode::kTestInterval:
      return true;
    default:
      return CommandTypeOfElement(code) != 0;
  }
}

bool ClearsCseAtStart(ElementCode code) {
  return IsDefaultableCommand(code) || code == ElementCode::kMqscCommand;
}

std::int32_t CommandTypeOfElement(ElementCode code) {
  static constexpr std::pair<ElementCode, CommandType> kTypes[] = {
      {ElementCode::kGetFile, CommandType::kGetFile},
      {ElementCode::kPutFile, CommandType::kPutFile},
      {ElementCode::kInlineData, CommandType::kInlineData},
      {ElementCode::kOverlay, CommandType::kOverlay},
      {ElementCode::kExtract, CommandType::kExtract},
      {ElementCode::kSubstring, CommandType::kSubstring},
      {ElementCode::kGetMsg, CommandType::kGetMsg},
      {ElementCode::kPutMsg, CommandType::kPutMsg},
      {ElementCode::kSelect, CommandType::kSelect},
      {ElementCode::kWaitOnMsgDepth, CommandType::kWaitOnMsgDepth},
      {ElementCode::kWaitOnTime, CommandType::kWaitOnTime},
      {ElementCode::kCompare, CommandType::kCompare},
      {ElementCode::kCommit, CommandType::kCommit},
      {ElementCode::kBackout, CommandType::kBackout},
      {ElementCode::kSystem, CommandType::kSystem},
      {ElementCode::kFor, CommandType::kForStart},
      {ElementCode::kForEver, CommandType::kForStart},
      {ElementCode::kForEach, CommandType::kForStart},
      {ElementCode::kFinally, CommandType::kFinallyStart},
      {ElementCode::kIntervalStart, CommandType::kIntervalStart},
      {ElementCode::kIntervalEnd, CommandType::kIntervalEnd},
      {ElementCode::kNum, CommandType::kVar},
      {ElementCode::kDouble, CommandType::kVar},
      {ElementCode::kStr, CommandType::kVar},
      {ElementCode::kRandomNum, CommandType::kVar},
      {ElementCode::kList, CommandType::kVar},
      {ElementCode::kMQMD, CommandType::kVar},
      {ElementCode::kRFH2, CommandType::kVar},
      {ElementCode::kAdd, CommandType::kMathFunction},
      {ElementCode::kSubtract, CommandType::kMathFunction},
      {ElementCode::kMultiply, CommandType::kMathFunction},
      {ElementCode::kDivide, CommandType::kMathFunction},
      {ElementCode::kEval, CommandType::kMathFunction},
      {ElementCode::kStdIn, CommandType::kStdIn},
      {ElementCode::kStdOut, CommandType::kStdOut},
      {ElementCode::kUserLog, CommandType::kUserLog},
      {ElementCode::kMqscCommand, CommandType::kMqscCommand},
      {ElementCode::kIf, CommandType::kIfStart},
      {ElementCode::kElseIf, CommandType::kElseIf},
      {ElementCode::kElse, CommandType::kElse},
      {ElementCode::kContinue, CommandType::kContinue},
      {ElementCode::kBreak, CommandType::kBreak},
      {ElementCode::kExitTest, CommandType::kExitTest},
      {ElementCode::kFailTest, CommandType::kFailTest},
      {ElementCode::kLength, CommandType::kLength},
      {ElementCode::kPosition, CommandType::kPosition},
  };
  for (const auto& [element, type] : kTypes) {
    if (element == code) return static_cast<std::int32_t>(type);
  }
  return 0;
}

int MqmdFieldIndex(ElementCode code) {
  if (!Between(code, ElementCode::kVersion, ElementCode::kOriginalLength)) return -1;
  return static_cast<int>(code) - static_cast<int>(ElementCode::kVersion);
}

}  // namespace korvane
