// The MSGSET vocabulary.
#include "harness/msgset/msg_set_vocabulary.h"

namespace korvane {
namespace {

using W = MsgSetWords;

// Holds each attribute name used in the rule tables below once. The reader accepts names from this
// list, so an attribute added to a block's table has to be added here as well.
constexpr std::string_view kAttributeNames[] = {
    "Name",     "Pos",       "Len",   "Type",     "OutputFormat", "MsgSep",  "SegSep",   "ElementSep",
    "MinOccurs", "MaxOccurs", "CCSID", "Encoding", "Offset",       "Justify", "PadChar",  "EndAlign",
    "CmqValues", "Truncate"};

// The rules up to kMaxOccurs are copied into several tables below, so a change to one of them
// reaches each block that takes the attribute.
constexpr MsgSetAttrRule kOutputFormat{"OutputFormat", W::kAny, "The output format (kept, not used)."};
constexpr MsgSetAttrRule kElementSep{"ElementSep", W::kAny, "The separator after elements (kept, not used)."};
constexpr MsgSetAttrRule kSegSep{"SegSep", W::kAny, "The separator after segments (kept, not used)."};
constexpr MsgSetAttrRule kCcsid{"CCSID", W::kAny, "The code page (kept, not used)."};
constexpr MsgSetAttrRule kEncoding{"Encoding", W::kAny, "The encoding (kept, not used)."};
// Both occurrence limits default to 1, so an entry that gives neither is required and may stand
// once. Only MaxOccurs takes the word "unbounded"; MinOccurs must be an integer.
constexpr MsgSetAttrRule kMinOccurs{"MinOccurs", W::kInteger,
                                    "Occurrences created by default (0: only when the data gives one).", "1"};
constexpr MsgSetAttrRule kMaxOccurs{"MaxOccurs", W::kOccurs, "The most occurrences in one message.", "1"};

constexpr MsgSetAttrRule kMsgDefAttrs[] = {
    {"Type", W::kAny, "The message type, named by Msg Type=."},
    kOutputFormat,
    kElementSep,
    kSegSep,
    {"MsgSep", W::kAny, "The separator after messages (kept, not used)."},
    {"Truncate", W::kYesNo, "Yes: the message is cut at its definition's length.", "No"},
    kCcsid,
    kEncoding,
};
constexpr MsgSetAttrRule kSegDefAttrs[] = {
    {"Type", W::kAny, "The segment type, named by Segment Type=."},
    kOutputFormat, kElementSep, kSegSep, kCcsid, kEncoding,
};
// The occurrence limits belong to the use of a segment, not to its SegDef, so one definition can
// be required in one place and optional in another.
constexpr MsgSetAttrRule kSegmentAttrs[] = {
    {"Type", W::kAny, "The SegDef used here."},
    kOutputFormat, kElementSep, kSegSep, kMinOccurs, kMaxOccurs, kCcsid, kEncoding,
};
// A Len left out is -1, which makes the field as long as its value; Justify and PadChar matter
// when a value is shorter than its field.
constexpr MsgSetAttrRule kElementAttrs[] = {
    {"Name", W::kAny, "The element's name, used by the data elements of a Msg."},
    {"Type", W::kElementType, "The element's data type."},
    kElementSep,
    {"Len", W::kInteger, "The field's length (-1: the value's length).", "-1"},
    {"Pos", W::kInteger, "The field's position (kept, not used).", "-1"},
    {"Offset", W::kInteger, "The field's offset (kept, not used).", "-1"},
    {"Justify", W::kJustify, "Where a shorter value stands in its field.", "Left"},
    {"PadChar", W::kAny, "The character a shorter value is padded with."},
    {"EndAlign", W::kInteger, "The alignment of the field's end.", "1"},
    {"CmqValues", W::kYesNo, "Yes: the value may be an MQ constant name.", "No"},
    kMinOccurs,
    kMaxOccurs,
};
constexpr MsgSetAttrRule kMsgAttrs[] = {
    {"Type", W::kAny, "The MsgDef the message is built from."},
};

// The element rules hold spans, which don't own what they point to, so the child lists are named
// arrays that live as long as the program.
constexpr std::string_view kRootChildren[] = {"MessageTemplates", "Messages"};
constexpr std::string_view kTemplatesChildren[] = {"SegDef", "MsgDef"};
constexpr std::string_view kMessagesChildren[] = {"Msg"};
constexpr std::string_view kDefinitionChildren[] = {"Element", "Segment"};

// The order is fixed: the reader's element codes are the positions from 1, so MsgSet is 1, Msg is
// 4 and MsgDef is 8, and a row moved or inserted shifts the codes after it. An empty child list
// has two meanings: Element takes no children, while Msg takes data elements of any name.
constexpr MsgSetElementRule kElements[] = {
    {"MsgSet", kRootChildren, {}, false, "A message set: its templates and its messages."},
    {"MessageTemplates", kTemplatesChildren, {}, false, "Segment and message definitions."},
    {"Messages", kMessagesChildren, {}, false, "The messages, numbered from 1 over all files of the set."},
    {"Msg", {}, kMsgAttrs, true,
     "One message: data elements named like the definition's elements and segments, to any depth."},
    {"Element", {}, kElementAttrs, true, "A field of a definition; its text is the default value."},
    {"SegDef", kDefinitionChildren, kSegDefAttrs, false, "A segment definition: its elements and segments in order."},
    {"Segment", {}, kSegmentAttrs, false, "A use of a segment definition inside a definition."},
    {"MsgDef", kDefinitionChildren, kMsgDefAttrs, false, "A message definition: its elements and segments in order."},
};

}  // namespace

// The span views a constant array with static lifetime, so callers may keep it.
std::span<const MsgSetElementRule> MsgSetElements() { return kElements; }

std::span<const std::string_view> MsgSetAttributeNames() { return kAttributeNames; }

}  // namespace korvane
