/* PCF structures and constants of the kqm queue manager (programmable command format).
 *
 * A PCF message is an MQCFH followed by ParameterCount parameter structures (MQCFIN, MQCFST, ...).
 * MQCFST carries StringLength characters after its 20-byte fixed part, padded so that StrucLength is
 * a multiple of 4; use MQCFST_STRUC_LENGTH_FIXED, not sizeof(MQCFST), as the fixed length.
 */
#ifndef KQM_CMQCFC_H_
#define KQM_CMQCFC_H_

#include "cmqc.h"
#include "cmqcfc_constants.h"

#ifdef __cplusplus
extern "C" {
#endif

#define MQCFH_VERSION_2 2
#define MQCFH_VERSION_3 3
#define MQCFH_CURRENT_VERSION 3
#define MQCMD_NONE 0

/* MQCFH: PCF header. */
typedef struct tagMQCFH {
  MQLONG Type;
  MQLONG StrucLength;
  MQLONG Version;
  MQLONG Command;
  MQLONG MsgSeqNumber;
  MQLONG Control;
  MQLONG CompCode;
  MQLONG Reason;
  MQLONG ParameterCount;
} MQCFH;
typedef MQCFH* PMQCFH;

#define MQCFH_DEFAULT \
  MQCFT_COMMAND, MQCFH_STRUC_LENGTH, MQCFH_VERSION_1, MQCMD_NONE, 1, MQCFC_LAST, MQCC_OK, MQRC_NONE, 0

/* MQCFIN: PCF integer parameter. */
typedef struct tagMQCFIN {
  MQLONG Type;
  MQLONG StrucLength;
  MQLONG Parameter;
  MQLONG Value;
} MQCFIN;
typedef MQCFIN* PMQCFIN;

#define MQCFIN_DEFAULT MQCFT_INTEGER, MQCFIN_STRUC_LENGTH, 0, 0

/* MQCFST: PCF string parameter; String holds StringLength characters (declared with one). */
typedef struct tagMQCFST {
  MQLONG Type;
  MQLONG StrucLength;
  MQLONG Parameter;
  MQLONG CodedCharSetId;
  MQLONG StringLength;
  MQCHAR String[1];
} MQCFST;
typedef MQCFST* PMQCFST;

#define MQCFST_DEFAULT MQCFT_STRING, MQCFST_STRUC_LENGTH_FIXED, 0, MQCCSI_DEFAULT, 0, {""}

#ifdef __cplusplus
}  /* extern "C" */
static_assert(sizeof(MQCFH) == 36, "MQCFH is 36 bytes");
static_assert(sizeof(MQCFIN) == 16, "MQCFIN is 16 bytes");
static_assert(__builtin_offsetof(MQCFST, String) == 20, "MQCFST string starts at offset 20");
#endif

#endif  /* KQM_CMQCFC_H_ */
