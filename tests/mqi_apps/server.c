/* server QMGR QUEUE COUNT: a request server. It holds QUEUE for exclusive input (no other
 * program may get from it while it runs), and answers COUNT requests: each reply goes with
 * MQPUT1 to the request's ReplyToQ on its ReplyToQMgr, with the request's data prefixed by
 * "echo: ", CorrelId = the request's MsgId, MsgType reply. A request without a ReplyToQ is
 * reported and dropped. */
#include "common.h"

int main(int argc, char** argv) {
  MQHCONN hconn;
  MQHOBJ hobj;
  MQLONG cc, rc;
  MQOD od = {MQOD_DEFAULT};
  MQCHAR48 qmgr;
  char request[1024], reply[1100];
  int count, answered = 0;
  if (argc < 4) return 2;
  count = atoi(argv[3]);
  set_name(qmgr, sizeof qmgr, argv[1]);
  MQCONN(qmgr, &hconn, &cc, &rc);
  ok("MQCONN", cc, rc);
  set_name(od.ObjectName, sizeof od.ObjectName, argv[2]);
  MQOPEN(hconn, &od, MQOO_INPUT_EXCLUSIVE | MQOO_FAIL_IF_QUIESCING, &hobj, &cc, &rc);
  ok("MQOPEN", cc, rc);
  printf("server: serving %s\n", argv[2]);
  fflush(stdout);
  while (answered < count) {
    MQMD md = {MQMD_DEFAULT};
    MQGMO gmo = {MQGMO_DEFAULT};
    MQLONG length = 0;
    gmo.Options = MQGMO_WAIT | MQGMO_SYNCPOINT | MQGMO_CONVERT | MQGMO_FAIL_IF_QUIESCING;
    gmo.WaitInterval = 60000;
    MQGET(hconn, hobj, &md, &gmo, (MQLONG)sizeof request, request, &length, &cc, &rc);
    if (rc == MQRC_NO_MSG_AVAILABLE) break;
    ok("MQGET", cc, rc);
    if (md.ReplyToQ[0] == ' ' || md.ReplyToQ[0] == '\0') {
      fprintf(stderr, "server: request without ReplyToQ dropped\n");
    } else {
      MQOD rod = {MQOD_DEFAULT};
      MQMD rmd = {MQMD_DEFAULT};
      MQPMO pmo = {MQPMO_DEFAULT};
      int n = snprintf(reply, sizeof reply, "echo: %.*s", (int)length, request);
      memcpy(rod.ObjectName, md.ReplyToQ, sizeof rod.ObjectName);
      memcpy(rod.ObjectQMgrName, md.ReplyToQMgr, sizeof rod.ObjectQMgrName);
      rmd.MsgType = MQMT_REPLY;
      memcpy(rmd.CorrelId, md.MsgId, sizeof rmd.CorrelId);
      memcpy(rmd.Format, MQFMT_STRING, (size_t)MQ_FORMAT_LENGTH);
      rmd.Persistence = md.Persistence;
      pmo.Options = MQPMO_SYNCPOINT | MQPMO_NEW_MSG_ID | MQPMO_FAIL_IF_QUIESCING;
      MQPUT1(hconn, &rod, &rmd, &pmo, (MQLONG)n, reply, &cc, &rc);
      ok("MQPUT1", cc, rc);
    }
    MQCMIT(hconn, &cc, &rc);
    ok("MQCMIT", cc, rc);
    answered++;
  }
  printf("server: answered %d\n", answered);
  MQCLOSE(hconn, &hobj, MQCO_NONE, &cc, &rc);
  ok("MQCLOSE", cc, rc);
  MQDISC(&hconn, &cc, &rc);
  ok("MQDISC", cc, rc);
  return 0;
}
