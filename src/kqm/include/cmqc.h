/* The MQI of the kqm queue manager: types, structures, default initialisers, constants and calls.
 *
 * Names, field order and sizes are the published MQI ones, so a C or C++ program written against the
 * MQI compiles against this header unchanged. Character fields (MQCHARn) are fixed arrays that are not
 * NUL-terminated; kqm treats a NUL byte and anything after it as blanks and returns fields blank-padded.
 * Initialise structures with the braces around the default, as usual: `MQMD md = {MQMD_DEFAULT};`.
 *
 * The calls are safe to use from several threads; a connection handle belongs to the process (and
 * thread group) that made it and is not valid in a forked child, which connects again.
 */
#ifndef KQM_CMQC_H_
#define KQM_CMQC_H_

#include <stdint.h>

#include "cmqc_constants.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Elementary types */
typedef int32_t MQLONG;
typedef uint32_t MQULONG;
typedef int64_t MQINT64;
typedef char MQCHAR;
typedef unsigned char MQBYTE;
typedef MQLONG MQHCONN;
typedef MQLONG MQHOBJ;
typedef MQINT64 MQHMSG;
typedef void* MQPTR;
typedef MQPTR* PMQPTR;
typedef void* PMQVOID;
typedef MQLONG* PMQLONG;
typedef MQCHAR* PMQCHAR;
typedef MQBYTE* PMQBYTE;
typedef MQHCONN* PMQHCONN;
typedef MQHOBJ* PMQHOBJ;

typedef MQCHAR MQCHAR4[4];
typedef MQCHAR MQCHAR8[8];
typedef MQCHAR MQCHAR12[12];
typedef MQCHAR MQCHAR28[28];
typedef MQCHAR MQCHAR32[32];
typedef MQCHAR MQCHAR48[48];
typedef MQCHAR MQCHAR64[64];
typedef MQCHAR MQCHAR128[128];
typedef MQCHAR MQCHAR256[256];
typedef MQBYTE MQBYTE16[16];
typedef MQBYTE MQBYTE24[24];
typedef MQBYTE MQBYTE32[32];
typedef MQBYTE MQBYTE40[40];
typedef MQBYTE MQBYTE128[128];

/* Values the queue manager uses beyond the shared constants table (published MQI values). */
#define MQMD_LENGTH_1 324
#define MQMD_LENGTH_2 364
#define MQMD_CURRENT_LENGTH 364
#define MQOD_LENGTH_1 168
#if UINTPTR_MAX > 0xFFFFFFFFu
#define MQOD_LENGTH_2 208
#define MQOD_LENGTH_3 344
#else
#define MQOD_LENGTH_2 200
#define MQOD_LENGTH_3 336
#endif
#define MQOD_CURRENT_VERSION 3
#define MQPMO_LENGTH_1 128
#define MQPMO_CURRENT_VERSION 1
#define MQGMO_LENGTH_1 72
#define MQGMO_LENGTH_2 80
#define MQGMO_CURRENT_VERSION 2
#define MQDLH_LENGTH_1 172
#define MQDLH_CURRENT_LENGTH 172
#define MQDLH_CURRENT_VERSION 1
#define MQXQH_LENGTH_1 428
#define MQXQH_CURRENT_LENGTH 428
#define MQXQH_CURRENT_VERSION 1
#define MQMDE_CURRENT_VERSION 2
#define MQMDE_CURRENT_LENGTH 72
#define MQRFH2_CURRENT_LENGTH 36
#define MQRFH_CURRENT_VERSION 2
#define MQCNO_STRUC_ID "CNO "
#define MQCNO_STRUC_ID_ARRAY 'C','N','O',' '
#define MQCNO_VERSION_1 1
#define MQCNO_CURRENT_VERSION 1
#define MQCNO_LENGTH_1 12
#define MQCNO_NONE 0
#define MQCNO_STANDARD_BINDING 0
#define MQRC_BUFFER_ERROR 2004
#define MQRC_CHAR_ATTRS_ERROR 2007
#define MQRC_CNO_ERROR 2139
#define MQRC_INT_ATTR_COUNT_TOO_SMALL 2022
#define MQRC_OBJECT_ALREADY_EXISTS 2100
#define MQRC_SELECTOR_NOT_FOR_TYPE 2068
#define MQ_Q_DESC_LENGTH 64
#define MQ_Q_MGR_DESC_LENGTH 64
#define MQ_OBJECT_NAME_LENGTH 48
#define MQ_CREATION_DATE_LENGTH 12
#define MQ_CREATION_TIME_LENGTH 8
#define MQ_ALTERNATE_SECURITY_ID_LENGTH 40
#define MQPL_UNIX 3
#define MQQA_GET_ALLOWED 0
#define MQQA_GET_INHIBITED 1
#define MQQA_PUT_ALLOWED 0
#define MQQA_PUT_INHIBITED 1
#define MQSP_AVAILABLE 1
#define MQPRI_MAX 9
#define MQSID_NONE_ARRAY MQMI_NONE_ARRAY,'\0','\0','\0','\0','\0','\0','\0','\0','\0','\0','\0','\0','\0','\0','\0','\0'

