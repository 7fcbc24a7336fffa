/* inquire QMGR QUEUE: inquires queue-manager and queue attributes with MQINQ and prints them. */
#include "common.h"

/* Opens the queue manager object and then the queue on one connection, asks each for a list of
   selectors and prints the answers. Both inquiries reuse the same integer and character arrays, so
   the first results must be printed before the second MQINQ. Names come back blank-padded without
   a terminator, so the blanks are cut by length here. */
static void trim_print(const char* name, const char* value, size_t size) {
  while (size > 0 && value[size - 1] == ' ') size--;
  printf("%s=%.*s\n", name, (int)size, value);
}

int main(int argc, char** argv) {
  MQHCONN hconn;
  MQHOBJ hqm, hq;
  MQLONG cc, rc;
  MQOD od = {MQOD_DEFAULT};
  MQCHAR48 qmgr;
  /* Integer answers fill ints in the order of the integer selectors, skipping character ones:
     ints[0] is the CCSID and ints[1] the maximum message length. */
  MQLONG qm_selectors[3] = {MQCA_Q_MGR_NAME, MQIA_CODED_CHAR_SET_ID, MQIA_MAX_MSG_LENGTH};
  MQLONG q_selectors[4] = {MQCA_Q_NAME, MQIA_Q_TYPE, MQIA_CURRENT_Q_DEPTH, MQIA_MAX_Q_DEPTH};
  MQLONG ints[3];
  MQCHAR chars[MQ_Q_MGR_NAME_LENGTH];
  if (argc < 3) return 2;
  set_name(qmgr, sizeof qmgr, argv[1]);
  MQCONN(qmgr, &hconn, &cc, &rc);
  ok("MQCONN", cc, rc);
  od.ObjectType = MQOT_Q_MGR;
  MQOPEN(hconn, &od, MQOO_INQUIRE, &hqm, &cc, &rc);
  ok("MQOPEN qmgr", cc, rc);
  MQINQ(hconn, hqm, 3, qm_selectors, 2, ints, (MQLONG)sizeof chars, chars, &cc, &rc);
  ok("MQINQ qmgr", cc, rc);
  trim_print("QMgrName", chars, sizeof chars);
  printf("CodedCharSetId=%d\nMaxMsgLength=%d\n", (int)ints[0], (int)ints[1]);
  memset(&od, 0, sizeof od);
  {
    /* MQOD_DEFAULT is an initialiser list, so a temporary carries it; without the reset,
       ObjectType would still say queue manager. */
    MQOD init = {MQOD_DEFAULT};
    od = init;
  }
  set_name(od.ObjectName, sizeof od.ObjectName, argv[2]);
  MQOPEN(hconn, &od, MQOO_INQUIRE, &hq, &cc, &rc);
  ok("MQOPEN queue", cc, rc);
  MQINQ(hconn, hq, 4, q_selectors, 3, ints, MQ_Q_NAME_LENGTH, chars, &cc, &rc);
  ok("MQINQ queue", cc, rc);
  trim_print("QName", chars, MQ_Q_NAME_LENGTH);
  printf("QType=%s\nCurrentQDepth=%d\nMaxQDepth=%d\n", MQQT_STR(ints[0]), (int)ints[1],
         (int)ints[2]);
  MQCLOSE(hconn, &hq, MQCO_NONE, &cc, &rc);
  MQCLOSE(hconn, &hqm, MQCO_NONE, &cc, &rc);
  MQDISC(&hconn, &cc, &rc);
  ok("MQDISC", cc, rc);
  return 0;
}
