// The script vocabulary: every element with its place, content, attributes and children.
#include "harness/script/element_table.h"

#include <algorithm>
#include <iterator>

#include "harness/core/command_type.h"

namespace korvane {
namespace {

using E = ElementCode;
using K = ElementKind;
using C = ElementContent;

// Holds the script vocabulary as one compile-time table and answers lookups in it. The arrays of
// attributes, forbidden attributes and children come first; shorthand functions then combine them
// into entries, each setting the fields its group of elements has in common. FindElementRule uses
// a code as an index into the table, which works because a static_assert holds the entries to the
// order of the codes. TakesChild builds on it, and the group tests in element_code.cc read kinds,
// places and flags from the same entries. The data is constant, so returned spans and pointers
// stay valid for the whole run.
constexpr std::int32_t Type(CommandType type) { return static_cast<std::int32_t>(type); }

// The union of two place bits, for elements that may stand in a Test and in Defaults alike.
// IsDefaultableCommand tests the kInDefaults bit, so an entry of kind kCommand with these places
// joins that group without further change.
constexpr unsigned kTestAndDefaults = kInTest | kInDefaults;

// ---- Attributes ------------------------------------------------------------------------------

constexpr AttrRule kTestAttrs[] = {
    {Attr::kName, true, AttrWords::kAny, "The test's name, shown in the log and the report."},
};
// Name is optional here, and the fifth value, DefConn, gives the name that stands when it is left
// out. kTestAttrs is the opposite case: its Name is required, so it has no default to give.
constexpr AttrRule kConnectionAttrs[] = {
    {Attr::kName, false, AttrWords::kAny, "The connection's name, which commands give in Connection=.",
     "DefConn"},
};
// The last value describes a default in words and need not be a usable value: iir is the extension
// itself, but "a blank" only describes the delimiter. Code that applies a default cannot simply
// copy it from this text.
constexpr AttrRule kTestIntervalAttrs[] = {
    {Attr::kDelimiter, false, AttrWords::kAny,
     "The field delimiter of the interval records: a text, or 0x and hexadecimal digit pairs.",
     "a blank"},
    {Attr::kFileExtension, false, AttrWords::kAny, "The extension of the interval files.", "iir"},
};
// Detail names a fixed set of words through kLogDetail, where the attributes of the other Control
// entries use kAny and leave their values open.
constexpr AttrRule kTestLogAttrs[] = {
    {Attr::kDetail, false, AttrWords::kLogDetail,
     "What the log file keeps: All, or Errors (every numbered line, and the I+++ detail lines of "
     "errors and warnings only).",
     "All"},
};
// kAny puts no bound on the value in this table. The range 0 to 65536 stands in the description
// alone, so a changed limit has to be changed in this text too.
constexpr AttrRule kTestHtmlAttrs[] = {
    {Attr::kDataLimit, false, AttrWords::kAny, "Bytes of each message's data that the page shows (0 to 65536).",
     "256"},
};
// Percentile and Statistic replace each other, a relation that the flag of a single attribute
// cannot express. Both are therefore marked optional, and only their texts state the choice.
constexpr AttrRule kIntervalLimitAttrs[] = {
    {Attr::kName, true, AttrWords::kAny, "The interval whose statistic is limited."},
    {Attr::kPercentile, false, AttrWords::kAny, "The percentile limited (above 0, at most 100), or Statistic."},
    {Attr::kStatistic, false, AttrWords::kAny, "mean or max, instead of Percentile."},
    {Attr::kMaxMs, false, AttrWords::kAny, "The most milliseconds the statistic may reach (required)."},
};
// Entries that leave out Name share the default name TestMsgSet, so their files add to one message
// set.
constexpr AttrRule kTestMsgSetAttrs[] = {
    {Attr::kName, false, AttrWords::kAny, "The name of the message set the file adds to.", "TestMsgSet"},
};
// The lists of Num, Double and Str differ in the default format, which has to suit the type of the
// value printed: %d for an integer, %lf for a floating-point number, %s for a text.
constexpr AttrRule kNumAttrs[] = {
    {Attr::kName, true, AttrWords::kAny, "The variable's name."},
    {Attr::kFormat, false, AttrWords::kAny, "The printf format of the value.", "%d"},
};
constexpr AttrRule kDoubleAttrs[] = {
    {Attr::kName, true, AttrWords::kAny, "The variable's name."},
    {Attr::kFormat, false, AttrWords::kAny, "The printf format of the value.", "%lf"},
};
constexpr AttrRule kStrAttrs[] = {
    {Attr::kName, true, AttrWords::kAny, "The variable's name."},
    {Attr::kFormat, false, AttrWords::kAny, "The printf format of the value.", "%s"},
};
// From and To are required besides Name, since they have no default. The entry for RandomNum
// passes 115 as its missing_message, where the other variables pass 23.
constexpr AttrRule kRandomNumAttrs[] = {
    {Attr::kName, true, AttrWords::kAny, "The variable's name."},
    {Attr::kFrom, true, AttrWords::kAny, "The lowest number drawn."},
    {Attr::kTo, true, AttrWords::kAny, "The highest number drawn."},
    {Attr::kFormat, false, AttrWords::kAny, "The printf format of the value.", "%d"},
};
// Shared by List, MQMD and RFH2. Format carries no default here, unlike in the lists of the
// single-valued variables.
constexpr AttrRule kObjectVarAttrs[] = {
    {Attr::kName, true, AttrWords::kAny, "The variable's name."},
    {Attr::kFormat, false, AttrWords::kAny, "The printf format of the variable."},
};
// Used by GetFile; PutFile has its own list because it also takes DataVar. Each attribute goes
// with one child: MQMD names the variable and MQMDFile the file, and RFH2 pairs with RFH2File in
// the same way.
constexpr AttrRule kFileCmdAttrs[] = {
    {Attr::kMQMD, false, AttrWords::kAny, "The MQMD variable read with MQMDFile."},
    {Attr::kRFH2, false, AttrWords::kAny, "The RFH2 variable read with RFH2File."},
};
constexpr AttrRule kPutFileAttrs[] = {
    {Attr::kDataVar, false, AttrWords::kAny, "A variable whose value is written instead of the buffer."},
    {Attr::kMQMD, false, AttrWords::kAny, "The MQMD variable written to MQMDFile."},
    {Attr::kRFH2, false, AttrWords::kAny, "The RFH2 variable written to RFH2File."},
};
// Pos counts from 1, and a Len of 0 stands for all of the data. With the buffer ABCDEF, the data
// xy and Pos 3, the bytes C and D are covered, which gives ABxyEF.
constexpr AttrRule kOverlayAttrs[] = {
    {Attr::kPos, false, AttrWords::kAny, "The position (from 1) where the data is laid over the buffer."},
    {Attr::kLen, false, AttrWords::kAny, "How many bytes of the data are laid over (0: all)."},
};
// None of the attribute lists given to Defaultable marks an attribute as required. One entry
// serves a command both in a Test and in Defaults, so a required attribute would also be required
// of a Defaults element that means to set only some of the values.
constexpr AttrRule kExtractAttrs[] = {
    {Attr::kName, false, AttrWords::kAny, "The Str variable that receives the bytes."},
    {Attr::kPos, false, AttrWords::kAny, "The position (from 1) of the first byte."},
    {Attr::kLen, false, AttrWords::kAny, "How many bytes (0: up to the end)."},
};
// Pos counts characters from 1. With KORVANE as From and Pos 3, a Len of 2 gives RV and a Len of 0
// gives RVANE, the rest of the text. From is a text here, while in For, RandomNum and MessageRate
// it is a number.
constexpr AttrRule kSubstringAttrs[] = {
    {Attr::kName, false, AttrWords::kAny, "The Str variable that receives the part."},
    {Attr::kFrom, false, AttrWords::kAny, "The text the part is taken from."},
    {Attr::kPos, false, AttrWords::kAny, "The position (from 1) of the first character."},
    {Attr::kLen, false, AttrWords::kAny, "How many characters (0: up to the end)."},
};
// MQMD works in both directions, selecting the message and receiving its descriptor, while RFH2
// only receives. In kPutMsgAttrs both are sources.
constexpr AttrRule kGetMsgAttrs[] = {
    {Attr::kConnection, false, AttrWords::kAny, "The connection (by name) of the queue."},
    {Attr::kMQMD, false, AttrWords::kAny, "The MQMD variable that selects and receives the descriptor."},
    {Attr::kRFH2, false, AttrWords::kAny, "The RFH2 variable that receives the message's RFH2 header."},
};
// DataVar takes the place of the buffer as the source of the data, as it does in PutFile.
constexpr AttrRule kPutMsgAttrs[] = {
    {Attr::kConnection, false, AttrWords::kAny, "The connection (by name) of the queue."},
    {Attr::kDataVar, false, AttrWords::kAny, "A variable whose value is put instead of the buffer."},
    {Attr::kMQMD, false, AttrWords::kAny, "The MQMD variable the descriptor is built from."},
    {Attr::kRFH2, false, AttrWords::kAny, "The RFH2 variable put before the data."},
};
// MsgNum is kAny because it takes either a number or the word AUTO, a mixture that a fixed set of
// words does not cover.
constexpr AttrRule kSelectAttrs[] = {
    {Attr::kMQMD, false, AttrWords::kAny, "The MQMD variable that receives the message's descriptor."},
    {Attr::kMsgSetName, false, AttrWords::kAny, "The message set the message is taken from."},
    {Attr::kMsgNum, false, AttrWords::kAny, "The message's number in the set, or AUTO for the next."},
};
// Shared by WaitOnMsgDepth, Commit, Backout and MqscCommand, so an attribute added here is added
// to all four.
constexpr AttrRule kConnectionOnlyAttrs[] = {
    {Attr::kConnection, false, AttrWords::kAny, "The connection (by name) the command works on."},
};
// The values belong in the members r1 and r2 of the CSE. CseTextSlot does not reach those two,
// since R1 and R2 are attributes and have no element code.
constexpr AttrRule kRfh2CompAttrs[] = {
    {Attr::kR1, false, AttrWords::kAny, "The first RFH2 variable compared."},
    {Attr::kR2, false, AttrWords::kAny, "The second RFH2 variable compared."},
};
constexpr AttrRule kLengthAttrs[] = {
    {Attr::kName, false, AttrWords::kAny, "The Num variable that receives the length."},
    {Attr::kOf, false, AttrWords::kAny, "The text whose length is taken."},
};
// Positions count from 1, which leaves 0 free to mean not found. Looking for VA in KORVANE gives
// 4; with From 5 the search starts behind that match and gives 0.
constexpr AttrRule kPositionAttrs[] = {
    {Attr::kName, false, AttrWords::kAny, "The Num variable that receives the position (0: not found)."},
    {Attr::kOf, false, AttrWords::kAny, "The text looked for."},
    {Attr::kIn, false, AttrWords::kAny, "The text looked in."},
    {Attr::kFrom, false, AttrWords::kAny, "The position (from 1) where the search starts."},
};
// From, To and Mode are needed for every rate, while Incr and Interval apply to the INCREMENTAL
// mode alone. A flag cannot depend on the value of another attribute, so those two are marked
// optional and their texts name the mode.
constexpr AttrRule kMessageRateAttrs[] = {
    {Attr::kFrom, true, AttrWords::kAny, "The first rate in messages per second."},
    {Attr::kTo, true, AttrWords::kAny, "The last rate in messages per second."},
    {Attr::kMode, true, AttrWords::kMessageRateMode, "How the messages are spread over each second."},
    {Attr::kIncr, false, AttrWords::kAny, "INCREMENTAL: the rate's step."},
    {Attr::kInterval, false, AttrWords::kAny, "INCREMENTAL: the seconds between two steps."},
};
// IntervalStart, IntervalEnd, IntervalInMsgId and IntervalInCorrelId share this list, because each
// refers to an interval by its name. The first two are commands; the other two are sub-elements of
// GetMsg and PutMsg.
constexpr AttrRule kIntervalNameAttrs[] = {
    {Attr::kName, true, AttrWords::kAny, "The interval's name."},
};
// Mode is optional, so Browse can stand without attributes. Its entry passes 0 as missing_message,
// as Group and RFH2Comp do: they have no required attribute that could be missing.
constexpr AttrRule kBrowseAttrs[] = {
    {Attr::kMode, false, AttrWords::kBrowseMode, "Which message is browsed."},
};
constexpr AttrRule kGroupAttrs[] = {
    {Attr::kMode, false, AttrWords::kGroupMode, "Where in its group the message stands."},
};
// Name is both operand and result: with a variable at 7, an Add with the text 3 leaves 10 in that
// same variable. The entries made by Math share this list.
constexpr AttrRule kMathAttrs[] = {
    {Attr::kName, true, AttrWords::kAny, "The variable that holds the first operand and receives the result."},
    {Attr::kRem, false, AttrWords::kAny, "A variable that receives the remainder."},
};
constexpr AttrRule kStdInAttrs[] = {
    {Attr::kName, true, AttrWords::kAny, "The variable that receives the line typed."},
};
// Incr is required and has no default, so a step of 1 has to be written out too.
constexpr AttrRule kForAttrs[] = {
    {Attr::kName, true, AttrWords::kAny, "The loop variable."},
    {Attr::kFrom, true, AttrWords::kAny, "The first value."},
    {Attr::kTo, true, AttrWords::kAny, "The last value."},
    {Attr::kIncr, true, AttrWords::kAny, "The step."},
    {Attr::kFormat, false, AttrWords::kAny, "The printf format of the loop variable.", "%d"},
};
// From, To, Incr and List are missing here and also stand in kForEverForbidden, because this loop
// has no end of its own.
constexpr AttrRule kForEverAttrs[] = {
    {Attr::kName, true, AttrWords::kAny, "The loop variable, counting the passes."},
    {Attr::kFormat, false, AttrWords::kAny, "The printf format of the loop variable.", "%d"},
};
// The default format is %s rather than the %d of the other two loops, because the loop variable
// takes list elements, which are texts.
constexpr AttrRule kForEachAttrs[] = {
    {Attr::kName, true, AttrWords::kAny, "The loop variable, which takes each element in turn."},
    {Attr::kList, false, AttrWords::kAny, "The List variable walked."},
    {Attr::kFormat, false, AttrWords::kAny, "The printf format of the loop variable.", "%s"},
};
// Shared by If and ElseIf, so both take the same form of condition. kAny leaves the text open:
// this table describes the predicates but does not check them.
constexpr AttrRule kCondAttrs[] = {
    {Attr::kCond, true, AttrWords::kAny,
     "The condition: two values around one of the predicates .EQ. .NE. .GT. .LT. .GE. .LE."},
};

// The three loops differ in their use of From, To, Incr and List, and each forbidden list names
// those of the four that its loop does not take. For takes the first three and bars List, ForEver
// bars all four, and ForEach takes List and bars the rest. An attribute added for one kind of loop
// therefore belongs in the forbidden lists of the other two.
constexpr Attr kForForbidden[] = {Attr::kList};
constexpr Attr kForEverForbidden[] = {Attr::kFrom, Attr::kTo, Attr::kIncr, Attr::kList};
constexpr Attr kForEachForbidden[] = {Attr::kFrom, Attr::kTo, Attr::kIncr};

// ---- Children --------------------------------------------------------------------------------

constexpr ElementCode kConnectionChildren[] = {
    E::kQMgr,          E::kChannel,     E::kHost,        E::kPort,
    E::kKeyRepository, E::kSSLCipherSpec, E::kSSLPeerName, E::kMaxMsgLength,
};
// Shared by TestLog, TestReport and TestUserLog, which are written during the run and may extend
// an existing file, hence Append. TestMsgSet has no Append because its file is read, and the JUnit
// and HTML results take none either.
constexpr ElementCode kFileEntryChildren[] = {E::kFile, E::kDir, E::kAppend};
// FilePrefix stands in place of File because the entry names several files, not a single one.
// CseTextSlot has no slot for FilePrefix, so its text has to be kept apart from that of Dir.
constexpr ElementCode kTestIntervalChildren[] = {E::kFilePrefix, E::kDir, E::kAppend};
// ParserName is like FilePrefix in that CseTextSlot returns null for it, while File and Dir have
// slots in the CSE.
constexpr ElementCode kTestMsgSetChildren[] = {E::kFile, E::kDir, E::kParserName};
constexpr ElementCode kResultFileChildren[] = {E::kFile, E::kDir};
// Clear is the one child of Num, Double, Str and RandomNum. Their content is kMixed, so the
// initial value or the seed can stand as text beside it.
constexpr ElementCode kValueVarChildren[] = {E::kClear};
// The elements come from ListElement children or from a ListFile with its Dir. The list admits
// both sources and expresses no choice between them.
constexpr ElementCode kListChildren[] = {E::kListFile, E::kDir, E::kListElement, E::kClear};
// MQMDFile, Dir and Clear concern the variable as a whole; the other 28 are the descriptor's
// fields, in the order of their codes. MqmdFieldIndex numbers those fields from 0 to 27 by
// subtracting kVersion, so a new field needs a code between kVersion and kOriginalLength, an entry
// at the matching place in kTable and a mention here.
constexpr ElementCode kMqmdChildren[] = {
    E::kMQMDFile,       E::kDir,           E::kClear,          E::kVersion,          E::kReport,
    E::kMsgType,        E::kExpiry,        E::kFeedback,       E::kEncoding,         E::kCodedCharSetId,
    E::kFormat,         E::kPriority,      E::kPersistence,    E::kMsgId,            E::kCorrelId,
    E::kBackoutCount,   E::kReplyToQ,      E::kReplyToQMgr,    E::kUserIdentifier,   E::kAccountingToken,
    E::kApplIdentityData, E::kPutApplType, E::kPutApplName,    E::kPutDate,          E::kPutTime,
    E::kApplOriginData, E::kGroupId,       E::kMsgSeqNumber,   E::kOffset,           E::kMsgFlags,
    E::kOriginalLength,
};
// Format has the same code as the MQMD field, and a code has only one entry, so its kind is
// kMqmdField below an RFH2 as well. Whoever handles Format has to look at the parent element to
// know which header it belongs to.
constexpr ElementCode kRfh2Children[] = {E::kRFH2File, E::kDir, E::kFormat, E::kFolder, E::kClear};
// Differs from kPutFileChildren in one element: reading a file takes CmdMaxWait where writing one
// takes Append.
constexpr ElementCode kGetFileChildren[] = {
    E::kBuffer,     E::kFile,         E::kMQMDFile,  E::kRFH2File, E::kDir,
    E::kCmdMaxWait, E::kSuppressRC, E::kContinueOnRC, E::kBreakOnRC,
};
constexpr ElementCode kPutFileChildren[] = {
    E::kBuffer, E::kFile,       E::kMQMDFile,     E::kRFH2File,  E::kDir,
    E::kAppend, E::kSuppressRC, E::kContinueOnRC, E::kBreakOnRC,
};
// Shared by InlineData and Overlay: in both, Data is the source and Buffer names the target.
constexpr ElementCode kBufferDataChildren[] = {E::kBuffer, E::kData};
constexpr ElementCode kBufferChildren[] = {E::kBuffer};
// The list covers several forms of comparison: a buffer with File, with Mask or Regex in play, or
// two variables through RFH2Comp. Defaultable does not set one_kind_of_child, so the table itself
// does not keep these forms apart.
constexpr ElementCode kCompareChildren[] = {
    E::kBuffer, E::kFile, E::kMask, E::kRegex, E::kDir, E::kRFH2Comp, E::kLogAndContinue,
};
// MsgId, CorrelId, GroupId and MsgSeqNumber have the kind kMqmdField, yet below a GetMsg they are
// sub-elements with slots in the CSE. MqmdFieldIndex gives them an index all the same, so an index
// of 0 or more does not prove that the element stands in an MQMD.
constexpr ElementCode kGetMsgChildren[] = {
    E::kBuffer,      E::kQ,          E::kCmdMaxWait,      E::kGmoOptions,         E::kGmoMatchOptions,
    E::kGmoWait,     E::kMsgId,      E::kCorrelId,        E::kGroupId,            E::kMsgSeqNumber,
    E::kConvert,     E::kSyncpoint,  E::kRemoveDLH,       E::kRemoveXQH,          E::kIntervalInMsgId,
    E::kIntervalInCorrelId, E::kBrowse, E::kSuppressRC,   E::kContinueOnRC,       E::kBreakOnRC,
};
// QMgr is admitted by this list although its entry has the kind kConnectionSetting and the place
// kInControl. IsConnectionSetting stays true for it below a PutMsg, so the parent has to be
// considered before the kind. Format is a similar case, an MQMD field that here has a slot in the
// CSE.
constexpr ElementCode kPutMsgChildren[] = {
    E::kBuffer,          E::kQ,             E::kQMgr,            E::kPmoOptions,      E::kMsgId,
    E::kCorrelId,        E::kGroupId,       E::kMsgSeqNumber,    E::kFormat,          E::kSyncpoint,
    E::kSetIdentityContext, E::kSetAllContext, E::kIntervalInMsgId, E::kIntervalInCorrelId, E::kGroup,
    E::kMessageRate,     E::kSuppressRC,    E::kContinueOnRC,    E::kBreakOnRC,
};
constexpr ElementCode kSelectChildren[] = {E::kBuffer, E::kSuppressRC, E::kContinueOnRC, E::kBreakOnRC};
constexpr ElementCode kWaitDepthChildren[] = {E::kQ, E::kDepth, E::kCmdMaxWait};
// Interval, IntervalMillis and Time are alternatives. A children list can only admit them, so the
// entry for WaitOnTime sets one_kind_of_child as well. Defaultable has no parameter for that
// field, and the entry is therefore written out in full.
constexpr ElementCode kWaitTimeChildren[] = {E::kInterval, E::kIntervalMillis, E::kTime};
// Commit and Backout use this list as it stands. GetFile, PutFile, GetMsg, PutMsg, Select and
// MqscCommand repeat the three elements in their own lists, so a further reason-code element has
// to be added to each of those too.
constexpr ElementCode kReasonCodeChildren[] = {E::kSuppressRC, E::kContinueOnRC, E::kBreakOnRC};
// IgnoreRC takes the place of the three reason-code elements, because System deals with the exit
// status of a command rather than with reason codes.
constexpr ElementCode kSystemChildren[] = {E::kCommand, E::kIgnoreRC};
// Command holds MQSC text here and a command for the system's interpreter in System. Both use the
// same slot of the CSE, which is one reason why it has to be cleared between commands.
constexpr ElementCode kMqscChildren[] = {
    E::kBuffer,     E::kQ,          E::kMqscReplyDynamicQ, E::kCommand,
    E::kCmdMaxWait, E::kSuppressRC, E::kContinueOnRC,      E::kBreakOnRC,
};
// The root of an RFH2 file takes the Format and Folder children of an RFH2 variable, but not
// RFH2File, Dir or Clear, which concern the variable and not the header.
constexpr ElementCode kMqrfh2Children[] = {E::kFormat, E::kFolder};

// ---- Shorthands for the entries --------------------------------------------------------------

constexpr ElementRule Structure(std::string_view name, E code, unsigned places, C content,
                                std::string_view doc) {
  // The designators have to follow the order in which ElementRule declares its members, as C++
  // requires, and members not named keep their defaults. No children are set, so TakesChild gives
  // false for whatever stands below Korvane, Control and Defaults; the places bits of the inner
  // elements tell where they belong. Test and MQRFH2 are written out because they need further
  // fields.
  return {.name = name, .code = code, .kind = K::kStructure, .places = places, .content = content,
          .doc = doc};
}

// The kind is what IsConnectionSetting tests, so an element made here joins that group by itself.
// It also has to be listed in kConnectionChildren before TakesChild accepts it below a Connection.
constexpr ElementRule Setting(std::string_view name, E code, std::string_view doc) {
  return {.name = name, .code = code, .kind = K::kConnectionSetting, .places = kInControl,
          .content = C::kText, .doc = doc};
}

constexpr ElementRule Entry(std::string_view name, E code, C content, std::string_view doc,
                            std::string_view default_text = {}) {
  // default_text is empty when the caller leaves it out, as OnError and ConvTableDir do. Neither
  // clears_cse nor clears_attributes is set, since the value is the element's own text and the
  // entry has no attributes or children.
  return {.name = name, .code = code, .kind = K::kControlEntry, .places = kInControl,
          .content = content, .doc = doc, .default_text = default_text};
}

/// TestLog, TestReport, TestUserLog, TestInterval, TestMsgSet: entries with File or FilePrefix,
/// Dir and the like as children.
constexpr ElementRule FileEntry(std::string_view name, E code, std::span<const AttrRule> attributes,
                                std::span<const ElementCode> children, std::string_view doc,
                                std::string_view default_text) {
  // clears_cse is set for each entry made here, because File, Dir and Append are gathered in the
  // CSE and a value left there earlier could be taken for this entry's. clears_attributes follows
  // from the attribute list: TestHtml has one and clears the buffers, while TestReport passes an
  // empty list and leaves them alone.
  return {.name = name, .code = code, .kind = K::kControlEntry, .places = kInControl,
          .content = C::kChildren, .attributes = attributes, .children = children,
          .clears_cse = true, .clears_attributes = !attributes.empty(), .doc = doc,
          .default_text = default_text};
}

constexpr ElementRule Text(std::string_view name, E code, std::string_view doc) {
  // Neither kind nor places is set, so both keep the defaults of ElementRule. Where such an
  // element may stand follows from the children lists that name it: Buffer, for instance, is
  // accepted below GetFile because kGetFileChildren lists it. A new text element needs a place in
  // at least one of those lists as well as its entry.
  return {.name = name, .code = code, .content = C::kText, .doc = doc};
}

constexpr ElementRule Integer(std::string_view name, E code, std::string_view doc) {
  // Used for the three reason-code elements. Control entries with a number, such as Concurrency,
  // have the same content kInteger but are made by Entry, which also sets their kind and place.
  return {.name = name, .code = code, .content = C::kInteger, .doc = doc};
}

constexpr ElementRule Flag(std::string_view name, E code, std::string_view doc) {
  // The presence of the element is all it tells, so the content is empty. CseFlagSlot has a case
  // for each element made here; a new flag needs one too, along with its bool in the CSE, or it
  // gets a null slot.
  return {.name = name, .code = code, .content = C::kEmpty, .doc = doc};
}

/// An empty sub-element that takes attributes.
constexpr ElementRule Marker(std::string_view name, E code, std::span<const AttrRule> attributes,
                             int missing_message, std::string_view doc) {
  // missing_message is a parameter because the markers differ: 23 for the two interval markers,
  // 125 for MessageRate, and 0 where no attribute is required. command_type and clears_attributes
  // are left unset, which matters because a marker stands inside a command built at its end tag:
  // clearing the attribute buffers at the marker would lose the attributes of that command.
  return {.name = name, .code = code, .content = C::kEmpty, .attributes = attributes,
          .missing_message = missing_message, .doc = doc};
}

constexpr ElementRule Field(std::string_view name, E code, std::string_view doc) {
  // The entries of kind kMqmdField are made here, and their codes run without a gap from kVersion
  // to kOriginalLength. MqmdFieldIndex depends on that run, so no other kind of element may be
  // placed inside it.
  return {.name = name, .code = code, .kind = K::kMqmdField, .content = C::kText, .doc = doc};
}

/// A command built at its end tag from its attributes and sub-elements.
constexpr ElementRule Command(std::string_view name, E code, CommandType type, unsigned places,
                              C content, std::span<const AttrRule> attributes,
                              std::span<const ElementCode> children, std::string_view doc) {
  // built_at_end puts off the block until the children and the text have been read. command_type
  // already makes ClearsAttributesAtStart true, so clears_attributes need not be set. clears_cse
  // is left out as well, because commands such as Break or Length have no sub-elements; a command
  // that does have them must add it, as Defaultable does.
  return {.name = name, .code = code, .kind = K::kCommand, .places = places, .content = content,
          .attributes = attributes, .children = children, .command_type = Type(type),
          .built_at_end = true, .doc = doc};
}

/// One of the fifteen commands that may also stand in Defaults; its start tag clears the CSE.
constexpr ElementRule Defaultable(std::string_view name, E code, CommandType type, C content,
                                  std::span<const AttrRule> attributes,
                                  std::span<const ElementCode> children, std::string_view doc) {
  ElementRule rule = Command(name, code, type, kTestAndDefaults, content, attributes, children, doc);
  // A File or Buffer left in the CSE by one command must not reach the next, which may not name
  // one at all. WaitOnTime does not come through here and sets the flag in its own entry.
  rule.clears_cse = true;
  return rule;
}

/// A command whose block is built at its start tag.
constexpr ElementRule StartBuilt(std::string_view name, E code, CommandType type,
                                 std::span<const AttrRule> attributes, std::string_view doc) {
  // What these commands need is in their attributes, which are complete at the start tag, and
  // their content is empty, so built_at_end is not set. The message number 23 is fixed, so an
  // element that needs another one cannot be made here.
  return {.name = name, .code = code, .kind = K::kCommand, .places = kInTest, .content = C::kEmpty,
          .attributes = attributes, .missing_message = 23, .command_type = Type(type), .doc = doc};
}

constexpr ElementRule Variable(std::string_view name, E code, C content,
                               std::span<const AttrRule> attributes, int missing_message,
                               std::span<const ElementCode> children, std::string_view doc) {
  // The variables share the command type kVar, so CommandTypeOfElement cannot tell a Num from a
  // List; the element code has to. The places include Defaults, but the kind kVariable keeps these
  // elements out of IsDefaultableCommand.
  return {.name = name, .code = code, .kind = K::kVariable, .places = kTestAndDefaults,
          .content = content, .attributes = attributes, .missing_message = missing_message,
          .children = children, .command_type = Type(CommandType::kVar), .doc = doc};
}

constexpr ElementRule Math(std::string_view name, E code, std::string_view doc) {
  // Add, Subtract, Multiply, Divide and Eval share the type kMathFunction, and the element code
  // tells which operation is meant. The empty braces stand for no children, as the operand is the
  // text of the element.
  ElementRule rule = Command(name, code, CommandType::kMathFunction, kInTest, C::kText, kMathAttrs, {}, doc);
  // Command has no parameter for this number, so it is set afterwards; it goes with the required
  // Name in kMathAttrs.
  rule.missing_message = 23;
  return rule;
}

constexpr ElementRule Loop(std::string_view name, E code, std::span<const AttrRule> attributes,
                           int missing_message, std::span<const Attr> forbidden, int forbidden_message,
                           std::string_view doc) {
  // The three loops share the type kForStart, and the element code tells them apart. built_at_end
  // is not set: the commands in the body clear the attribute buffers at their own start tags, so
  // From, To and the other loop attributes would be gone by the loop's end tag. The kind
  // kControlFlow also keeps loops out of IsDefaultableCommand.
  return {.name = name, .code = code, .kind = K::kControlFlow, .places = kInTest,
          .content = C::kCommands, .attributes = attributes, .missing_message = missing_message,
          .forbidden = forbidden, .forbidden_message = forbidden_message,
          .command_type = Type(CommandType::kForStart), .doc = doc};
}

// clang-format off
constexpr ElementRule kTable[] = {
    Structure("Korvane", E::kKorvane, kAsRoot, C::kChildren,
              "The script: any number of Control, Defaults and Test sections, in any order."),
    Structure("Control", E::kControl, kInScript, C::kChildren,
              "Settings of the run: connections, log, report and interval files, message sets, limits."),
    Structure("Defaults", E::kDefaults, kInScript, C::kChildren,
              "Default variables, and default settings of the fifteen commands that take them."),
    {.name = "Test", .code = E::kTest, .kind = K::kStructure, .places = kInScript,
     .content = C::kCommands, .attributes = kTestAttrs, .missing_message = 23,
     .clears_attributes = true, .doc = "One test: its commands, run in order."},
    {.name = "Connection", .code = E::kConnection, .kind = K::kControlEntry, .places = kInControl,
     .content = C::kChildren, .attributes = kConnectionAttrs, .children = kConnectionChildren,
     .clears_attributes = true, .doc = "A named connection to a queue manager."},
    Setting("QMgr", E::kQMgr, "The queue manager's name (in a PutMsg: the queue's queue manager)."),
    Setting("Channel", E::kChannel, "The client channel's name."),
    Setting("Host", E::kHost, "The queue manager's host, for a client connection."),
    Setting("Port", E::kPort, "The listener's port, for a client connection."),
    Setting("KeyRepository", E::kKeyRepository,
            "The key repository of a TLS client connection (also KeyStore)."),
    Setting("SSLCipherSpec", E::kSSLCipherSpec,
            "The cipher suite of a TLS client connection (also EncryptAlg)."),
    Setting("SSLPeerName", E::kSSLPeerName,
            "The peer name a TLS client connection checks (also CommonName)."),
    Setting("MaxMsgLength", E::kMaxMsgLength, "The client channel's maximum message length."),
    FileEntry("TestLog", E::kTestLog, kTestLogAttrs, kFileEntryChildren, "The log file.", "NONE: no log file"),
    FileEntry("TestReport", E::kTestReport, {}, kFileEntryChildren, "The report file.",
              "NONE: no report file"),
    FileEntry("TestUserLog", E::kTestUserLog, {}, kFileEntryChildren,
              "The user-log file, written by UserLog.", "no user log"),
    FileEntry("TestInterval", E::kTestInterval, kTestIntervalAttrs, kTestIntervalChildren,
              "The interval record files.", "no interval files"),
    FileEntry("TestMsgSet", E::kTestMsgSet, kTestMsgSetAttrs, kTestMsgSetChildren,
              "One message-set file, read at start-up.", "no message sets"),
    FileEntry("TestJUnit", E::kTestJUnit, {}, kResultFileChildren,
              "The JUnit XML result file (KORVANE_JUNIT overrides it).", "no JUnit file"),
    FileEntry("TestHtml", E::kTestHtml, kTestHtmlAttrs, kResultFileChildren,
              "The HTML result page (KORVANE_HTML overrides it).", "no HTML page"),
    {.name = "IntervalLimit", .code = E::kIntervalLimit, .kind = K::kControlEntry, .places = kInControl,
     .content = C::kEmpty, .attributes = kIntervalLimitAttrs, .missing_message = 23, .clears_attributes = true,
     .doc = "A latency limit checked after the interval statistics; a breach is one failure."},
    Entry("TestMaxWait", E::kTestMaxWait, C::kInteger, "Seconds a test may run before it is ended.", "60"),
    Entry("NextLogMsgInterval", E::kNextLogMsgInterval, C::kInteger,
          "Seconds between two progress messages of a waiting command.", "5"),
    Entry("Concurrency", E::kConcurrency, C::kInteger, "How many tests run side by side.", "1"),
    Entry("ConcurrencyWait", E::kConcurrencyWait, C::kInteger,
          "Milliseconds slept after a pass in which no command made progress.", "20"),
    Entry("OnError", E::kOnError, C::kText, "FATAL: the first failing command ends the run."),
    Entry("ConvTableDir", E::kConvTableDir, C::kText, "The directory of the code-page conversion tables."),
    Entry("LocalEncoding", E::kLocalEncoding, C::kText,
          "The local encoding (decimal, or 0x and hexadecimal digits).", "MQENC_NATIVE"),
    Entry("LocalCodedCharSetId", E::kLocalCodedCharSetId, C::kText, "The local code page (decimal).",
          "the system's default code page"),
    Variable("Num", E::kNum, C::kMixed, kNumAttrs, 23, kValueVarChildren,
             "An integer variable; the text is its initial value (0 when none)."),
    Variable("Double", E::kDouble, C::kMixed, kDoubleAttrs, 23, kValueVarChildren,
             "A floating-point variable; the text is its initial value (0 when none)."),
    Variable("Str", E::kStr, C::kMixed, kStrAttrs, 23, kValueVarChildren,
             "A text variable; the text is its initial value."),
    Variable("RandomNum", E::kRandomNum, C::kMixed, kRandomNumAttrs, 115, kValueVarChildren,
             "A random integer from From to To, drawn at each use; the text is the seed."),
    Variable("List", E::kList, C::kChildren, kObjectVarAttrs, 23, kListChildren,
             "A list of texts, from ListElement children or a list file."),
    Variable("MQMD", E::kMQMD, C::kChildren, kObjectVarAttrs, 23, kMqmdChildren,
             "A message descriptor, from its field children or an MQMD file."),
    Variable("RFH2", E::kRFH2, C::kChildren, kObjectVarAttrs, 23, kRfh2Children,
             "An RFH2 header, from its Format and Folder children or an RFH2 file."),
    Defaultable("GetFile", E::kGetFile, CommandType::kGetFile, C::kChildren, kFileCmdAttrs,
                kGetFileChildren, "Reads a file into a buffer, an MQMD or an RFH2 variable."),
    Defaultable("PutFile", E::kPutFile, CommandType::kPutFile, C::kChildren, kPutFileAttrs,
                kPutFileChildren, "Writes a buffer, an MQMD or an RFH2 variable to a file."),
    Defaultable("InlineData", E::kInlineData, CommandType::kInlineData, C::kChildren, {},
                kBufferDataChildren, "Fills a buffer with the Data text."),
    Defaultable("Overlay", E::kOverlay, CommandType::kOverlay, C::kChildren, kOverlayAttrs,
                kBufferDataChildren, "Lays the Data text over part of a buffer."),
    Defaultable("Extract", E::kExtract, CommandType::kExtract, C::kChildren, kExtractAttrs,
                kBufferChildren, "Copies bytes of a buffer into a variable."),
    Defaultable("Substring", E::kSubstring, CommandType::kSubstring, C::kEmpty, kSubstringAttrs, {},
                "Copies part of a text into a variable."),
    Defaultable("GetMsg", E::kGetMsg, CommandType::kGetMsg, C::kChildren, kGetMsgAttrs,
                kGetMsgChildren, "Gets or browses a message from a queue into a buffer."),
    Defaultable("PutMsg", E::kPutMsg, CommandType::kPutMsg, C::kChildren, kPutMsgAttrs,
                kPutMsgChildren, "Puts a buffer as a message on a queue, once or at a message rate."),
    Defaultable("Select", E::kSelect, CommandType::kSelect, C::kChildren, kSelectAttrs,
                kSelectChildren, "Builds a message of a message set into a buffer."),
    Defaultable("WaitOnMsgDepth", E::kWaitOnMsgDepth, CommandType::kWaitOnMsgDepth, C::kChildren,
                kConnectionOnlyAttrs, kWaitDepthChildren, "Waits until a queue holds Depth messages."),
    {.name = "WaitOnTime", .code = E::kWaitOnTime, .kind = K::kCommand, .places = kTestAndDefaults,
     .content = C::kChildren, .children = kWaitTimeChildren, .one_kind_of_child = true,
     .command_type = Type(CommandType::kWaitOnTime), .built_at_end = true, .clears_cse = true,
     .doc = "Waits for seconds, milliseconds or a time of day (one of the three)."},
    Defaultable("Compare", E::kCompare, CommandType::kCompare, C::kChildren, {}, kCompareChildren,
                "Compares a buffer with a file, through a mask or a regular expression, or two RFH2s."),
    Defaultable("Commit", E::kCommit, CommandType::kCommit, C::kChildren, kConnectionOnlyAttrs,
                kReasonCodeChildren, "Commits the connection's unit of work."),
    Defaultable("Backout", E::kBackout, CommandType::kBackout, C::kChildren, kConnectionOnlyAttrs,
                kReasonCodeChildren, "Backs out the connection's unit of work."),
    Defaultable("System", E::kSystem, CommandType::kSystem, C::kChildren, {}, kSystemChildren,
                "Runs a command with the system's command interpreter."),
    [] {
      // A lambda called on the spot lets the entry start from Command and change one field while
      // kTable remains a constant expression. Defaultable would set that field too, but it also
      // grants the place kInDefaults, which MqscCommand does not have.
      ElementRule rule = Command("MqscCommand", E::kMqscCommand, CommandType::kMqscCommand, kInTest,
                                 C::kChildren, kConnectionOnlyAttrs, kMqscChildren,
                                 "Sends an MQSC command to the command server; the replies go to a buffer.");
      // Buffer, Q, Command and the like are gathered in the CSE, so it has to start empty here as
      // it does for the defaultable commands.
      rule.clears_cse = true;
      return rule;
    }(),
    Loop("For", E::kFor, kForAttrs, 78, kForForbidden, 179,
         "Runs its commands for each value of the loop variable from From to To by Incr."),
    Loop("ForEver", E::kForEver, kForEverAttrs, 23, kForEverForbidden, 180,
         "Runs its commands until a Break, an ExitTest or a failure ends the loop."),
    Loop("ForEach", E::kForEach, kForEachAttrs, 23, kForEachForbidden, 181,
         "Runs its commands once for each element of a list."),
    {.name = "If", .code = E::kIf, .kind = K::kControlFlow, .places = kInTest, .content = C::kCommands,
     .attributes = kCondAttrs, .command_type = Type(CommandType::kIfStart),
     .doc = "Runs its commands when Cond holds; ElseIf and Else among them start the other branches."},
    Command("ElseIf", E::kElseIf, CommandType::kElseIf, kInIf, C::kEmpty, kCondAttrs, {},
            "Starts the branch of an If run when no branch before it ran and Cond holds."),
    Command("Else", E::kElse, CommandType::kElse, kInIf, C::kEmpty, {}, {},
            "Starts the branch of an If run when no branch before it ran."),
    Command("Continue", E::kContinue, CommandType::kContinue, kInTest, C::kEmpty, {}, {},
            "Goes on with the next pass of the innermost loop."),
    Command("Break", E::kBreak, CommandType::kBreak, kInTest, C::kEmpty, {}, {},
            "Leaves the innermost loop."),
    Command("ExitTest", E::kExitTest, CommandType::kExitTest, kInTest, C::kEmpty, {}, {},
            "Ends the test (its Finally still runs)."),
    Command("FailTest", E::kFailTest, CommandType::kFailTest, kInTest, C::kEmpty, {}, {},
            "Ends the test as failed (its Finally still runs)."),
    {.name = "Finally", .code = E::kFinally, .kind = K::kControlFlow, .places = kInTestOnly,
     .content = C::kCommands, .command_type = Type(CommandType::kFinallyStart),
     .doc = "Commands run when the test ends, however it ends; the last child of its Test."},
    Text("Buffer", E::kBuffer, "The buffer's name."),
    Text("File", E::kFile, "A file name."),
    Text("FilePrefix", E::kFilePrefix, "The prefix of the interval file names (NONE: no files)."),
    Text("ListFile", E::kListFile, "A file with one list element per line."),
    Text("Regex", E::kRegex, "A file holding the regular expression the data must match."),
    Text("MQMDFile", E::kMQMDFile, "An MQMD file."),
    Text("RFH2File", E::kRFH2File, "An RFH2 file."),
    Text("Dir", E::kDir, "The directory of the files named."),
    Text("CmdMaxWait", E::kCmdMaxWait, "Seconds the command waits at most (-1: as long as the test may run)."),
    Text("GmoOptions", E::kGmoOptions, "MQGMO options: constant names joined by + or |, or a number."),
    Text("PmoOptions", E::kPmoOptions, "MQPMO options: constant names joined by + or |, or a number."),
    Text("GmoMatchOptions", E::kGmoMatchOptions, "MQGMO match options: constant names or a number."),
    Text("GmoWait", E::kGmoWait, "Milliseconds MQGET waits for a message (holds every test meanwhile)."),
    Text("Data", E::kData, "The data text."),
    Text("Q", E::kQ, "The queue's name."),
    Text("MqscReplyDynamicQ", E::kMqscReplyDynamicQ, "The name (or pattern) of the dynamic reply queue."),
    Text("Depth", E::kDepth, "The queue depth waited for."),
    Text("Interval", E::kInterval, "Seconds to wait."),
    Text("IntervalMillis", E::kIntervalMillis, "Milliseconds to wait (holds every test meanwhile)."),
    Text("Time", E::kTime, "The time of day waited for, as HH:MM:SS."),
    Marker("RFH2Comp", E::kRFH2Comp, kRfh2CompAttrs, 0, "Compares two RFH2 variables instead of a buffer."),
    Text("Mask", E::kMask, "A mask file: the bytes of the data that are compared."),
    Text("Command", E::kCommand, "The command text."),
    Flag("IgnoreRC", E::kIgnoreRC, "The command's exit status does not fail the System command."),
    {.name = "MQRFH2", .code = E::kMQRFH2, .kind = K::kStructure, .content = C::kChildren,
     .children = kMqrfh2Children, .doc = "The root of an RFH2 file."},
    Text("Folder", E::kFolder, "One RFH2 folder: its XML text, best in a CDATA section."),
    Text("ListElement", E::kListElement, "One list element."),
    StartBuilt("IntervalStart", E::kIntervalStart, CommandType::kIntervalStart, kIntervalNameAttrs,
               "Marks the start of a named interval (once per name in the script)."),
    StartBuilt("IntervalEnd", E::kIntervalEnd, CommandType::kIntervalEnd, kIntervalNameAttrs,
               "Marks the end of a named interval (once per name in the script)."),
    Marker("IntervalInMsgId", E::kIntervalInMsgId, kIntervalNameAttrs, 23,
           "The message identifier carries the interval's time stamp."),
    Marker("IntervalInCorrelId", E::kIntervalInCorrelId, kIntervalNameAttrs, 23,
           "The correlation identifier carries the interval's time stamp."),
    Flag("Syncpoint", E::kSyncpoint, "Within the connection's unit of work."),
    Flag("SetIdentityContext", E::kSetIdentityContext, "The MQMD's identity context fields are put as given."),
    Flag("SetAllContext", E::kSetAllContext, "All the MQMD's context fields are put as given."),
    Flag("RemoveDLH", E::kRemoveDLH, "A dead-letter header is removed from the data."),
    Flag("RemoveXQH", E::kRemoveXQH, "A transmission-queue header is removed from the data."),
    Marker("MessageRate", E::kMessageRate, kMessageRateAttrs, 125,
           "Puts the message repeatedly at a rate in messages per second."),
    Flag("Convert", E::kConvert, "The message is converted to the local code page and encoding."),
    Flag("Clear", E::kClear, "The variable is set to its initial value again each time it is reached."),
    Flag("LogAndContinue", E::kLogAndContinue, "Every difference is logged, not only the first."),
    Integer("ContinueOnRC", E::kContinueOnRC, "A reason code that goes on with the next pass of the loop."),
    Integer("BreakOnRC", E::kBreakOnRC, "A reason code that leaves the loop."),
    Integer("SuppressRC", E::kSuppressRC, "A reason code that does not fail the command."),
    Text("ParserName", E::kParserName, "The message-set file's format: MSGSET or NEWLINE."),
    Marker("Browse", E::kBrowse, kBrowseAttrs, 0, "The message is browsed, not removed."),
    Marker("Group", E::kGroup, kGroupAttrs, 0, "The message belongs to a message group."),
    Flag("Append", E::kAppend, "The file is appended to instead of replaced."),
    StartBuilt("StdIn", E::kStdIn, CommandType::kStdIn, kStdInAttrs,
               "Reads a line from the console into a variable (holds every test meanwhile)."),
    Command("StdOut", E::kStdOut, CommandType::kStdOut, kInTest, C::kText, {}, {},
            "Shows its text on the console."),
    Command("UserLog", E::kUserLog, CommandType::kUserLog, kInTest, C::kText, {}, {},
            "Writes its text to the user log."),
    Math("Add", E::kAdd, "Adds the text's value to the variable."),
    Math("Subtract", E::kSubtract, "Subtracts the text's value from the variable."),
    Math("Multiply", E::kMultiply, "Multiplies the variable by the text's value."),
    Math("Divide", E::kDivide, "Divides the variable by the text's value."),
    Math("Eval", E::kEval, "Sets the variable to the value of the expression in the text."),
    Command("Length", E::kLength, CommandType::kLength, kInTest, C::kEmpty, kLengthAttrs, {},
            "Sets a variable to the length of a text."),
    Command("Position", E::kPosition, CommandType::kPosition, kInTest, C::kEmpty, kPositionAttrs, {},
            "Sets a variable to the position of one text in another."),
    Field("Version", E::kVersion, "MQMD Version."),
    Field("Report", E::kReport, "MQMD Report options."),
    Field("MsgType", E::kMsgType, "MQMD MsgType."),
    Field("Expiry", E::kExpiry, "MQMD Expiry, in tenths of a second."),
    Field("Feedback", E::kFeedback, "MQMD Feedback."),
    Field("Encoding", E::kEncoding, "MQMD Encoding."),
    Field("CodedCharSetId", E::kCodedCharSetId, "MQMD CodedCharSetId."),
    Field("Format", E::kFormat, "A format name (MQMD Format, the RFH2's Format, a PutMsg's Format)."),
    Field("Priority", E::kPriority, "MQMD Priority."),
    Field("Persistence", E::kPersistence, "MQMD Persistence."),
    Field("MsgId", E::kMsgId, "A message identifier: text, or 0x and 48 hexadecimal digits."),
    Field("CorrelId", E::kCorrelId, "A correlation identifier: text, or 0x and 48 hexadecimal digits."),
    Field("BackoutCount", E::kBackoutCount, "MQMD BackoutCount."),
    Field("ReplyToQ", E::kReplyToQ, "MQMD ReplyToQ."),
    Field("ReplyToQMgr", E::kReplyToQMgr, "MQMD ReplyToQMgr."),
    Field("UserIdentifier", E::kUserIdentifier, "MQMD UserIdentifier."),
    Field("AccountingToken", E::kAccountingToken,
          "MQMD AccountingToken: text, or 0x and 64 hexadecimal digits."),
    Field("ApplIdentityData", E::kApplIdentityData, "MQMD ApplIdentityData."),
    Field("PutApplType", E::kPutApplType, "MQMD PutApplType."),
    Field("PutApplName", E::kPutApplName, "MQMD PutApplName."),
    Field("PutDate", E::kPutDate, "MQMD PutDate (YYYYMMDD)."),
    Field("PutTime", E::kPutTime, "MQMD PutTime (HHMMSSTH)."),
    Field("ApplOriginData", E::kApplOriginData, "MQMD ApplOriginData."),
    Field("GroupId", E::kGroupId, "A group identifier: text, or 0x and 48 hexadecimal digits."),
    Field("MsgSeqNumber", E::kMsgSeqNumber, "A message sequence number within its group."),
    Field("Offset", E::kOffset, "MQMD Offset."),
    Field("MsgFlags", E::kMsgFlags, "MQMD MsgFlags."),
    Field("OriginalLength", E::kOriginalLength, "MQMD OriginalLength."),
};
// clang-format on

constexpr AlternativeName kAlternatives[] = {
    {"KeyStore", E::kKeyRepository},
    {"EncryptAlg", E::kSSLCipherSpec},
    {"CommonName", E::kSSLPeerName},
};

// Checks the rule on which FindElementRule rests: the entry at index i has the code i + 1, because
// kUnknown is 0 and has no entry. Korvane, code 1, is thus at index 0, and TestLog, code 14, at
// index 13.
constexpr bool CodesInOrder() {
  for (std::size_t i = 0; i < std::size(kTable); ++i) {
    // A code inserted into the enum without an entry moves the later codes up by one. Placed just
    // before Port, it would turn Port from 9 into 10 while its entry stays at index 8, and 10
    // differs from 8 + 1.
    if (static_cast<std::size_t>(kTable[i].code) != i + 1) return false;
  }
  return true;
}
// The comparison covers the entries that are present. A code appended after kOriginalLength
// without an entry still compiles, and FindElementRule then returns null for it, so the enum and
// the table have to grow together.
static_assert(CodesInOrder(), "the table lists the elements in the order of their codes");

}  // namespace

// The span views the static table and owns nothing. Its order is that of the codes, which is also
// the order in which LookupElement tries the names.
std::span<const ElementRule> ElementTable() { return kTable; }

// These names are kept outside kTable because a code has just one entry there: a second row for
// KeyStore would break the order that CodesInOrder checks. LookupElement tries them after the main
// names.
std::span<const AlternativeName> AlternativeNames() { return kAlternatives; }

const ElementRule* FindElementRule(ElementCode code) {
  // The conversion to an unsigned type turns a negative code into a very large index, so the upper
  // bound below rejects it as well.
  auto index = static_cast<std::size_t>(code);
  // Code 0, kUnknown, has to be caught before the subtraction, which would wrap round to a huge
  // index. The upper bound is inclusive because codes start at 1: the last one, kOriginalLength,
  // equals the number of entries.
  if (index == 0 || index > std::size(kTable)) return nullptr;
  return &kTable[index - 1];
}

bool TakesChild(ElementCode parent, ElementCode child) {
  const ElementRule* rule = FindElementRule(parent);
  // The null test comes first, so an unknown parent gives false before its list is touched. The
  // answer depends on the parent: QMgr is accepted below Connection and PutMsg but not below
  // GetMsg. False may also mean that the parent has no children list, as with Control, so it does
  // not by itself show that an element is misplaced.
  return rule != nullptr &&
         std::find(rule->children.begin(), rule->children.end(), child) != rule->children.end();
}

}  // namespace korvane
