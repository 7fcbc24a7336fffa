// Attribute values between MQSC and the store (tested by executor_test.cc).
#include "kqm/mqsc/values.h"

namespace kqm::mqsc {
namespace {

const char* Enabled(bool enabled) { return enabled ? "ENABLED" : "DISABLED"; }

// Values other than the two dynamic types, including that of an ordinary queue, read as
// PREDEFINED.
const char* DefTypeText(int32_t deftype) {
  switch (deftype) {
    case MQQDT_PERMANENT_DYNAMIC: return "PERMDYN";
    case MQQDT_TEMPORARY_DYNAMIC: return "TEMPDYN";
    default: return "PREDEFINED";
  }
}

// FIRST has no test of its own: it shares the fallback with unknown text, which the parser refuses
// beforehand.
int32_t TrigTypeValue(const std::string& text) {
  if (text == "NONE") return MQTT_NONE;
  if (text == "EVERY") return MQTT_EVERY;
  if (text == "DEPTH") return MQTT_DEPTH;
  return MQTT_FIRST;
}

const char* TrigTypeText(int32_t trigtype) {
  switch (trigtype) {
    case MQTT_NONE: return "NONE";
    case MQTT_EVERY: return "EVERY";
    case MQTT_DEPTH: return "DEPTH";
    default: return "FIRST";
  }
}

// PROPCTL keywords in the order of their MQPROP_* values (MQPROP_COMPATIBILITY 0 ... MQPROP_V6COMPAT 4).
constexpr const char* kPropCtlKeywords[] = {"COMPAT", "NONE", "ALL", "FORCE", "V6COMPAT"};

// The position in the keyword table is the value itself, so FORCE, the fourth entry, gives 3.
// Reordering the table would change what is stored.
int32_t PropCtlValue(const std::string& text) {
  for (int32_t v = MQPROP_COMPATIBILITY; v <= MQPROP_V6COMPAT; ++v) {
    if (text == kPropCtlKeywords[v]) return v;
  }
  return MQPROP_COMPATIBILITY;
}

const char* PropCtlText(int32_t propctl) {
  // Keeps a number outside 0 to 4 from indexing past the table; such a value is shown as COMPAT.
  bool known = propctl >= MQPROP_COMPATIBILITY && propctl <= MQPROP_V6COMPAT;
  return kPropCtlKeywords[known ? propctl : MQPROP_COMPATIBILITY];
}

}  // namespace

// Object types that name no single queue type, such as QUEUE, also end up as local, so callers
// have to deal with those first.
QueueType ToQueueType(ObjectType type) {
  switch (type) {
    case ObjectType::kQModel: return QueueType::kModel;
    case ObjectType::kQAlias: return QueueType::kAlias;
    case ObjectType::kQRemote: return QueueType::kRemote;
    default: return QueueType::kLocal;
  }
}

ObjectType ToObjectType(QueueType type) {
  switch (type) {
    case QueueType::kModel: return ObjectType::kQModel;
    case QueueType::kAlias: return ObjectType::kQAlias;
    case QueueType::kRemote: return ObjectType::kQRemote;
    // Listed without a default so that a compiler can warn about a queue type added later; local
    // leaves the switch and takes the return below.
    case QueueType::kLocal: break;
  }
  return ObjectType::kQLocal;
}

// Changes the one field the setting names and leaves the others alone. That is what lets callers
// apply a command's settings one by one over a default, copied or stored definition.
void ApplySetting(const Setting& s, QueueDef* def) {
  int32_t number = static_cast<int32_t>(s.number);  // the parser keeps every number within int32 limits
  switch (s.attr) {
    case Attr::kDescr: def->descr = s.text; break;
    case Attr::kMaxDepth: def->maxdepth = number; break;
    case Attr::kMaxMsgL: def->maxmsgl = number; break;
    // Keywords are compared in upper case, which relies on the parser having folded and checked
    // them. The second keyword of each such pair needs no test, as it is what remains.
    case Attr::kDefPsist: def->defpsist = s.text == "YES" ? MQPER_PERSISTENT : MQPER_NOT_PERSISTENT; break;
    case Attr::kDefPrty: def->defprty = number; break;
    case Attr::kGet: def->get_enabled = s.text == "ENABLED"; break;
    case Attr::kPut: def->put_enabled = s.text == "ENABLED"; break;
    case Attr::kUsage: def->usage = s.text == "XMITQ" ? MQUS_TRANSMISSION : MQUS_NORMAL; break;
    case Attr::kDefType:
      def->deftype = s.text == "PERMDYN" ? MQQDT_PERMANENT_DYNAMIC : MQQDT_TEMPORARY_DYNAMIC;
      break;
    case Attr::kTarget: def->target = s.text; break;
    case Attr::kRName: def->rname = s.text; break;
    case Attr::kRQMName: def->rqmname = s.text; break;
    case Attr::kXmitQ: def->xmitq = s.text; break;
    // A flag travels in number and not in text: nonzero stands for TRIGGER, zero for NOTRIGGER.
    case Attr::kTrigger: def->trigger = s.number != 0; break;
    case Attr::kTrigType: def->trigtype = TrigTypeValue(s.text); break;
    case Attr::kTrigDpth: def->trigdpth = number; break;
    case Attr::kTrigMPri: def->trigmpri = number; break;
    case Attr::kPropCtl: def->propctl = PropCtlValue(s.text); break;
    case Attr::kTrigData: def->trigdata = s.text; break;
    case Attr::kInitQ: def->initq = s.text; break;
    case Attr::kProcess: def->process = s.text; break;
    default: break;  // not a queue attribute: the parser refuses it
  }
}

// Same scheme for the queue manager. PLATFORM, CRDATE and CRTIME have no case because they can be
// displayed but not set.
void ApplySetting(const Setting& s, QmgrAttrs* attrs) {
  int32_t number = static_cast<int32_t>(s.number);
  switch (s.attr) {
    case Attr::kDescr: attrs->descr = s.text; break;
    case Attr::kMaxMsgL: attrs->maxmsgl = number; break;
    case Attr::kCcsid: attrs->ccsid = number; break;
    case Attr::kDeadQ: attrs->deadq = s.text; break;
    case Attr::kDefXmitQ: attrs->defxmitq = s.text; break;
    case Attr::kCmdServ: attrs->cmdserv = s.text == "ENABLED"; break;
    default: break;  // not a queue manager attribute: the parser refuses it
  }
}

// The definition supplies all values but the last three, CURDEPTH, IPPROCS and OPPROCS, which are
// counts taken from the status.
std::string DisplayValue(const QueueDef& def, const QueueStatus& status, Attr attr) {
  switch (attr) {
    case Attr::kDescr: return def.descr;
    case Attr::kMaxDepth: return std::to_string(def.maxdepth);
    case Attr::kMaxMsgL: return std::to_string(def.maxmsgl);
    case Attr::kDefPsist: return def.defpsist == MQPER_PERSISTENT ? "YES" : "NO";
    case Attr::kDefPrty: return std::to_string(def.defprty);
    case Attr::kGet: return Enabled(def.get_enabled);
    case Attr::kPut: return Enabled(def.put_enabled);
    case Attr::kUsage: return def.usage == MQUS_TRANSMISSION ? "XMITQ" : "NORMAL";
    case Attr::kDefType: return DefTypeText(def.deftype);
    case Attr::kTarget: return def.target;
    case Attr::kRName: return def.rname;
    case Attr::kRQMName: return def.rqmname;
    case Attr::kXmitQ: return def.xmitq;
    // An intermediate form meant for DisplayLine, which turns "1" into TRIGGER and "0" into
    // NOTRIGGER.
    case Attr::kTrigger: return def.trigger ? "1" : "0";
    case Attr::kTrigType: return TrigTypeText(def.trigtype);
    case Attr::kTrigDpth: return std::to_string(def.trigdpth);
    case Attr::kTrigMPri: return std::to_string(def.trigmpri);
    case Attr::kTrigData: return def.trigdata;
    case Attr::kInitQ: return def.initq;
    case Attr::kProcess: return def.process;
    case Attr::kPropCtl: return PropCtlText(def.propctl);
    case Attr::kCurDepth: return std::to_string(status.curdepth);
    case Attr::kIpProcs: return std::to_string(status.ipprocs);
    case Attr::kOpProcs: return std::to_string(status.opprocs);
    default: return "";
  }
}

// Attributes that do not belong to the queue manager yield an empty string, as in the other two
// overloads, and not an error.
std::string DisplayValue(const QmgrAttrs& attrs, Attr attr) {
  switch (attr) {
    case Attr::kDescr: return attrs.descr;
    case Attr::kMaxMsgL: return std::to_string(attrs.maxmsgl);
    case Attr::kCcsid: return std::to_string(attrs.ccsid);
    case Attr::kDeadQ: return attrs.deadq;
    case Attr::kDefXmitQ: return attrs.defxmitq;
    case Attr::kCmdServ: return Enabled(attrs.cmdserv);
    case Attr::kPlatform: return "UNIX";
    case Attr::kCrDate: return attrs.crdate;
    case Attr::kCrTime: return attrs.crtime;
    default: return "";
  }
}

void ApplySetting(const Setting& s, ProcessDef* def) {
  switch (s.attr) {
    case Attr::kDescr: def->descr = s.text; break;
    // The type is kept as a number, even when the command gave the word UNIX.
    case Attr::kApplType: def->appltype = static_cast<int32_t>(s.number); break;
    case Attr::kApplicId: def->applicid = s.text; break;
    case Attr::kEnvrData: def->envrdata = s.text; break;
    case Attr::kUserData: def->userdata = s.text; break;
    default: break;  // not a process attribute: the parser refuses it
  }
}

std::string DisplayValue(const ProcessDef& def, Attr attr) {
  switch (attr) {
    case Attr::kDescr: return def.descr;
    // UNIX is the one type shown by name; others appear as their number, so APPLTYPE(25) reads
    // back as 25.
    case Attr::kApplType: return def.appltype == MQAT_UNIX ? "UNIX" : std::to_string(def.appltype);
    case Attr::kApplicId: return def.applicid;
    case Attr::kEnvrData: return def.envrdata;
    case Attr::kUserData: return def.userdata;
    default: return "";
  }
}

std::string DisplayLine(const AttrInfo& info, std::string_view value) {
  // The attribute's choices hold the word for a set flag first and the word for a cleared one
  // second. The word replaces the whole NAME(VALUE) form, and a value other than "1" counts as
  // cleared.
  if (info.kind == ValueKind::kFlag) return "   " + std::string(info.choices[value == "1" ? 0 : 1]);
  return AttributeLine(info.name, value);
}

// Indents by three blanks and adds the value as it is, without quotes: MAXDEPTH and 5 give "
// MAXDEPTH(5)", and an empty value still keeps its parentheses, as in "   ENVRDATA()".
std::string AttributeLine(std::string_view name, std::string_view value) {
  std::string line = "   ";
  line.append(name).append("(").append(value).append(")");
  return line;
}

}  // namespace kqm::mqsc
