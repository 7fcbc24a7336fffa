// MQCRTMH and MQDLTMH: making and deleting message handles (kqm/mqi/message_handles.h).
// Tests: mqi/message_properties_test.cc.
#include "kqm/mqi/message_handles.h"
#include "kqm/mqi/property_structs.h"
#include "kqm/mqi/structs.h"

using namespace kqm;

// The handle is created under Hconn, which is how MQDISC can later delete those a connection still
// owns. Nothing is written to pHmsg until every check has passed.
extern "C" void MQCRTMH(MQHCONN Hconn, PMQVOID pCrtMsgHOpts, PMQHMSG pHmsg, PMQLONG pCompCode,
                        PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    MQLONG reason = CheckPropertyHconn(Hconn);
    if (reason != MQRC_NONE) return SetReason(pCompCode, pReason, reason);
    MQCMHO opts;
    if ((reason = ReadOptions(pCrtMsgHOpts, MQCMHO_STRUC_ID, &opts, MQRC_CMHO_ERROR)) != 0) {
      return SetReason(pCompCode, pReason, reason);
    }
    // Refuses unknown bits, and both validation options together. With neither set the handle is
    // created as validating, since only MQCMHO_NO_VALIDATION turns that off.
    if ((opts.Options & ~(MQCMHO_VALIDATE | MQCMHO_NO_VALIDATION)) ||
        (opts.Options & MQCMHO_VALIDATE && opts.Options & MQCMHO_NO_VALIDATION)) {
      return SetReason(pCompCode, pReason, MQRC_OPTIONS_ERROR);
    }
    if (!pHmsg) return SetReason(pCompCode, pReason, MQRC_HMSG_ERROR);
    *pHmsg = CreateMessageHandle(Hconn, !(opts.Options & MQCMHO_NO_VALIDATION));
    SetReason(pCompCode, pReason, MQRC_NONE);
  });
}

// Unlike MQCRTMH, this tests pHmsg before the options, so a call wrong in both gets
// MQRC_HMSG_ERROR.
extern "C" void MQDLTMH(MQHCONN Hconn, PMQHMSG pHmsg, PMQVOID pDltMsgHOpts, PMQLONG pCompCode,
                        PMQLONG pReason) {
  Guarded(pCompCode, pReason, [&] {
    MQLONG reason = CheckPropertyHconn(Hconn);
    if (reason != MQRC_NONE) return SetReason(pCompCode, pReason, reason);
    if (!pHmsg) return SetReason(pCompCode, pReason, MQRC_HMSG_ERROR);
    MQDMHO opts;
    if ((reason = ReadOptions(pDltMsgHOpts, MQDMHO_STRUC_ID, &opts, MQRC_DMHO_ERROR)) != 0) {
      return SetReason(pCompCode, pReason, reason);
    }
    if (opts.Options != MQDMHO_NONE) return SetReason(pCompCode, pReason, MQRC_OPTIONS_ERROR);
    // The caller's handle becomes MQHM_UNUSABLE_HMSG only after the deletion succeeds; a refused
    // call leaves it as it was.
    if ((reason = DeleteMessageHandle(*pHmsg, Hconn)) != MQRC_NONE) {
      return SetReason(pCompCode, pReason, reason);
    }
    *pHmsg = MQHM_UNUSABLE_HMSG;
    SetReason(pCompCode, pReason, MQRC_NONE);
  });
}