/* MQMD version 1: the message descriptor as carried inside an MQXQH. */
typedef struct tagMQMD1 {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG Report;
  MQLONG MsgType;
  MQLONG Expiry;
  MQLONG Feedback;
  MQLONG Encoding;
  MQLONG CodedCharSetId;
  MQCHAR8 Format;
  MQLONG Priority;
  MQLONG Persistence;
  MQBYTE24 MsgId;
  MQBYTE24 CorrelId;
  MQLONG BackoutCount;
  MQCHAR48 ReplyToQ;
  MQCHAR48 ReplyToQMgr;
  MQCHAR12 UserIdentifier;
  MQBYTE32 AccountingToken;
  MQCHAR32 ApplIdentityData;
  MQLONG PutApplType;
  MQCHAR28 PutApplName;
  MQCHAR8 PutDate;
  MQCHAR8 PutTime;
  MQCHAR4 ApplOriginData;
} MQMD1;
typedef MQMD1* PMQMD1;

/* MQMD: the full (version 2) layout; Version says how much of it the caller supplies. */
typedef struct tagMQMD {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG Report;
  MQLONG MsgType;
  MQLONG Expiry;
  MQLONG Feedback;
  MQLONG Encoding;
  MQLONG CodedCharSetId;
  MQCHAR8 Format;
  MQLONG Priority;
  MQLONG Persistence;
  MQBYTE24 MsgId;
  MQBYTE24 CorrelId;
  MQLONG BackoutCount;
  MQCHAR48 ReplyToQ;
  MQCHAR48 ReplyToQMgr;
  MQCHAR12 UserIdentifier;
  MQBYTE32 AccountingToken;
  MQCHAR32 ApplIdentityData;
  MQLONG PutApplType;
  MQCHAR28 PutApplName;
  MQCHAR8 PutDate;
  MQCHAR8 PutTime;
  MQCHAR4 ApplOriginData;
  MQBYTE24 GroupId;
  MQLONG MsgSeqNumber;
  MQLONG Offset;
  MQLONG MsgFlags;
  MQLONG OriginalLength;
} MQMD;
typedef MQMD MQMD2;
typedef MQMD* PMQMD;

#define MQMD1_DEFAULT \
  {MQMD_STRUC_ID_ARRAY}, MQMD_VERSION_1, MQRO_NONE, MQMT_DATAGRAM, MQEI_UNLIMITED, MQFB_NONE, \
      MQENC_NATIVE, MQCCSI_Q_MGR, {MQFMT_NONE_ARRAY}, MQPRI_PRIORITY_AS_Q_DEF, \
      MQPER_PERSISTENCE_AS_Q_DEF, {MQMI_NONE_ARRAY}, {MQCI_NONE_ARRAY}, 0, {0}, {0}, {0}, \
      {MQACT_NONE_ARRAY}, {0}, MQAT_NO_CONTEXT, {0}, {0}, {0}, {0}
#define MQMD_DEFAULT MQMD1_DEFAULT, {MQGI_NONE_ARRAY}, 1, 0, MQMF_NONE, MQOL_UNDEFINED
#define MQMD2_DEFAULT MQMD_DEFAULT

/* MQOD: object descriptor, version 3 layout (Version says how much of it the caller supplies). */
typedef struct tagMQOD {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG ObjectType;
  MQCHAR48 ObjectName;
  MQCHAR48 ObjectQMgrName;
  MQCHAR48 DynamicQName;
  MQCHAR12 AlternateUserId;
  MQLONG RecsPresent;
  MQLONG KnownDestCount;
  MQLONG UnknownDestCount;
  MQLONG InvalidDestCount;
  MQLONG ObjectRecOffset;
  MQLONG ResponseRecOffset;
  MQPTR ObjectRecPtr;
  MQPTR ResponseRecPtr;
  MQBYTE40 AlternateSecurityId;
  MQCHAR48 ResolvedQName;
  MQCHAR48 ResolvedQMgrName;
} MQOD;
typedef MQOD* PMQOD;

