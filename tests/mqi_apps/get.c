/* get QMGR QUEUE [WAIT_MS]: gets every message and prints its data, one a line; MQGMO version 4
 * with ReturnedLength checked against DataLength. */
#include "common.h"

/* Drains a queue destructively, one message per pass, until a wait ends with nothing arriving. A
   mismatch between the two reported lengths ends the run with status 1 before that message is
   printed. */
int main(int argc, char** argv) {
  MQHCONN hconn;
  MQHOBJ hobj;
  MQLONG cc, rc;
  MQOD od = {MQOD_DEFAULT};
  MQCHAR48 qmgr;
  char buffer[1024];
  if (argc < 3) return 2;
  set_name(qmgr, sizeof qmgr, argv[1]);
  MQCONN(qmgr, &hconn, &cc, &rc);
  ok("MQCONN", cc, rc);
  set_name(od.ObjectName, sizeof od.ObjectName, argv[2]);
  MQOPEN(hconn, &od, MQOO_INPUT_AS_Q_DEF | MQOO_FAIL_IF_QUIESCING, &hobj, &cc, &rc);
  ok("MQOPEN", cc, rc);
  for (;;) {
    /* Fresh for each pass, because MQGET fills in MsgId and CorrelId and the default match options
       would then look for that same message again. */
    MQMD md = {MQMD_DEFAULT};
    MQGMO gmo = {MQGMO_DEFAULT};
    MQLONG length = 0;
    gmo.Version = MQGMO_VERSION_4;
    gmo.Options = MQGMO_WAIT | MQGMO_CONVERT | MQGMO_NO_SYNCPOINT | MQGMO_FAIL_IF_QUIESCING;
    /* Milliseconds, applied to each MQGET separately: 2000 allows two seconds of silence, not two
       seconds in all. */
    gmo.WaitInterval = argc > 3 ? atoi(argv[3]) : 500;
    MQGET(hconn, hobj, &md, &gmo, (MQLONG)sizeof buffer, buffer, &length, &cc, &rc);
    if (rc == MQRC_NO_MSG_AVAILABLE) break;
    ok("MQGET", cc, rc);
    if (gmo.ReturnedLength != length) {
      fprintf(stderr, "ReturnedLength %d, DataLength %d\n", (int)gmo.ReturnedLength, (int)length);
      return 1;
    }
    printf("%.*s\n", (int)length, buffer);
  }
  MQCLOSE(hconn, &hobj, MQCO_NONE, &cc, &rc);
  ok("MQCLOSE", cc, rc);
  MQDISC(&hconn, &cc, &rc);
  ok("MQDISC", cc, rc);
  return 0;
}
