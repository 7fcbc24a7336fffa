/* A plain C client of the MQI, built against cmqc.h as any C program would be: connects to the
 * default queue manager, puts a message with the default structures, gets it back by MsgId,
 * inquires the depth, and checks the codes. Exits 0 when all went as expected. */
#include <cmqc.h>
#include <stdio.h>
#include <string.h>

static int failed(const char* what, MQLONG cc, MQLONG rc) {
  fprintf(stderr, "%s: CC=%d RC=%d\n", what, (int)cc, (int)rc);
  return 1;
}

int main(void) {
  MQHCONN hconn = MQHC_UNUSABLE_HCONN;
  MQHOBJ hobj = MQHO_UNUSABLE_HOBJ;
  MQLONG cc, rc, length = 0;
  MQCHAR48 qmgr = "";
  MQOD od = {MQOD_DEFAULT};
  MQMD md = {MQMD_DEFAULT};
  MQMD got = {MQMD_DEFAULT};
  MQPMO pmo = {MQPMO_DEFAULT};
  MQGMO gmo = {MQGMO_DEFAULT};
  char text[] = "hello from C";
  char buffer[64];
  MQLONG selector = MQIA_CURRENT_Q_DEPTH, depth = -1;

  MQCONN(qmgr, &hconn, &cc, &rc);
  if (cc != MQCC_OK) return failed("MQCONN", cc, rc);
  strncpy(od.ObjectName, "KORVANE.IN", MQ_Q_NAME_LENGTH);
  MQOPEN(hconn, &od, MQOO_OUTPUT | MQOO_INPUT_SHARED | MQOO_INQUIRE, &hobj, &cc, &rc);
  if (cc != MQCC_OK) return failed("MQOPEN", cc, rc);
  memcpy(md.Format, MQFMT_STRING, MQ_FORMAT_LENGTH);
  MQPUT(hconn, hobj, &md, &pmo, (MQLONG)strlen(text), text, &cc, &rc);
  if (cc != MQCC_OK) return failed("MQPUT", cc, rc);
  MQINQ(hconn, hobj, 1, &selector, 1, &depth, 0, NULL, &cc, &rc);
  if (cc != MQCC_OK || depth != 1) return failed("MQINQ", cc, rc);
  memcpy(got.MsgId, md.MsgId, sizeof got.MsgId);
  gmo.Options = MQGMO_WAIT;
  gmo.WaitInterval = 1000;
  MQGET(hconn, hobj, &got, &gmo, sizeof buffer, buffer, &length, &cc, &rc);
  if (cc != MQCC_OK) return failed("MQGET", cc, rc);
  if (length != (MQLONG)strlen(text) || memcmp(buffer, text, (size_t)length) != 0) {
    return failed("MQGET data", cc, rc);
  }
  MQCMIT(hconn, &cc, &rc);
  if (cc != MQCC_OK) return failed("MQCMIT", cc, rc);
  MQCLOSE(hconn, &hobj, MQCO_NONE, &cc, &rc);
  if (cc != MQCC_OK) return failed("MQCLOSE", cc, rc);
  MQDISC(&hconn, &cc, &rc);
  if (cc != MQCC_OK) return failed("MQDISC", cc, rc);
  printf("C client OK\n");
  return 0;
}
