/* threads QMGR QUEUE: two threads, each with its own connection and unit of work. Thread A puts
 * "a" under syncpoint and commits; thread B puts "b" under syncpoint and backs out. A handle made
 * on one thread is refused on another (MQRC_HCONN_ERROR) unless it was made shared. Prints what
 * the queue holds afterwards. */
#include <pthread.h>

#include "common.h"

static const char* g_qmgr;
static const char* g_queue;
static MQHCONN g_unshared = MQHC_UNUSABLE_HCONN;

static void* worker(void* arg) {
  const char* text = (const char*)arg;
  MQHCONN hconn;
  MQHOBJ hobj;
  MQLONG cc, rc;
  MQOD od = {MQOD_DEFAULT};
  MQMD md = {MQMD_DEFAULT};
  MQPMO pmo = {MQPMO_DEFAULT};
  MQCHAR48 qmgr;
  set_name(qmgr, sizeof qmgr, g_qmgr);
  MQCONN(qmgr, &hconn, &cc, &rc);
  ok("thread MQCONN", cc, rc);
  set_name(od.ObjectName, sizeof od.ObjectName, g_queue);
  MQOPEN(hconn, &od, MQOO_OUTPUT, &hobj, &cc, &rc);
  ok("thread MQOPEN", cc, rc);
  pmo.Options = MQPMO_SYNCPOINT;
  MQPUT(hconn, hobj, &md, &pmo, 1, (PMQVOID)text, &cc, &rc);
  ok("thread MQPUT", cc, rc);
  if (text[0] == 'a') {
    MQCMIT(hconn, &cc, &rc);
    ok("thread MQCMIT", cc, rc);
  } else {
    MQBACK(hconn, &cc, &rc);
    ok("thread MQBACK", cc, rc);
    /* The main thread's unshared handle is not this thread's. */
    MQCMIT(g_unshared, &cc, &rc);
    expect("MQCMIT on another thread's handle", cc, rc, MQCC_FAILED, MQRC_HCONN_ERROR);
  }
  MQCLOSE(hconn, &hobj, MQCO_NONE, &cc, &rc);
  MQDISC(&hconn, &cc, &rc);
  ok("thread MQDISC", cc, rc);
  return NULL;
}

int main(int argc, char** argv) {
  pthread_t a, b;
  MQLONG cc, rc;
  MQCHAR48 qmgr;
  if (argc < 3) return 2;
  g_qmgr = argv[1];
  g_queue = argv[2];
  set_name(qmgr, sizeof qmgr, g_qmgr);
  MQCONN(qmgr, &g_unshared, &cc, &rc);
  ok("MQCONN", cc, rc);
  if (pthread_create(&a, NULL, worker, (void*)"a") != 0) return 1;
  pthread_join(a, NULL);
  if (pthread_create(&b, NULL, worker, (void*)"b") != 0) return 1;
  pthread_join(b, NULL);
  MQDISC(&g_unshared, &cc, &rc);
  ok("MQDISC", cc, rc);
  printf("threads done\n");
  return 0;
}
