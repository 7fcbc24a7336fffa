/* triggered MQTMC2: a server that a trigger monitor starts. Its one argument is the MQTMC2 of the
 * trigger message; it writes the fields to the file that the process's USERDATA names, then
 * connects to the queue manager the MQTMC2 names, opens the queue for input and gets every message
 * until none has come for 1.5 seconds, appending "got: DATA" lines, and ends with "done". A bad
 * argument ends it with status 2. */
#include "common.h"

/* Copies a blank-padded field of the MQTMC2 into `out` without its trailing blanks. */
static void field(const MQCHAR* from, size_t size, char* out) {
  memcpy(out, from, size);
  out[size] = '\0';
  while (size > 0 && out[size - 1] == ' ') out[--size] = '\0';
}

int main(int argc, char** argv) {
  MQTMC2 tmc;
  char qname[49], process[49], trigdata[65], appltype[5], applid[257], envdata[129], userdata[129];
  char qmgr_name[49], data[1024];
  MQHCONN hconn;
  MQHOBJ hobj;
  MQLONG cc, rc;
  MQOD od = {MQOD_DEFAULT};
  MQCHAR48 qmgr;
  FILE* out;
  if (argc != 2 || strlen(argv[1]) != sizeof tmc) return 2;
  memcpy(&tmc, argv[1], sizeof tmc);
  if (memcmp(tmc.StrucId, MQTMC_STRUC_ID, 4) != 0 || memcmp(tmc.Version, MQTMC_VERSION_2, 4) != 0) return 2;
  field(tmc.QName, sizeof tmc.QName, qname);
  field(tmc.ProcessName, sizeof tmc.ProcessName, process);
  field(tmc.TriggerData, sizeof tmc.TriggerData, trigdata);
  memcpy(appltype, tmc.ApplType, 4);
  appltype[4] = '\0';
  field(tmc.ApplId, sizeof tmc.ApplId, applid);
  field(tmc.EnvData, sizeof tmc.EnvData, envdata);
  field(tmc.UserData, sizeof tmc.UserData, userdata);
  field(tmc.QMgrName, sizeof tmc.QMgrName, qmgr_name);
  out = fopen(userdata, "a");
  if (!out) return 2;
  fprintf(out, "QName=%s ProcessName=%s TriggerData=%s ApplType=[%s] EnvData=%s QMgrName=%s\n", qname,
          process, trigdata, appltype, envdata, qmgr_name);
  fflush(out);
  set_name(qmgr, sizeof qmgr, qmgr_name);
  MQCONN(qmgr, &hconn, &cc, &rc);
  ok("MQCONN", cc, rc);
  set_name(od.ObjectName, sizeof od.ObjectName, qname);
  MQOPEN(hconn, &od, MQOO_INPUT_SHARED | MQOO_FAIL_IF_QUIESCING, &hobj, &cc, &rc);
  ok("MQOPEN", cc, rc);
  for (;;) {
    MQMD md = {MQMD_DEFAULT};
    MQGMO gmo = {MQGMO_DEFAULT};
    MQLONG length = 0;
    gmo.Options = MQGMO_WAIT | MQGMO_NO_SYNCPOINT | MQGMO_FAIL_IF_QUIESCING;
    gmo.WaitInterval = 1500;
    MQGET(hconn, hobj, &md, &gmo, (MQLONG)sizeof data - 1, data, &length, &cc, &rc);
    if (rc == MQRC_NO_MSG_AVAILABLE) break;
    ok("MQGET", cc, rc);
    data[length] = '\0';
    fprintf(out, "got: %s\n", data);
    fflush(out);
  }
  MQCLOSE(hconn, &hobj, MQCO_NONE, &cc, &rc);
  ok("MQCLOSE", cc, rc);
  MQDISC(&hconn, &cc, &rc);
  fprintf(out, "done\n");
  fclose(out);
  return 0;
}