#define MQOD_DEFAULT \
  {MQOD_STRUC_ID_ARRAY}, MQOD_VERSION_1, MQOT_Q, {0}, {0}, {'A', 'M', 'Q', '.', '*'}, {0}, 0, 0, 0, \
      0, 0, 0, 0, 0, {MQSID_NONE_ARRAY}, {0}, {0}

/* MQPMO: put-message options, version 1. */
typedef struct tagMQPMO {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG Options;
  MQLONG Timeout;
  MQHOBJ Context;
  MQLONG KnownDestCount;
  MQLONG UnknownDestCount;
  MQLONG InvalidDestCount;
  MQCHAR48 ResolvedQName;
  MQCHAR48 ResolvedQMgrName;
} MQPMO;
typedef MQPMO* PMQPMO;

#define MQPMO_DEFAULT {MQPMO_STRUC_ID_ARRAY}, MQPMO_VERSION_1, MQPMO_NONE, -1, 0, 0, 0, 0, {0}, {0}

/* MQGMO: get-message options, version 2 layout. */
typedef struct tagMQGMO {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG Options;
  MQLONG WaitInterval;
  MQLONG Signal1;
  MQLONG Signal2;
  MQCHAR48 ResolvedQName;
  MQLONG MatchOptions;
  MQCHAR GroupStatus;
  MQCHAR SegmentStatus;
  MQCHAR Segmentation;
  MQCHAR Reserved1;
} MQGMO;
typedef MQGMO* PMQGMO;

#define MQGS_NOT_IN_GROUP ' '
#define MQGS_MSG_IN_GROUP 'G'
#define MQGS_LAST_MSG_IN_GROUP 'L'
#define MQSS_NOT_A_SEGMENT ' '
#define MQSS_SEGMENT 'S'
#define MQSS_LAST_SEGMENT 'L'
#define MQSEG_INHIBITED ' '
#define MQSEG_ALLOWED 'A'

#define MQGMO_DEFAULT \
  {MQGMO_STRUC_ID_ARRAY}, MQGMO_VERSION_1, MQGMO_NO_WAIT, 0, 0, 0, {0}, \
      MQMO_MATCH_MSG_ID + MQMO_MATCH_CORREL_ID, MQGS_NOT_IN_GROUP, MQSS_NOT_A_SEGMENT, \
      MQSEG_INHIBITED, ' '

/* MQCNO: connect options, version 1 (later versions' client fields are accepted and ignored). */
typedef struct tagMQCNO {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG Options;
} MQCNO;
typedef MQCNO* PMQCNO;

#define MQCNO_DEFAULT {MQCNO_STRUC_ID_ARRAY}, MQCNO_VERSION_1, MQCNO_NONE

/* MQDLH: dead-letter header. */
typedef struct tagMQDLH {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG Reason;
  MQCHAR48 DestQName;
  MQCHAR48 DestQMgrName;
  MQLONG Encoding;
  MQLONG CodedCharSetId;
  MQCHAR8 Format;
  MQLONG PutApplType;
  MQCHAR28 PutApplName;
  MQCHAR8 PutDate;
  MQCHAR8 PutTime;
} MQDLH;
typedef MQDLH* PMQDLH;

#define MQDLH_DEFAULT \
  {MQDLH_STRUC_ID_ARRAY}, MQDLH_VERSION_1, MQRC_NONE, {0}, {0}, 0, MQCCSI_UNDEFINED, \
      {MQFMT_NONE_ARRAY}, 0, {0}, {0}, {0}

/* MQXQH: transmission-queue header; the embedded descriptor is always version 1. */
typedef struct tagMQXQH {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQCHAR48 RemoteQName;
  MQCHAR48 RemoteQMgrName;
  MQMD1 MsgDesc;
} MQXQH;
typedef MQXQH* PMQXQH;

#define MQXQH_DEFAULT {MQXQH_STRUC_ID_ARRAY}, MQXQH_VERSION_1, {0}, {0}, {MQMD1_DEFAULT}

/* MQMDE: the version-2 descriptor fields that travel with a version-1 descriptor. */
typedef struct tagMQMDE {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG StrucLength;
  MQLONG Encoding;
  MQLONG CodedCharSetId;
  MQCHAR8 Format;
  MQLONG Flags;
  MQBYTE24 GroupId;
  MQLONG MsgSeqNumber;
  MQLONG Offset;
  MQLONG MsgFlags;
  MQLONG OriginalLength;
} MQMDE;
typedef MQMDE* PMQMDE;

