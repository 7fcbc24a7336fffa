/* connx QMGR: connects with MQCONNX the way a client application does (an MQCD naming a
 * channel and connection, an MQCSP with a user id and password, MQCNO version 5), then puts and
 * gets one message on a temporary dynamic queue. */
#include <cmqxc.h>

#include "common.h"

int main(int argc, char** argv) {
  MQHCONN hconn;
  MQHOBJ hobj;
  MQLONG cc, rc, length = 0;
  MQCNO cno = {MQCNO_DEFAULT};
  MQCD cd = {MQCD_CLIENT_CONN_DEFAULT};
  MQCSP csp = {MQCSP_DEFAULT};
  MQOD od = {MQOD_DEFAULT};
  MQMD md = {MQMD_DEFAULT};
  MQPMO pmo = {MQPMO_DEFAULT};
  MQGMO gmo = {MQGMO_DEFAULT};
  MQCHAR48 qmgr;
  char user[] = "app", password[] = "not-a-secret", buffer[32];
  static const MQBYTE24 no_id = {0};
  if (argc < 2) return 2;
  set_name(qmgr, sizeof qmgr, argv[1]);
  strncpy(cd.ChannelName, "APP.SVRCONN", MQ_CHANNEL_NAME_LENGTH);
  strncpy(cd.ConnectionName, "localhost(1414)", MQ_CONN_NAME_LENGTH);
  cd.Version = MQCD_VERSION_6;
  csp.AuthenticationType = MQCSP_AUTH_USER_ID_AND_PWD;
  csp.CSPUserIdPtr = user;
  csp.CSPUserIdLength = (MQLONG)strlen(user);
  csp.CSPPasswordPtr = password;
  csp.CSPPasswordLength = (MQLONG)strlen(password);
  cno.Version = MQCNO_VERSION_5;
  cno.Options = MQCNO_HANDLE_SHARE_BLOCK;
  cno.ClientConnPtr = &cd;
  cno.SecurityParmsPtr = &csp;
  MQCONNX(qmgr, &cno, &hconn, &cc, &rc);
  ok("MQCONNX", cc, rc);
  if (memcmp(cno.ConnectionId, no_id, sizeof no_id) == 0) {
    fprintf(stderr, "MQCONNX left ConnectionId empty\n");
    return 1;
  }
  strncpy(od.ObjectName, "SYSTEM.DEFAULT.MODEL.QUEUE", MQ_Q_NAME_LENGTH);
  MQOPEN(hconn, &od, MQOO_INPUT_EXCLUSIVE | MQOO_OUTPUT, &hobj, &cc, &rc);
  ok("MQOPEN", cc, rc);
  MQPUT(hconn, hobj, &md, &pmo, 5, "hello", &cc, &rc);
  ok("MQPUT", cc, rc);
  MQGET(hconn, hobj, &md, &gmo, (MQLONG)sizeof buffer, buffer, &length, &cc, &rc);
  ok("MQGET", cc, rc);
  printf("connected with client fields: got '%.*s'\n", (int)length, buffer);
  MQCLOSE(hconn, &hobj, MQCO_NONE, &cc, &rc);
  MQDISC(&hconn, &cc, &rc);
  ok("MQDISC", cc, rc);
  return 0;
}
