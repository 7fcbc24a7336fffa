// MQTM and MQTMC2 (tested by trigger_message_test.cc).
#include "kqm/trigger/trigger_message.h"

#include <cstring>

#include "kqm/store/message_context.h"

namespace kqm {
namespace {

// Copies a fixed field into a character field of the same size, blank-padded from the first NUL.
template <size_t N>
void CopyChars(char (&to)[N], const char (&from)[N]) {
  // Going through FieldText drops whatever follows a NUL. Sharing N between both parameters makes
  // a pair of fields of unequal size fail to compile.
  SetField(to, FieldText(from));
}

}  // namespace

MQTM BuildTriggerMessage(const QueueDef& queue, const ProcessDef& process) {
  // The default supplies StrucId and Version, which IsTriggerMessage checks and which nothing
  // below sets.
  MQTM tm = {MQTM_DEFAULT};
  SetField(tm.QName, queue.name);
  SetField(tm.ProcessName, process.name);
  SetField(tm.TriggerData, queue.trigdata);
  tm.ApplType = process.appltype;
  SetField(tm.ApplId, process.applicid);
  SetField(tm.EnvData, process.envrdata);
  SetField(tm.UserData, process.userdata);
  return tm;
}

MQMD TriggerMessageDescriptor(const std::string& qmgr_name) {
  MQMD md = {MQMD_DEFAULT};
  md.Version = MQMD_VERSION_2;
  md.MsgType = MQMT_DATAGRAM;
  md.Persistence = MQPER_NOT_PERSISTENT;
  md.Priority = MQPRI_PRIORITY_AS_Q_DEF;
  md.Encoding = MQENC_NATIVE;
  md.CodedCharSetId = MQCCSI_Q_MGR;
  // The constant fills all 8 bytes of Format, trailing blanks included, so no padding is needed
  // and its NUL is left out.
  memcpy(md.Format, MQFMT_TRIGGER, sizeof md.Format);
  SetField(md.ReplyToQ, "");
  SetField(md.ReplyToQMgr, qmgr_name);
  SetField(md.UserIdentifier, "");
  SetField(md.ApplIdentityData, "");
  md.PutApplType = MQAT_QMGR;
  SetField(md.PutApplName, qmgr_name);
  SetPutDateTime(md.PutDate, md.PutTime);
  SetField(md.ApplOriginData, "");
  return md;
}

MQTMC2 BuildTmc2(const MQTM& tm, const std::string& qmgr_name) {
  // StrucId and Version come from the default; version 2 is the one that has QMgrName.
  MQTMC2 tmc = {MQTMC2_DEFAULT};
  CopyChars(tmc.QName, tm.QName);
  CopyChars(tmc.ProcessName, tm.ProcessName);
  CopyChars(tmc.TriggerData, tm.TriggerData);
  SetField(tmc.ApplType, "");  // always blanks, whatever the MQTM's ApplType
  CopyChars(tmc.ApplId, tm.ApplId);
  CopyChars(tmc.EnvData, tm.EnvData);
  CopyChars(tmc.UserData, tm.UserData);
  SetField(tmc.QMgrName, qmgr_name);
  return tmc;
}

bool IsTriggerMessage(const void* data, size_t length) {
  // Must precede the copy, which reads sizeof(MQTM) bytes. Longer data passes, and the excess is
  // ignored.
  if (length < sizeof(MQTM)) return false;
  MQTM tm;
  // Copying to a local lets `data` have any alignment.
  memcpy(&tm, data, sizeof tm);
  return memcmp(tm.StrucId, MQTM_STRUC_ID, sizeof tm.StrucId) == 0 && tm.Version == MQTM_VERSION_1;
}

}  // namespace kqm
