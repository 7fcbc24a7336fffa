/* browse QMGR QUEUE: browses every message and dumps its version-2 descriptor, as a message
 * browser would; every character field must come back blank-padded. */
#include "common.h"

/* Walks a queue with a browse cursor, leaving the messages in place, and prints each descriptor.
   Character fields go through a check that exits with 1 at the first NUL byte, since MQ returns
   them padded with blanks; they have no terminator, so printing is bounded by the field size. The
   loop ends when no message is left, and other failures stop the program through ok. */
static void field(const char* name, const MQCHAR* value, size_t size) {
  size_t i;
  for (i = 0; i < size; i++) {
    if (value[i] == '\0') {
      fprintf(stderr, "%s holds a NUL at %u\n", name, (unsigned)i);
      exit(1);
    }
  }
  printf("  %-16s : '%.*s'\n", name, (int)size, value);
}

int main(int argc, char** argv) {
  MQHCONN hconn;
  MQHOBJ hobj;
  MQLONG cc, rc, options = MQGMO_BROWSE_FIRST;
  MQOD od = {MQOD_DEFAULT};
  MQCHAR48 qmgr;
  char buffer[256];
  if (argc < 3) return 2;
  set_name(qmgr, sizeof qmgr, argv[1]);
  MQCONN(qmgr, &hconn, &cc, &rc);
  ok("MQCONN", cc, rc);
  set_name(od.ObjectName, sizeof od.ObjectName, argv[2]);
  MQOPEN(hconn, &od, MQOO_BROWSE, &hobj, &cc, &rc);
  ok("MQOPEN", cc, rc);
  for (;;) {
    /* Set up afresh for each message: the MsgId and CorrelId returned by one get would otherwise
       select the next. */
    MQMD2 md = {MQMD2_DEFAULT};
    MQGMO gmo = {MQGMO_DEFAULT};
    MQLONG length = 0;
    gmo.Options = options | MQGMO_ACCEPT_TRUNCATED_MSG;
    MQGET(hconn, hobj, &md, &gmo, (MQLONG)sizeof buffer, buffer, &length, &cc, &rc);
    if (rc == MQRC_NO_MSG_AVAILABLE) break;
    /* A message over 256 bytes is cut and comes back as a warning, which ok would treat as an
       error, so only a real failure goes there. */
    if (cc == MQCC_FAILED) ok("MQGET", cc, rc);
    /* Moves the cursor on from here; with BROWSE_FIRST kept, the loop would return the first
       message forever. */
    options = MQGMO_BROWSE_NEXT;
    printf("message: %d bytes\n", (int)length);
    printf("  %-16s : %d\n", "Version", (int)md.Version);
    printf("  %-16s : %d\n", "MsgType", (int)md.MsgType);
    printf("  %-16s : %d\n", "Persistence", (int)md.Persistence);
    field("Format", md.Format, sizeof md.Format);
    field("ReplyToQ", md.ReplyToQ, sizeof md.ReplyToQ);
    field("ReplyToQMgr", md.ReplyToQMgr, sizeof md.ReplyToQMgr);
    field("UserIdentifier", md.UserIdentifier, sizeof md.UserIdentifier);
    field("ApplIdentityData", md.ApplIdentityData, sizeof md.ApplIdentityData);
    field("PutApplName", md.PutApplName, sizeof md.PutApplName);
    field("PutDate", md.PutDate, sizeof md.PutDate);
    field("PutTime", md.PutTime, sizeof md.PutTime);
    field("ApplOriginData", md.ApplOriginData, sizeof md.ApplOriginData);
    printf("  %-16s : %d\n", "MsgSeqNumber", (int)md.MsgSeqNumber);
  }
  MQCLOSE(hconn, &hobj, MQCO_NONE, &cc, &rc);
  ok("MQCLOSE", cc, rc);
  MQDISC(&hconn, &cc, &rc);
  ok("MQDISC", cc, rc);
  return 0;
}
