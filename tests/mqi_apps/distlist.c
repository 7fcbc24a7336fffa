/* distlist QMGR TEXT QUEUE...: puts TEXT to every QUEUE in one MQPUT through a distribution
 * list, with MQPMR records that receive each queue's MsgId, and prints each queue's reason. */
#include "common.h"

/* Opens several queues as one object and sends them the same text with a single put. The object
   records name the queues, and the response and message records run parallel to them, so index i
   means the same queue in each array. Both calls share the response records, so the put's reasons
   can replace those of the open. The arrays have a fixed size, which limits how many queues one
   run accepts. */
#define MAX_QUEUES 8

int main(int argc, char** argv) {
  MQHCONN hconn;
  MQHOBJ hobj;
  MQLONG cc, rc;
  MQOD od = {MQOD_DEFAULT};
  MQMD md = {MQMD_DEFAULT};
  MQPMO pmo = {MQPMO_DEFAULT};
  MQOR ors[MAX_QUEUES];
  MQRR rrs[MAX_QUEUES];
  MQBYTE24 msg_ids[MAX_QUEUES]; /* records holding the MsgId field only */
  MQCHAR48 qmgr;
  /* The program name, QMGR and TEXT come before the queues: with two queues argc is 5 and n is 2. */
  int i, n = argc - 3;
  if (n < 1 || n > MAX_QUEUES) return 2;
  set_name(qmgr, sizeof qmgr, argv[1]);
  MQCONN(qmgr, &hconn, &cc, &rc);
  ok("MQCONN", cc, rc);
  for (i = 0; i < n; i++) {
    memset(&ors[i], 0, sizeof ors[i]);
    set_name(ors[i].ObjectName, sizeof ors[i].ObjectName, argv[3 + i]);
    rrs[i].CompCode = MQCC_OK;
    rrs[i].Reason = MQRC_NONE;
  }
  memset(msg_ids, 0, sizeof msg_ids);
  /* The distribution list fields belong to version 2 of the structure and are not looked at in
     version 1. */
  od.Version = MQOD_VERSION_2;
  od.RecsPresent = n;
  od.ObjectRecPtr = ors;
  od.ResponseRecPtr = rrs;
  MQOPEN(hconn, &od, MQOO_OUTPUT | MQOO_FAIL_IF_QUIESCING, &hobj, &cc, &rc);
  printf("MQOPEN: %s, %d known, %d invalid\n", MQRC_STR(rc), (int)od.KnownDestCount,
         (int)od.InvalidDestCount);
  /* A warning goes on to the put, since some of the queues may have opened. */
  if (cc == MQCC_FAILED) return 1;
  memcpy(md.Format, MQFMT_STRING, (size_t)MQ_FORMAT_LENGTH);
  pmo.Version = MQPMO_VERSION_2;
  pmo.Options = MQPMO_NO_SYNCPOINT | MQPMO_NEW_MSG_ID;
  pmo.RecsPresent = n;
  pmo.PutMsgRecFields = MQPMRF_MSG_ID;
  pmo.PutMsgRecPtr = msg_ids;
  pmo.ResponseRecPtr = rrs;
  MQPUT(hconn, hobj, &md, &pmo, (MQLONG)strlen(argv[2]), argv[2], &cc, &rc);
  printf("MQPUT: %s, %d known, %d invalid\n", MQRC_STR(rc), (int)pmo.KnownDestCount,
         (int)pmo.InvalidDestCount);
  for (i = 0; i < n; i++) {
    /* The response records are filled in only with this reason; otherwise the one reason printed
       above holds for every queue. */
    if (rc == MQRC_MULTIPLE_REASONS) {
      printf("  %s: %s\n", argv[3 + i], MQRC_STR(rrs[i].Reason));
    }
    if (i > 0 && memcmp(msg_ids[i], msg_ids[0], sizeof msg_ids[0]) == 0) {
      printf("  %s: same MsgId as %s\n", argv[3 + i], argv[3]);
    }
  }
  MQCLOSE(hconn, &hobj, MQCO_NONE, &cc, &rc);
  ok("MQCLOSE", cc, rc);
  MQDISC(&hconn, &cc, &rc);
  ok("MQDISC", cc, rc);
  return 0;
}