#define MQMDE_DEFAULT \
  {MQMDE_STRUC_ID_ARRAY}, MQMDE_VERSION_2, MQMDE_LENGTH_2, MQENC_NATIVE, MQCCSI_UNDEFINED, \
      {MQFMT_NONE_ARRAY}, MQMDEF_NONE, {MQGI_NONE_ARRAY}, 1, 0, MQMF_NONE, MQOL_UNDEFINED

/* MQRFH2: rules and formatting header version 2, fixed part (name/value folders follow it). */
typedef struct tagMQRFH2 {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG StrucLength;
  MQLONG Encoding;
  MQLONG CodedCharSetId;
  MQCHAR8 Format;
  MQLONG Flags;
  MQLONG NameValueCCSID;
} MQRFH2;
typedef MQRFH2* PMQRFH2;

#define MQRFH2_DEFAULT \
  {MQRFH_STRUC_ID_ARRAY}, MQRFH_VERSION_2, MQRFH_STRUC_LENGTH_FIXED_2, MQENC_NATIVE, MQCCSI_INHERIT, \
      {MQFMT_NONE_ARRAY}, MQRFH_NONE, 1208

/* The calls. */
void MQCONN(PMQCHAR pQMgrName, PMQHCONN pHconn, PMQLONG pCompCode, PMQLONG pReason);
void MQCONNX(PMQCHAR pQMgrName, PMQCNO pConnectOpts, PMQHCONN pHconn, PMQLONG pCompCode,
             PMQLONG pReason);
void MQDISC(PMQHCONN pHconn, PMQLONG pCompCode, PMQLONG pReason);
void MQOPEN(MQHCONN Hconn, PMQVOID pObjDesc, MQLONG Options, PMQHOBJ pHobj, PMQLONG pCompCode,
            PMQLONG pReason);
void MQCLOSE(MQHCONN Hconn, PMQHOBJ pHobj, MQLONG Options, PMQLONG pCompCode, PMQLONG pReason);
void MQPUT(MQHCONN Hconn, MQHOBJ Hobj, PMQVOID pMsgDesc, PMQVOID pPutMsgOpts, MQLONG BufferLength,
           PMQVOID pBuffer, PMQLONG pCompCode, PMQLONG pReason);
void MQPUT1(MQHCONN Hconn, PMQVOID pObjDesc, PMQVOID pMsgDesc, PMQVOID pPutMsgOpts,
            MQLONG BufferLength, PMQVOID pBuffer, PMQLONG pCompCode, PMQLONG pReason);
void MQGET(MQHCONN Hconn, MQHOBJ Hobj, PMQVOID pMsgDesc, PMQVOID pGetMsgOpts, MQLONG BufferLength,
           PMQVOID pBuffer, PMQLONG pDataLength, PMQLONG pCompCode, PMQLONG pReason);
void MQINQ(MQHCONN Hconn, MQHOBJ Hobj, MQLONG SelectorCount, PMQLONG pSelectors, MQLONG IntAttrCount,
           PMQLONG pIntAttrs, MQLONG CharAttrLength, PMQCHAR pCharAttrs, PMQLONG pCompCode,
           PMQLONG pReason);
void MQCMIT(MQHCONN Hconn, PMQLONG pCompCode, PMQLONG pReason);
void MQBACK(MQHCONN Hconn, PMQLONG pCompCode, PMQLONG pReason);

#ifdef __cplusplus
}  /* extern "C" */
#endif

#ifdef __cplusplus
static_assert(sizeof(MQMD1) == 324, "MQMD version 1 is 324 bytes");
static_assert(sizeof(MQMD) == 364, "MQMD version 2 is 364 bytes");
static_assert(sizeof(MQOD) == MQOD_LENGTH_3, "MQOD version 3 length");
static_assert(sizeof(MQPMO) == 128, "MQPMO version 1 is 128 bytes");
static_assert(sizeof(MQGMO) == 80, "MQGMO version 2 is 80 bytes");
static_assert(sizeof(MQCNO) == 12, "MQCNO version 1 is 12 bytes");
static_assert(sizeof(MQDLH) == 172, "MQDLH is 172 bytes");
static_assert(sizeof(MQXQH) == 428, "MQXQH is 428 bytes");
static_assert(__builtin_offsetof(MQXQH, MsgDesc) == 104, "MQXQH descriptor at offset 104");
static_assert(sizeof(MQMDE) == 72, "MQMDE is 72 bytes");
static_assert(sizeof(MQRFH2) == 36, "MQRFH2 fixed part is 36 bytes");
#else
_Static_assert(sizeof(MQMD) == 364, "MQMD version 2 is 364 bytes");
_Static_assert(sizeof(MQXQH) == 428, "MQXQH is 428 bytes");
#endif

#endif  /* KQM_CMQC_H_ */
