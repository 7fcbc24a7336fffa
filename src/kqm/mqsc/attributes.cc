// The MQSC attribute table (tested by parser_test.cc).
#include "kqm/mqsc/attributes.h"

namespace kqm::mqsc {
namespace {

// Each object type has one bit, so a set of types is an OR of these masks and membership is a bit
// test.
constexpr uint32_t kLocal = Bit(ObjectType::kQLocal);
constexpr uint32_t kModel = Bit(ObjectType::kQModel);
constexpr uint32_t kAlias = Bit(ObjectType::kQAlias);
constexpr uint32_t kRemote = Bit(ObjectType::kQRemote);
constexpr uint32_t kQmgr = Bit(ObjectType::kQmgr);
constexpr uint32_t kStatus = Bit(ObjectType::kQStatus);
constexpr uint32_t kAllQueues = kLocal | kModel | kAlias | kRemote;
constexpr uint32_t kProcess = Bit(ObjectType::kProcess);

// The objects mask says which types have the attribute and settable says on which of them it can
// be given a value. A settable mask of 0 marks a read-only attribute such as CURDEPTH, whose
// bounds are left at 0.
AttrInfo Integer(Attr attr, std::string_view name, int64_t min, int64_t max, uint32_t objects,
                 uint32_t settable) {
  return AttrInfo{attr, name, ValueKind::kInteger, min, max, {}, 0, objects, settable};
}

// The permitted words are kept in the order given. They are views of string literals, so they stay
// valid as long as the program runs.
AttrInfo Choice(Attr attr, std::string_view name, std::vector<std::string_view> choices, uint32_t objects,
                uint32_t settable) {
  return AttrInfo{attr, name, ValueKind::kChoice, 0, 0, std::move(choices), 0, objects, settable};
}

AttrInfo Text(Attr attr, std::string_view name, size_t max_length, uint32_t objects, uint32_t settable) {
  return AttrInfo{attr, name, ValueKind::kText, 0, 0, {}, max_length, objects, settable};
}

// One row stands for a pair of keywords. It is named after the "on" word and holds both words as
// choices, "on" first. The same mask serves twice, so a flag can be set on every type that has it.
AttrInfo Flag(Attr attr, std::string_view on, std::string_view off, uint32_t objects) {
  return AttrInfo{attr, on, ValueKind::kFlag, 0, 0, {on, off}, 0, objects, objects};
}

// Object names share one length limit, kMaxNameLength, so the rows do not repeat it.
AttrInfo Name(Attr attr, std::string_view name, uint32_t objects, uint32_t settable) {
  return AttrInfo{attr, name, ValueKind::kName, 0, 0, {}, kMaxNameLength, objects, settable};
}

// Every Attr needs a row here, because Info answers with the first row for one it cannot find. The
// two masks of a row can differ: DEFTYPE exists on local and model queues but can be set only on a
// model, and PLATFORM can be read on the queue manager but not set.
std::vector<AttrInfo> BuildTable() {
  // The live counters are readable both on a local queue and in its status, so these rows share
  // one mask.
  const uint32_t status = kLocal | kStatus;
  return {
      Text(Attr::kDescr, "DESCR", 64, kAllQueues | kQmgr | kProcess, kAllQueues | kQmgr | kProcess),
      Name(Attr::kTarget, "TARGET", kAlias, kAlias),
      Name(Attr::kRName, "RNAME", kRemote, kRemote),
      Name(Attr::kRQMName, "RQMNAME", kRemote, kRemote),
      Name(Attr::kXmitQ, "XMITQ", kRemote, kRemote),
      Choice(Attr::kDefType, "DEFTYPE", {"PREDEFINED", "PERMDYN", "TEMPDYN"}, kLocal | kModel, kModel),
      Choice(Attr::kUsage, "USAGE", {"NORMAL", "XMITQ"}, kLocal | kModel, kLocal | kModel),
      Integer(Attr::kMaxDepth, "MAXDEPTH", 0, 999999999, kLocal | kModel, kLocal | kModel),
      Integer(Attr::kMaxMsgL, "MAXMSGL", 0, 104857600, kLocal | kModel | kQmgr, kLocal | kModel | kQmgr),
      Choice(Attr::kDefPsist, "DEFPSIST", {"NO", "YES"}, kAllQueues, kAllQueues),
      Integer(Attr::kDefPrty, "DEFPRTY", 0, 9, kAllQueues, kAllQueues),
      Choice(Attr::kGet, "GET", {"ENABLED", "DISABLED"}, kLocal | kModel | kAlias, kLocal | kModel | kAlias),
      Choice(Attr::kPut, "PUT", {"ENABLED", "DISABLED"}, kAllQueues, kAllQueues),
      Flag(Attr::kTrigger, "TRIGGER", "NOTRIGGER", kLocal | kModel),
      Choice(Attr::kTrigType, "TRIGTYPE", {"NONE", "FIRST", "EVERY", "DEPTH"}, kLocal | kModel, kLocal | kModel),
      Integer(Attr::kTrigDpth, "TRIGDPTH", 1, 999999999, kLocal | kModel, kLocal | kModel),
      Integer(Attr::kTrigMPri, "TRIGMPRI", 0, 9, kLocal | kModel, kLocal | kModel),
      Text(Attr::kTrigData, "TRIGDATA", 64, kLocal | kModel, kLocal | kModel),
      Name(Attr::kInitQ, "INITQ", kLocal | kModel, kLocal | kModel),
      Name(Attr::kProcess, "PROCESS", kLocal | kModel, kLocal | kModel),
      Choice(Attr::kPropCtl, "PROPCTL", {"COMPAT", "NONE", "ALL", "FORCE", "V6COMPAT"},
             kLocal | kModel | kAlias, kLocal | kModel | kAlias),
      Integer(Attr::kApplType, "APPLTYPE", 0, 999999999, kProcess, kProcess),
      Text(Attr::kApplicId, "APPLICID", 256, kProcess, kProcess),
      Text(Attr::kEnvrData, "ENVRDATA", 128, kProcess, kProcess),
      Text(Attr::kUserData, "USERDATA", 128, kProcess, kProcess),
      Integer(Attr::kCurDepth, "CURDEPTH", 0, 0, status, 0),
      Integer(Attr::kIpProcs, "IPPROCS", 0, 0, status, 0),
      Integer(Attr::kOpProcs, "OPPROCS", 0, 0, status, 0),
      Integer(Attr::kCcsid, "CCSID", 1, 65535, kQmgr, kQmgr),
      Name(Attr::kDeadQ, "DEADQ", kQmgr, kQmgr),
      Name(Attr::kDefXmitQ, "DEFXMITQ", kQmgr, kQmgr),
      Choice(Attr::kCmdServ, "CMDSERV", {"ENABLED", "DISABLED"}, kQmgr, kQmgr),
      Choice(Attr::kPlatform, "PLATFORM", {"UNIX"}, kQmgr, 0),
      Text(Attr::kCrDate, "CRDATE", 10, kQmgr, 0),
      Text(Attr::kCrTime, "CRTIME", 8, kQmgr, 0),
  };
}

}  // namespace

// The switch has no default, so a compiler can warn when a new ObjectType lacks a name. The "?" is
// reached only by a value outside the enumeration.
std::string_view ObjectTypeName(ObjectType type) {
  switch (type) {
    case ObjectType::kQmgr: return "QMGR";
    case ObjectType::kQLocal: return "QLOCAL";
    case ObjectType::kQModel: return "QMODEL";
    case ObjectType::kQAlias: return "QALIAS";
    case ObjectType::kQRemote: return "QREMOTE";
    case ObjectType::kQueue: return "QUEUE";
    case ObjectType::kQStatus: return "QSTATUS";
    case ObjectType::kProcess: return "PROCESS";
  }
  return "?";
}

// The table is built on the first call, which C++ makes safe across threads, and is not changed
// afterwards. The pointers and references that FindAttribute and Info return into it therefore
// stay valid.
const std::vector<AttrInfo>& AllAttributes() {
  static const std::vector<AttrInfo> table = BuildTable();
  return table;
}

// The comparison is exact, so the keyword must already be in upper case; an unknown one gives
// null. TARGQ is a second spelling of TARGET. NOTRIGGER leads to the TRIGGER row, so a caller that
// must tell on from off has to keep the keyword it passed in.
const AttrInfo* FindAttribute(std::string_view keyword) {
  if (keyword == "TARGQ") keyword = "TARGET";
  if (keyword == "NOTRIGGER") keyword = "TRIGGER";
  for (const AttrInfo& info : AllAttributes()) {
    if (info.name == keyword) return &info;
  }
  return nullptr;
}

// This searches by enum value, so the order of the rows need not follow the order of Attr.
const AttrInfo& Info(Attr attr) {
  for (const AttrInfo& info : AllAttributes()) {
    if (info.attr == attr) return info;
  }
  return AllAttributes().front();  // every Attr is in the table; attributes_test checks it
}

}  // namespace kqm::mqsc
