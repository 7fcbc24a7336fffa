/* set QMGR QUEUE: inhibits puts to QUEUE with MQSET, sees MQPUT refused with
 * MQRC_PUT_INHIBITED, allows them again; then MQBEGIN (no external resource managers: a warning),
 * a put with MQPMO_ASYNC_RESPONSE and its MQSTAT report. */
#include "common.h"

/* Uses one connection and one queue handle to check first the put-inhibit attribute and then an
   asynchronous put inside a unit of work. Order matters: puts must be allowed again before the
   second half, and MQSTAT is asked only after the commit. */
int main(int argc, char** argv) {
  MQHCONN hconn;
  MQHOBJ hobj;
  MQLONG cc, rc;
  MQOD od = {MQOD_DEFAULT};
  MQMD md = {MQMD_DEFAULT};
  MQPMO pmo = {MQPMO_DEFAULT};
  MQBO bo = {MQBO_DEFAULT};
  MQSTS sts = {MQSTS_DEFAULT};
  MQCHAR48 qmgr;
  MQLONG selector = MQIA_INHIBIT_PUT, value = MQQA_PUT_INHIBITED, inhibited = -1;
  if (argc < 3) return 2;
  set_name(qmgr, sizeof qmgr, argv[1]);
  MQCONN(qmgr, &hconn, &cc, &rc);
  ok("MQCONN", cc, rc);
  set_name(od.ObjectName, sizeof od.ObjectName, argv[2]);
  /* One handle serves MQPUT, MQSET and MQINQ, and each needs its own open option. */
  MQOPEN(hconn, &od, MQOO_OUTPUT | MQOO_SET | MQOO_INQUIRE, &hobj, &cc, &rc);
  ok("MQOPEN", cc, rc);
  /* One selector, one integer value and no character data, hence the zero length and NULL. */
  MQSET(hconn, hobj, 1, &selector, 1, &value, 0, NULL, &cc, &rc);
  ok("MQSET inhibit", cc, rc);
  MQINQ(hconn, hobj, 1, &selector, 1, &inhibited, 0, NULL, &cc, &rc);
  ok("MQINQ", cc, rc);
  printf("InhibitPut=%s\n", inhibited == MQQA_PUT_INHIBITED ? "inhibited" : "allowed");
  MQPUT(hconn, hobj, &md, &pmo, 1, "x", &cc, &rc);
  expect("MQPUT while inhibited", cc, rc, MQCC_FAILED, MQRC_PUT_INHIBITED);
  printf("MQPUT refused with %s\n", MQRC_STR(rc));
  value = MQQA_PUT_ALLOWED;
  MQSET(hconn, hobj, 1, &selector, 1, &value, 0, NULL, &cc, &rc);
  ok("MQSET allow", cc, rc);
  /* Neither allowed nor inhibited, so MQSET must refuse it; the queue stays open to puts. */
  value = 7;
  MQSET(hconn, hobj, 1, &selector, 1, &value, 0, NULL, &cc, &rc);
  expect("MQSET bad value", cc, rc, MQCC_FAILED, MQRC_INHIBIT_VALUE_ERROR);

  MQBEGIN(hconn, &bo, &cc, &rc);
  /* A warning, not a failure: the unit of work has started. */
  expect("MQBEGIN", cc, rc, MQCC_WARNING, MQRC_NO_EXTERNAL_PARTICIPANTS);
  printf("MQBEGIN: %s\n", MQRC_STR(rc));
  /* With an asynchronous response, MQPUT may return before the outcome is known, so its completion
     code alone does not prove success; the counts from MQSTAT do the reporting. */
  pmo.Options = MQPMO_SYNCPOINT | MQPMO_ASYNC_RESPONSE;
  MQPUT(hconn, hobj, &md, &pmo, 5, "async", &cc, &rc);
  ok("MQPUT async", cc, rc);
  MQCMIT(hconn, &cc, &rc);
  ok("MQCMIT", cc, rc);
  MQSTAT(hconn, MQSTAT_TYPE_ASYNC_ERROR, &sts, &cc, &rc);
  ok("MQSTAT", cc, rc);
  printf("MQSTAT: %d succeeded, %d warned, %d failed\n", (int)sts.PutSuccessCount,
         (int)sts.PutWarningCount, (int)sts.PutFailureCount);
  MQCLOSE(hconn, &hobj, MQCO_NONE, &cc, &rc);
  MQDISC(&hconn, &cc, &rc);
  ok("MQDISC", cc, rc);
  return 0;
}
