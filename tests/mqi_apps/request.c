/* request QMGR QUEUE TEXT: puts TEXT as a request whose ReplyToQ is a temporary dynamic queue
 * made from SYSTEM.DEFAULT.MODEL.QUEUE, waits for the reply by CorrelId and prints it. */
#include "common.h"

/* Creates the reply queue before sending, so that its name can travel in the request, then blocks
   on that queue for the matching answer. One message descriptor serves both directions: MQPUT1
   returns the request's MsgId in it, and that becomes the key for the MQGET. */
int main(int argc, char** argv) {
  MQHCONN hconn;
  MQHOBJ reply_q;
  MQLONG cc, rc, length = 0;
  MQOD od = {MQOD_DEFAULT}, model = {MQOD_DEFAULT};
  MQMD md = {MQMD_DEFAULT};
  MQPMO pmo = {MQPMO_DEFAULT};
  MQGMO gmo = {MQGMO_DEFAULT};
  MQCHAR48 qmgr;
  char buffer[1200];
  if (argc < 4) return 2;
  set_name(qmgr, sizeof qmgr, argv[1]);
  MQCONN(qmgr, &hconn, &cc, &rc);
  ok("MQCONN", cc, rc);
  set_name(model.ObjectName, sizeof model.ObjectName, "SYSTEM.DEFAULT.MODEL.QUEUE");
  set_name(model.DynamicQName, sizeof model.DynamicQName, "REQUEST.*");
  /* Opening a model queue creates a dynamic one and writes the generated name over
     model.ObjectName, which is copied to ReplyToQ later. */
  MQOPEN(hconn, &model, MQOO_INPUT_EXCLUSIVE, &reply_q, &cc, &rc);
  ok("MQOPEN model", cc, rc);
  set_name(od.ObjectName, sizeof od.ObjectName, argv[2]);
  md.MsgType = MQMT_REQUEST;
  memcpy(md.Format, MQFMT_STRING, (size_t)MQ_FORMAT_LENGTH);
  memcpy(md.ReplyToQ, model.ObjectName, sizeof md.ReplyToQ);
  /* Outside syncpoint the request is visible at once; held in a unit of work, it could not be
     answered during the wait. */
  pmo.Options = MQPMO_NO_SYNCPOINT | MQPMO_NEW_MSG_ID;
  MQPUT1(hconn, &od, &md, &pmo, (MQLONG)strlen(argv[3]), argv[3], &cc, &rc);
  ok("MQPUT1", cc, rc);
  memcpy(md.CorrelId, md.MsgId, sizeof md.CorrelId);
  memcpy(md.MsgId, MQMI_NONE, sizeof md.MsgId);
  /* MatchOptions is honoured only from version 2. */
  gmo.Version = MQGMO_VERSION_2;
  gmo.MatchOptions = MQMO_MATCH_CORREL_ID;
  gmo.Options = MQGMO_WAIT | MQGMO_CONVERT;
  gmo.WaitInterval = 30000;
  MQGET(hconn, reply_q, &md, &gmo, (MQLONG)sizeof buffer, buffer, &length, &cc, &rc);
  ok("MQGET reply", cc, rc);
  if (md.MsgType != MQMT_REPLY) return 1;
  printf("%.*s\n", (int)length, buffer);
  MQCLOSE(hconn, &reply_q, MQCO_NONE, &cc, &rc);
  ok("MQCLOSE", cc, rc);
  MQDISC(&hconn, &cc, &rc);
  ok("MQDISC", cc, rc);
  return 0;
}
