/* put QMGR QUEUE TEXT...: puts each TEXT as a string message. */
#include "common.h"

/* Opens the queue once and sends each remaining argument as its own message, outside any unit of
   work, so messages already put stay on the queue if a later one fails. */
int main(int argc, char** argv) {
  MQHCONN hconn;
  MQHOBJ hobj;
  MQLONG cc, rc;
  MQOD od = {MQOD_DEFAULT};
  MQCHAR48 qmgr;
  int i;
  if (argc < 4) return 2;
  set_name(qmgr, sizeof qmgr, argv[1]);
  MQCONN(qmgr, &hconn, &cc, &rc);
  ok("MQCONN", cc, rc);
  set_name(od.ObjectName, sizeof od.ObjectName, argv[2]);
  MQOPEN(hconn, &od, MQOO_OUTPUT | MQOO_FAIL_IF_QUIESCING, &hobj, &cc, &rc);
  ok("MQOPEN", cc, rc);
  for (i = 3; i < argc; i++) {
    MQMD md = {MQMD_DEFAULT};
    MQPMO pmo = {MQPMO_DEFAULT};
    /* Format is a fixed blank-padded field without a terminator; marking the data as a string lets
       a getter ask for conversion. */
    memcpy(md.Format, MQFMT_STRING, (size_t)MQ_FORMAT_LENGTH);
    pmo.Options = MQPMO_NO_SYNCPOINT | MQPMO_FAIL_IF_QUIESCING | MQPMO_NEW_MSG_ID;
    MQPUT(hconn, hobj, &md, &pmo, (MQLONG)strlen(argv[i]), argv[i], &cc, &rc);
    ok("MQPUT", cc, rc);
  }
  MQCLOSE(hconn, &hobj, MQCO_NONE, &cc, &rc);
  ok("MQCLOSE", cc, rc);
  MQDISC(&hconn, &cc, &rc);
  ok("MQDISC", cc, rc);
  return 0;
}
