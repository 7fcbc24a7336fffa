/* The MQI of the kqm queue manager: types, structures, default initialisers, constants and calls.
 *
 * Names, field order and sizes are the published MQI ones for 64-bit Linux, so a C or C++ program
 * written against the MQI compiles against this header unchanged. Character fields (MQCHARn) are
 * fixed arrays that are not NUL-terminated; kqm treats a NUL byte and anything after it as blanks
 * and returns fields blank-padded. Initialise structures with the braces around the default, as
 * usual: `MQMD md = {MQMD_DEFAULT};`. Each structure holds its newest published version; its
 * Version field says how much of it the caller supplies, and kqm reads and writes only that part.
 *
 * Connection handles belong to the thread that made them unless MQCONNX asked for a shared handle
 * (MQCNO_HANDLE_SHARE_BLOCK / _NO_BLOCK); a handle is not valid in a forked child, which connects
 * again.
 */
#ifndef KQM_CMQC_H_
#define KQM_CMQC_H_

#include <stddef.h>
#include <stdint.h>

#include "cmqc_constants.h"
#include "cmqc_values.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Elementary types */
typedef int32_t MQLONG;
/* Stays 32 bits wide on 64-bit Linux, where a C unsigned long has 64, so the two must not be mixed
   through pointers. */
typedef uint32_t MQULONG;
typedef int8_t MQINT8;
typedef uint8_t MQUINT8;
typedef int16_t MQINT16;
typedef uint16_t MQUINT16;
typedef int32_t MQINT32;
typedef uint32_t MQUINT32;
typedef int64_t MQINT64;
typedef uint64_t MQUINT64;
typedef float MQFLOAT32;
typedef double MQFLOAT64;
/* Four bytes wide, unlike the C++ bool, so a pointer to bool cannot stand in for a PMQBOOL. */
typedef MQLONG MQBOOL;
typedef MQLONG MQPID;
typedef MQLONG MQTID;
typedef char MQCHAR;
typedef unsigned char MQBYTE;
/* Connection and object handles are both plain 32-bit integers, so the compiler does not notice
   when the two are swapped in a call. */
typedef MQLONG MQHCONN;
typedef MQLONG MQHOBJ;
/* Twice as wide as the other handles. Structures holding one place it at a multiple of 8. */
typedef MQINT64 MQHMSG;
/* Its size of 8 or 4 bytes is why the structure lengths further down come in two sets. */
typedef void* MQPTR;
typedef MQPTR* PMQPTR;
typedef void* PMQVOID;
typedef void** PPMQVOID;
typedef MQLONG* PMQLONG;
typedef MQULONG* PMQULONG;
typedef MQINT8* PMQINT8;
typedef MQINT16* PMQINT16;
typedef MQINT32* PMQINT32;
typedef MQINT64* PMQINT64;
typedef MQUINT64* PMQUINT64;
typedef MQFLOAT32* PMQFLOAT32;
typedef MQFLOAT64* PMQFLOAT64;
typedef MQBOOL* PMQBOOL;
typedef MQCHAR* PMQCHAR;
typedef MQBYTE* PMQBYTE;
typedef MQHCONN* PMQHCONN;
typedef MQHOBJ* PMQHOBJ;
typedef MQHMSG* PMQHMSG;

/* These are true arrays: inside a structure sizeof gives the full width, but as a function
   parameter they decay to a pointer and lose it. A value may fill every byte, so strlen and strcpy
   do not fit them. */
typedef MQCHAR MQCHAR4[4];
typedef MQCHAR MQCHAR8[8];
typedef MQCHAR MQCHAR12[12];
typedef MQCHAR MQCHAR16[16];
typedef MQCHAR MQCHAR20[20];
typedef MQCHAR MQCHAR24[24];
typedef MQCHAR MQCHAR28[28];
typedef MQCHAR MQCHAR32[32];
typedef MQCHAR MQCHAR48[48];
typedef MQCHAR MQCHAR64[64];
typedef MQCHAR MQCHAR128[128];
typedef MQCHAR MQCHAR256[256];
typedef MQCHAR MQCHAR264[264];
/* Binary fields in which a zero byte is data like the others; compare them over their full width
   with memcmp. */
typedef MQBYTE MQBYTE4[4];
typedef MQBYTE MQBYTE8[8];
typedef MQBYTE MQBYTE12[12];
typedef MQBYTE MQBYTE16[16];
typedef MQBYTE MQBYTE24[24];
typedef MQBYTE MQBYTE32[32];
typedef MQBYTE MQBYTE40[40];
typedef MQBYTE MQBYTE48[48];
typedef MQBYTE MQBYTE128[128];
/* Points to the first character and not to the array, so an MQCHAR4 can be passed without a cast,
   but the pointer no longer carries the length. */
typedef MQCHAR* PMQCHAR4;
typedef MQCHAR* PMQCHAR8;
typedef MQCHAR* PMQCHAR12;
typedef MQCHAR* PMQCHAR28;
typedef MQCHAR* PMQCHAR32;
typedef MQCHAR* PMQCHAR48;
typedef MQCHAR* PMQCHAR64;
typedef MQCHAR* PMQCHAR128;
typedef MQCHAR* PMQCHAR256;
typedef MQBYTE* PMQBYTE16;
typedef MQBYTE* PMQBYTE24;
typedef MQBYTE* PMQBYTE32;
typedef MQBYTE* PMQBYTE40;
typedef MQBYTE* PMQBYTE128;

/* Calling convention and pointer macros of the published headers (empty and "*" on Linux). */
#define MQENTRY
#define MQPOINTER *
#define MQCHARV_VSPTR_NULL NULL

/* Structure lengths and versions of the published 64-bit Linux layouts. */
#define MQMD_LENGTH_1 324
/* Version 2 adds the 24-byte GroupId and four integers: 324 + 24 + 16 = 364. */
#define MQMD_LENGTH_2 364
#define MQMD_CURRENT_LENGTH 364
#define MQMD_CURRENT_VERSION 2
#define MQOD_LENGTH_1 168
#if UINTPTR_MAX > 0xFFFFFFFFu
/* Six integers and two 8-byte pointers after version 1: 168 + 24 + 16 = 208. The lengths in this
   branch hold for 8-byte pointers. */
#define MQOD_LENGTH_2 208
#define MQOD_LENGTH_3 344
/* Three MQCHARVs and an integer end at 344 + 72 + 4 = 420; the structure is then padded to 424, a
   multiple of its 8-byte alignment. */
#define MQOD_LENGTH_4 424
#define MQPMO_LENGTH_2 160
#define MQPMO_LENGTH_3 184
#define MQGMO_LENGTH_4 112
#define MQCNO_LENGTH_2 24
#define MQCNO_LENGTH_3 152
/* Includes 4 bytes of tail padding: the version 4 fields end at 164, and that is where the version
   5 field ConnectionId begins. Copying this many bytes therefore also touches the first 4 bytes of
   ConnectionId. */
#define MQCNO_LENGTH_4 168
#define MQCNO_LENGTH_5 200
#define MQCNO_LENGTH_6 224
#define MQCNO_LENGTH_7 256
#define MQCNO_LENGTH_8 272
#define MQCSP_LENGTH_1 56
#define MQCSP_LENGTH_2 80
#define MQCSP_LENGTH_3 104
#define MQSCO_LENGTH_1 536
#define MQSCO_LENGTH_2 544
#define MQSCO_LENGTH_3 560
/* Rounded up from 564 to a multiple of 8, so it reaches 4 bytes into CertificateLabel, which
   starts at 564. */
#define MQSCO_LENGTH_4 568
/* CertificateLabel ends at 628, and 4 bytes of padding bring the next pointer to 632. */
#define MQSCO_LENGTH_5 632
#define MQSCO_LENGTH_6 648
#define MQAIR_LENGTH_1 328
#define MQAIR_LENGTH_2 584
#define MQIMPO_LENGTH_1 64
#define MQSTS_LENGTH_2 280
#define MQCHARV_LENGTH 24
#else
/* The same fields with 4-byte pointers: 168 + 24 + 8 = 200. */
#define MQOD_LENGTH_2 200
#define MQOD_LENGTH_3 336
#define MQOD_LENGTH_4 400
#define MQPMO_LENGTH_2 152
#define MQPMO_LENGTH_3 176
/* Equal in both branches because MQGMO holds no pointer; its MQHMSG has 8 bytes either way. */
#define MQGMO_LENGTH_4 112
#define MQCNO_LENGTH_2 20
#define MQCNO_LENGTH_3 148
#define MQCNO_LENGTH_4 156
#define MQCNO_LENGTH_5 188
#define MQCNO_LENGTH_6 208
#define MQCNO_LENGTH_7 240
#define MQCNO_LENGTH_8 252
#define MQCSP_LENGTH_1 48
#define MQCSP_LENGTH_2 68
#define MQCSP_LENGTH_3 88
#define MQSCO_LENGTH_1 532
#define MQSCO_LENGTH_2 540
#define MQSCO_LENGTH_3 556
#define MQSCO_LENGTH_4 560
#define MQSCO_LENGTH_5 624
#define MQSCO_LENGTH_6 636
#define MQAIR_LENGTH_1 320
#define MQAIR_LENGTH_2 576
#define MQIMPO_LENGTH_1 60
#define MQSTS_LENGTH_2 272
/* One 4-byte pointer and four integers. Each MQCHARV embedded in another structure carries this
   difference along. */
#define MQCHARV_LENGTH 20
#endif
/* Follows whichever branch was taken above, so a new version needs its length in both branches
   before this is moved on. */
#define MQOD_CURRENT_LENGTH MQOD_LENGTH_4
#define MQPMO_LENGTH_1 128
#define MQPMO_CURRENT_LENGTH MQPMO_LENGTH_3
#define MQGMO_LENGTH_1 72
#define MQGMO_LENGTH_2 80
/* Version 2 plus the 16-byte MsgToken and ReturnedLength: 80 + 16 + 4 = 100. */
#define MQGMO_LENGTH_3 100
#define MQGMO_CURRENT_LENGTH MQGMO_LENGTH_4
#define MQCNO_LENGTH_1 12
#define MQCNO_CURRENT_LENGTH MQCNO_LENGTH_8
#define MQCSP_CURRENT_LENGTH MQCSP_LENGTH_3
#define MQSCO_CURRENT_LENGTH MQSCO_LENGTH_6
#define MQAIR_CURRENT_LENGTH MQAIR_LENGTH_2
#define MQIMPO_CURRENT_LENGTH MQIMPO_LENGTH_1
#define MQSTS_LENGTH_1 224
#define MQSTS_CURRENT_LENGTH MQSTS_LENGTH_2
#define MQDLH_LENGTH_1 172
#define MQDLH_CURRENT_LENGTH 172
#define MQDLH_CURRENT_VERSION 1
#define MQXQH_LENGTH_1 428
#define MQXQH_CURRENT_LENGTH 428
#define MQXQH_CURRENT_VERSION 1
#define MQMDE_CURRENT_VERSION 2
#define MQMDE_CURRENT_LENGTH 72
#define MQRFH2_CURRENT_LENGTH 36
/* MQRFH and MQRFH2 share one identifier and one version numbering, so this value belongs to MQRFH2
   and not to the structure named MQRFH. */
#define MQRFH_CURRENT_VERSION 2
#define MQOR_LENGTH_1 96
#define MQRR_LENGTH_1 8
#define MQPMR_LENGTH_1 108
#define MQTM_LENGTH_1 684
#define MQTM_CURRENT_LENGTH 684
#define MQTMC2_LENGTH_1 684
/* The version 1 layout plus the 48-character QMgrName: 684 + 48 = 732. */
#define MQTMC2_LENGTH_2 732
#define MQTMC2_CURRENT_LENGTH 732
#define MQCMHO_LENGTH_1 12
#define MQCMHO_CURRENT_LENGTH 12
#define MQDMHO_LENGTH_1 12
#define MQDMHO_CURRENT_LENGTH 12
#define MQSMPO_LENGTH_1 20
#define MQSMPO_CURRENT_LENGTH 20
#define MQDMPO_LENGTH_1 12
#define MQDMPO_CURRENT_LENGTH 12
#define MQPD_LENGTH_1 24
#define MQPD_CURRENT_LENGTH 24
#define MQBMHO_LENGTH_1 12
#define MQBMHO_CURRENT_LENGTH 12
#define MQMHBO_LENGTH_1 12
#define MQMHBO_CURRENT_LENGTH 12
#define MQBO_LENGTH_1 12
#define MQBO_CURRENT_LENGTH 12

/* Structure identifiers beyond the generated table. */
#define MQCNO_STRUC_ID "CNO "
/* The list form fills an MQCHAR4 exactly. The quoted form has a fifth character, its terminating
   NUL, and C++ rejects it as the initialiser of a four-character array. */
#define MQCNO_STRUC_ID_ARRAY 'C','N','O',' '
#define MQCSP_STRUC_ID "CSP "
#define MQCSP_STRUC_ID_ARRAY 'C','S','P',' '
#define MQSCO_STRUC_ID "SCO "
#define MQSCO_STRUC_ID_ARRAY 'S','C','O',' '
#define MQAIR_STRUC_ID "AIR "
#define MQAIR_STRUC_ID_ARRAY 'A','I','R',' '
#define MQAIR_VERSION_1 1
#define MQAIR_VERSION_2 2
#define MQAIR_CURRENT_VERSION 2
#define MQAIT_ALL 0
#define MQAIT_CRL_LDAP 1
#define MQAIT_OCSP 2
#define MQAIT_IDPW_OS 3
#define MQAIT_IDPW_LDAP 4
#define MQTM_STRUC_ID "TM  "
/* Identifiers shorter than four characters are filled with blanks and not with NULs, so a
   comparison must cover all four. */
#define MQTM_STRUC_ID_ARRAY 'T','M',' ',' '
#define MQTMC_STRUC_ID "TMC "
#define MQTMC_STRUC_ID_ARRAY 'T','M','C',' '
/* Characters and not a number, because Version in MQTMC2 is an MQCHAR4; the digit stands
   right-aligned behind three blanks. */
#define MQTMC_VERSION_1 "   1"
#define MQTMC_VERSION_2 "   2"
#define MQTMC_CURRENT_VERSION "   2"
#define MQTMC_VERSION_1_ARRAY ' ',' ',' ','1'
#define MQTMC_VERSION_2_ARRAY ' ',' ',' ','2'
#define MQTMC_CURRENT_VERSION_ARRAY ' ',' ',' ','2'
#define MQCMHO_STRUC_ID "CMHO"
#define MQCMHO_STRUC_ID_ARRAY 'C','M','H','O'
#define MQDMHO_STRUC_ID "DMHO"
#define MQDMHO_STRUC_ID_ARRAY 'D','M','H','O'
#define MQSMPO_STRUC_ID "SMPO"
#define MQSMPO_STRUC_ID_ARRAY 'S','M','P','O'
#define MQIMPO_STRUC_ID "IMPO"
#define MQIMPO_STRUC_ID_ARRAY 'I','M','P','O'
#define MQDMPO_STRUC_ID "DMPO"
#define MQDMPO_STRUC_ID_ARRAY 'D','M','P','O'
#define MQPD_STRUC_ID "PD  "
#define MQPD_STRUC_ID_ARRAY 'P','D',' ',' '
#define MQBMHO_STRUC_ID "BMHO"
#define MQBMHO_STRUC_ID_ARRAY 'B','M','H','O'
#define MQMHBO_STRUC_ID "MHBO"
#define MQMHBO_STRUC_ID_ARRAY 'M','H','B','O'
#define MQBO_STRUC_ID "BO  "
#define MQBO_STRUC_ID_ARRAY 'B','O',' ',' '
/* The identifier is STAT, which cannot be derived from the structure's name. */
#define MQSTS_STRUC_ID "STAT"
#define MQSTS_STRUC_ID_ARRAY 'S','T','A','T'

/* Null values of byte fields. */
#define MQSID_NONE_ARRAY MQMI_NONE_ARRAY,'\0','\0','\0','\0','\0','\0','\0','\0','\0','\0','\0','\0','\0','\0','\0','\0'
/* Sixteen nulls for the MQBYTE16 MsgToken of MQGMO. */
#define MQMTOK_NONE_ARRAY '\0','\0','\0','\0','\0','\0','\0','\0','\0','\0','\0','\0','\0','\0','\0','\0'
#define MQCONNID_NONE_ARRAY MQMI_NONE_ARRAY
/* Five 24-byte null values and eight single nulls fill the 128 bytes of ConnTag: 5 * 24 + 8. */
#define MQCT_NONE_ARRAY MQMI_NONE_ARRAY,MQMI_NONE_ARRAY,MQMI_NONE_ARRAY,MQMI_NONE_ARRAY,MQMI_NONE_ARRAY,'\0','\0','\0','\0','\0','\0','\0','\0'

/* Group and segment status characters of MQGMO. */
#define MQGS_NOT_IN_GROUP ' '
#define MQGS_MSG_IN_GROUP 'G'
/* The same letter as MQSS_LAST_SEGMENT, so a status character means something only together with
   the field it came from. */
#define MQGS_LAST_MSG_IN_GROUP 'L'
#define MQSS_NOT_A_SEGMENT ' '
#define MQSS_SEGMENT 'S'
#define MQSS_LAST_SEGMENT 'L'
#define MQSEG_INHIBITED ' '
#define MQSEG_ALLOWED 'A'

/* MQMD version 1: the message descriptor as carried inside an MQXQH. */
typedef struct tagMQMD1 {
  /* The fields repeat the start of MQMD in the same order and with the same types. Code may treat
     the first 324 bytes of the two alike only while both lists are changed together. */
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
  /* Last field of version 1; it ends at byte 324 without padding, since nothing in the structure
     needs more than 4-byte alignment. */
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
  /* Begins at offset 324, directly behind the version 1 part. A descriptor whose Version is 1 does
     not supply this field or those after it, whatever they contain. */
  MQBYTE24 GroupId;
  MQLONG MsgSeqNumber;
  MQLONG Offset;
  MQLONG MsgFlags;
  MQLONG OriginalLength;
} MQMD;
/* Another name for the same type. Only the initialisers differ: MQMD_DEFAULT sets version 1 and
   MQMD2_DEFAULT sets version 2. */
typedef MQMD MQMD2;
typedef MQMD* PMQMD;

/* A positional list without outer braces, so its order must follow the fields exactly. It is kept
   separate because both MQMD_DEFAULT and MQXQH_DEFAULT build on it. */
#define MQMD1_DEFAULT \
  {MQMD_STRUC_ID_ARRAY}, MQMD_VERSION_1, MQRO_NONE, MQMT_DATAGRAM, MQEI_UNLIMITED, MQFB_NONE, \
      MQENC_NATIVE, MQCCSI_Q_MGR, {MQFMT_NONE_ARRAY}, MQPRI_PRIORITY_AS_Q_DEF, \
      MQPER_PERSISTENCE_AS_Q_DEF, {MQMI_NONE_ARRAY}, {MQCI_NONE_ARRAY}, 0, {0}, {0}, {0}, \
      {MQACT_NONE_ARRAY}, {0}, MQAT_NO_CONTEXT, {0}, {0}, {0}, {0}
/* Fills the version 2 fields too, yet Version remains 1 from the part it reuses. A caller who
   wants GroupId or MsgSeqNumber honoured must raise Version. */
#define MQMD_DEFAULT MQMD1_DEFAULT, {MQGI_NONE_ARRAY}, 1, 0, MQMF_NONE, MQOL_UNDEFINED
/* The list is written out again because the version number sits in its middle, so a changed
   default has to be entered here as well as in MQMD1_DEFAULT. */
#define MQMD2_DEFAULT \
  {MQMD_STRUC_ID_ARRAY}, MQMD_VERSION_2, MQRO_NONE, MQMT_DATAGRAM, MQEI_UNLIMITED, MQFB_NONE, \
      MQENC_NATIVE, MQCCSI_Q_MGR, {MQFMT_NONE_ARRAY}, MQPRI_PRIORITY_AS_Q_DEF, \
      MQPER_PERSISTENCE_AS_Q_DEF, {MQMI_NONE_ARRAY}, {MQCI_NONE_ARRAY}, 0, {0}, {0}, {0}, \
      {MQACT_NONE_ARRAY}, {0}, MQAT_NO_CONTEXT, {0}, {0}, {0}, {0}, {MQGI_NONE_ARRAY}, 1, 0, MQMF_NONE, \
      MQOL_UNDEFINED

/* MQCHARV: a variable-length string addressed by pointer or by offset from the structure. */
typedef struct tagMQCHARV {
  /* Comes first so that on 64-bit the pointer and four integers pack into 24 bytes without gaps. */
  MQPTR VSPtr;
  MQLONG VSOffset;
  MQLONG VSBufSize;
  MQLONG VSLength;
  MQLONG VSCCSID;
} MQCHARV;
typedef MQCHARV* PMQCHARV;

/* Describes an absent string: no pointer, no offset and zero length. It has no braces of its own,
   so structures that embed an MQCHARV wrap it as {MQCHARV_DEFAULT}. */
#define MQCHARV_DEFAULT NULL, 0, 0, 0, MQCCSI_APPL

/* MQOD: object descriptor, version 4 layout (Version says how much of it the caller supplies). */
typedef struct tagMQOD {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG ObjectType;
  MQCHAR48 ObjectName;
  MQCHAR48 ObjectQMgrName;
  MQCHAR48 DynamicQName;
  MQCHAR12 AlternateUserId;
  /* Version 2 */
  MQLONG RecsPresent;
  MQLONG KnownDestCount;
  MQLONG UnknownDestCount;
  MQLONG InvalidDestCount;
  MQLONG ObjectRecOffset;
  MQLONG ResponseRecOffset;
  /* The six integers of version 2 end at 168 + 24 = 192, a multiple of 8, so the pointer follows
     without hidden padding. */
  MQPTR ObjectRecPtr;
  MQPTR ResponseRecPtr;
  /* Version 3 */
  MQBYTE40 AlternateSecurityId;
  /* Version 3 consists of character and byte arrays only, adding 40 + 48 + 48 = 136 bytes whatever
     the pointer size. */
  MQCHAR48 ResolvedQName;
  MQCHAR48 ResolvedQMgrName;
  /* Version 4 */
  MQCHARV ObjectString;
  MQCHARV SelectionString;
  MQCHARV ResObjectString;
  /* Ends at byte 420 on 64-bit; the 4 bytes after it are padding that belongs to no field. */
  MQLONG ResolvedType;
} MQOD;
typedef MQOD* PMQOD;

/* Describes a queue with a blank name at version 1. The five characters AMQ.* go to DynamicQName,
   and the rest of that array becomes zero. */
#define MQOD_DEFAULT \
  {MQOD_STRUC_ID_ARRAY}, MQOD_VERSION_1, MQOT_Q, {0}, {0}, {'A', 'M', 'Q', '.', '*'}, {0}, 0, 0, 0, \
      0, 0, 0, NULL, NULL, {MQSID_NONE_ARRAY}, {0}, {0}, {MQCHARV_DEFAULT}, {MQCHARV_DEFAULT}, \
      {MQCHARV_DEFAULT}, MQOT_NONE

/* MQOR: one queue of a distribution list (MQOD ObjectRecPtr / ObjectRecOffset). */
typedef struct tagMQOR {
  MQCHAR48 ObjectName;
  MQCHAR48 ObjectQMgrName;
} MQOR;
typedef MQOR* PMQOR;

#define MQOR_DEFAULT {0}, {0}

/* MQRR: the completion and reason code of one queue of a distribution list. */
typedef struct tagMQRR {
  MQLONG CompCode;
  MQLONG Reason;
} MQRR;
typedef MQRR* PMQRR;

#define MQRR_DEFAULT MQCC_OK, MQRC_NONE

/* MQPMR: the fields of one put to a distribution list (which of them are present says
 * MQPMO PutMsgRecFields). */
typedef struct tagMQPMR {
  MQBYTE24 MsgId;
  MQBYTE24 CorrelId;
  MQBYTE24 GroupId;
  MQLONG Feedback;
  /* Starts at 76, after three 24-byte identifiers and Feedback. Alignment is 4 throughout, so an
     array of these records has no gaps: each takes 108 bytes. */
  MQBYTE32 AccountingToken;
} MQPMR;
typedef MQPMR* PMQPMR;

#define MQPMR_DEFAULT {MQMI_NONE_ARRAY}, {MQCI_NONE_ARRAY}, {MQGI_NONE_ARRAY}, MQFB_NONE, \
      {MQACT_NONE_ARRAY}

/* MQPMO: put-message options, version 3 layout. */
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
  /* Version 2 */
  MQLONG RecsPresent;
  MQLONG PutMsgRecFields;
  MQLONG PutMsgRecOffset;
  MQLONG ResponseRecOffset;
  MQPTR PutMsgRecPtr;
  MQPTR ResponseRecPtr;
  /* Version 3 */
  MQHMSG OriginalMsgHandle;
  /* The two message handles take 160 to 175 on 64-bit, and the two integers after them complete
     184 bytes. */
  MQHMSG NewMsgHandle;
  MQLONG Action;
  MQLONG PubLevel;
} MQPMO;
typedef MQPMO* PMQPMO;

/* The -1 belongs to Timeout and the final 9 to PubLevel. Since the list is positional, a field
   inserted in MQPMO must get its value at the same place here. */
#define MQPMO_DEFAULT \
  {MQPMO_STRUC_ID_ARRAY}, MQPMO_VERSION_1, MQPMO_NONE, -1, 0, 0, 0, 0, {0}, {0}, 0, MQPMRF_NONE, 0, \
      0, NULL, NULL, MQHM_NONE, MQHM_NONE, MQACTP_NEW, 9

/* MQGMO: get-message options, version 4 layout. */
typedef struct tagMQGMO {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG Options;
  MQLONG WaitInterval;
  MQLONG Signal1;
  MQLONG Signal2;
  MQCHAR48 ResolvedQName;
  /* Version 2 */
  MQLONG MatchOptions;
  MQCHAR GroupStatus;
  MQCHAR SegmentStatus;
  MQCHAR Segmentation;
  /* The fourth of four single characters, which together fill bytes 76 to 79 and bring MsgToken to
     80. */
  MQCHAR Reserved1;
  /* Version 3 */
  MQBYTE16 MsgToken;
  MQLONG ReturnedLength;
  /* Version 4 */
  MQLONG Reserved2;
  /* Reserved2 in front of it occupies 100 to 103, so the 8-byte handle starts at 104 without
     compiler padding. */
  MQHMSG MsgHandle;
} MQGMO;
typedef MQGMO* PMQGMO;

/* The option flags are joined with +, which equals a bitwise OR only while no flag occurs twice.
   Starting from this value, add a flag with | or replace the whole field. */
#define MQGMO_DEFAULT \
  {MQGMO_STRUC_ID_ARRAY}, MQGMO_VERSION_1, MQGMO_NO_WAIT + MQGMO_PROPERTIES_AS_Q_DEF, 0, 0, 0, {0}, \
      MQMO_MATCH_MSG_ID + MQMO_MATCH_CORREL_ID, MQGS_NOT_IN_GROUP, MQSS_NOT_A_SEGMENT, \
      MQSEG_INHIBITED, ' ', {MQMTOK_NONE_ARRAY}, MQRL_UNDEFINED, 0, MQHM_NONE

/* MQCSP: security parameters of MQCONNX (user id and password, or a token). */
typedef struct tagMQCSP {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG AuthenticationType;
  /* Fills bytes 12 to 15, so the first pointer lies at 16 with 8-byte pointers and with 4-byte
     ones. */
  MQBYTE4 Reserved1;
  MQPTR CSPUserIdPtr;
  MQLONG CSPUserIdOffset;
  /* The length travels beside the pointer or offset, so the user id needs no terminating NUL. The
     password, initial key and token follow the same pattern. */
  MQLONG CSPUserIdLength;
  /* Keeps the next pointer at a multiple of 8: the user id fields end at 32 on 64-bit, and these 8
     bytes lead to 40. */
  MQBYTE8 Reserved2;
  MQPTR CSPPasswordPtr;
  MQLONG CSPPasswordOffset;
  MQLONG CSPPasswordLength;
  /* Version 2 */
  MQBYTE8 Reserved3;
  MQPTR InitialKeyPtr;
  MQLONG InitialKeyOffset;
  MQLONG InitialKeyLength;
  /* Version 3 */
  MQBYTE8 Reserved4;
  MQPTR TokenPtr;
  MQLONG TokenOffset;
  MQLONG TokenLength;
} MQCSP;
typedef MQCSP* PMQCSP;

#define MQCSP_DEFAULT \
  {MQCSP_STRUC_ID_ARRAY}, MQCSP_VERSION_1, MQCSP_AUTH_NONE, {0}, NULL, 0, 0, {0}, NULL, 0, 0, {0}, \
      NULL, 0, 0, {0}, NULL, 0, 0

/* MQAIR: an authentication-information record of MQSCO. */
typedef struct tagMQAIR {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG AuthInfoType;
  /* Ends at 276, so with 8-byte pointers the compiler leaves 4 unnamed bytes before
     LDAPUserNamePtr. That gap and the wider pointer account for the version 1 lengths of 328 and
     320. */
  MQCHAR264 AuthInfoConnName;
  MQPTR LDAPUserNamePtr;
  MQLONG LDAPUserNameOffset;
  MQLONG LDAPUserNameLength;
  MQCHAR32 LDAPPassword;
  /* Version 2 */
  MQCHAR256 OCSPResponderURL;
} MQAIR;
typedef MQAIR* PMQAIR;

/* AuthInfoType starts as MQAIT_CRL_LDAP, which is 1; clearing the structure to zero would select
   MQAIT_ALL instead. */
#define MQAIR_DEFAULT \
  {MQAIR_STRUC_ID_ARRAY}, MQAIR_VERSION_1, MQAIT_CRL_LDAP, {0}, NULL, 0, 0, {0}, {0}

/* MQSCO: TLS configuration options of a client connection. */
typedef struct tagMQSCO {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQCHAR256 KeyRepository;
  MQCHAR256 CryptoHardware;
  /* Number of MQAIR records reached through the pointer or offset that follow. The default of 0
     goes with a null pointer. */
  MQLONG AuthInfoRecCount;
  MQLONG AuthInfoRecOffset;
  PMQAIR AuthInfoRecPtr;
  /* Version 2 */
  MQLONG KeyResetCount;
  MQLONG FipsRequired;
  /* Version 3 */
  MQLONG EncryptionPolicySuiteB[4];
  /* Version 4 */
  MQLONG CertificateValPolicy;
  /* Version 5 */
  MQCHAR64 CertificateLabel;
  /* Version 6 */
  MQPTR KeyRepoPasswordPtr;
  /* Password location and length follow the pointer at 632, ending the 64-bit structure at 648
     with no tail padding. */
  MQLONG KeyRepoPasswordOffset;
  MQLONG KeyRepoPasswordLength;
} MQSCO;
typedef MQSCO* PMQSCO;

/* Only the first of the four Suite B entries is MQ_SUITE_B_NONE; the others are marked not
   available, so clearing the array is no substitute for this list. */
#define MQSCO_DEFAULT \
  {MQSCO_STRUC_ID_ARRAY}, MQSCO_VERSION_1, {0}, {0}, 0, 0, NULL, MQSCO_RESET_COUNT_DEFAULT, \
      MQSSL_FIPS_NO, {MQ_SUITE_B_NONE, MQ_SUITE_B_NOT_AVAILABLE, MQ_SUITE_B_NOT_AVAILABLE, \
                      MQ_SUITE_B_NOT_AVAILABLE}, \
      MQ_CERT_VAL_POLICY_DEFAULT, {0}, NULL, 0, 0

/* MQCNO: connect options, version 8 layout. kqm serves bindings-mode connections: the client
 * fields (MQCD, MQSCO, CCDT URL) are checked for form and otherwise matter to a real MQ client. */
typedef struct tagMQCNO {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG Options;
  /* Version 2 */
  MQLONG ClientConnOffset;
  /* Untyped because MQCD is not declared in this header, whereas the MQSCO and MQCSP pointers
     below carry their types. */
  MQPTR ClientConnPtr;
  /* Version 3 */
  MQBYTE128 ConnTag;
  /* Version 4 */
  PMQSCO SSLConfigPtr;
  /* Ends at 164 on 64-bit, and ConnectionId follows at once because a byte array needs no
     alignment. */
  MQLONG SSLConfigOffset;
  /* Version 5 */
  MQBYTE24 ConnectionId;
  /* Here the offset precedes its pointer, unlike SSLConfigPtr and SSLConfigOffset. ConnectionId
     ends at 188 on 64-bit, and this integer brings the pointer to 192. */
  MQLONG SecurityParmsOffset;
  PMQCSP SecurityParmsPtr;
  /* Version 6 */
  PMQCHAR CCDTUrlPtr;
  MQLONG CCDTUrlOffset;
  MQLONG CCDTUrlLength;
  MQBYTE8 Reserved;
  /* Version 7 */
  MQCHAR28 ApplName;
  /* Rounds the 28-byte ApplName up to 32, which leaves the version 8 pointer aligned at 256. */
  MQBYTE4 Reserved2;
  /* Version 8 */
  MQPTR BalanceParmsPtr;
  MQLONG BalanceParmsOffset;
  MQBYTE4 Reserved3;
} MQCNO;
typedef MQCNO* PMQCNO;

/* Version 1 covers just the first three fields. Setting SecurityParmsPtr, for instance, has no
   effect until Version is at least 5. */
#define MQCNO_DEFAULT \
  {MQCNO_STRUC_ID_ARRAY}, MQCNO_VERSION_1, MQCNO_NONE, 0, NULL, {MQCT_NONE_ARRAY}, NULL, 0, \
      {MQCONNID_NONE_ARRAY}, 0, NULL, NULL, 0, 0, {0}, {0}, {0}, NULL, 0, {0}

/* MQBO: begin options of MQBEGIN. */
typedef struct tagMQBO {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG Options;
} MQBO;
typedef MQBO* PMQBO;

#define MQBO_DEFAULT {MQBO_STRUC_ID_ARRAY}, MQBO_VERSION_1, MQBO_NONE

/* MQSTS: status reported by MQSTAT (asynchronous put errors). */
typedef struct tagMQSTS {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG CompCode;
  MQLONG Reason;
  MQLONG PutSuccessCount;
  MQLONG PutWarningCount;
  MQLONG PutFailureCount;
  MQLONG ObjectType;
  MQCHAR48 ObjectName;
  MQCHAR48 ObjectQMgrName;
  MQCHAR48 ResolvedObjectName;
  MQCHAR48 ResolvedQMgrName;
  /* Version 2 */
  MQCHARV ObjectString;
  /* On 64-bit the two strings take 224 to 271, and the two option fields then end version 2 at
     280. */
  MQCHARV SubName;
  MQLONG OpenOptions;
  MQLONG SubOptions;
} MQSTS;
typedef MQSTS* PMQSTS;

/* At version 1 the result stops after ResolvedQMgrName; the two MQCHARVs are supplied only once
   Version is raised to 2. */
#define MQSTS_DEFAULT \
  {MQSTS_STRUC_ID_ARRAY}, MQSTS_VERSION_1, MQCC_OK, MQRC_NONE, 0, 0, 0, MQOT_Q, {0}, {0}, {0}, {0}, \
      {MQCHARV_DEFAULT}, {MQCHARV_DEFAULT}, 0, 0

/* MQTM: trigger message, as put to an initiation queue. */
typedef struct tagMQTM {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQCHAR48 QName;
  MQCHAR48 ProcessName;
  MQCHAR64 TriggerData;
  /* A binary integer at offset 168, from 8 + 48 + 48 + 64. In MQTMC2 the same four bytes hold
     characters. */
  MQLONG ApplType;
  MQCHAR256 ApplId;
  MQCHAR128 EnvData;
  MQCHAR128 UserData;
} MQTM;
typedef MQTM* PMQTM;

#define MQTM_DEFAULT \
  {MQTM_STRUC_ID_ARRAY}, MQTM_VERSION_1, {0}, {0}, {0}, 0, {0}, {0}, {0}

/* MQTMC2: trigger message in character form, as a trigger monitor passes it to the program it
 * starts. */
typedef struct tagMQTMC2 {
  MQCHAR4 StrucId;
  MQCHAR4 Version;
  MQCHAR48 QName;
  MQCHAR48 ProcessName;
  MQCHAR64 TriggerData;
  /* Four characters in place of the integer of MQTM, so every field up to UserData has the same
     offset in both structures. */
  MQCHAR4 ApplType;
  MQCHAR256 ApplId;
  MQCHAR128 EnvData;
  MQCHAR128 UserData;
  /* Version 2 */
  MQCHAR48 QMgrName;
} MQTMC2;
typedef MQTMC2* PMQTMC2;

/* Starts at version 2, unlike MQOD_DEFAULT or MQCNO_DEFAULT, so QMgrName is in effect without
   further setting. */
#define MQTMC2_DEFAULT \
  {MQTMC_STRUC_ID_ARRAY}, {MQTMC_VERSION_2_ARRAY}, {0}, {0}, {0}, {0}, {0}, {0}, {0}, {0}

/* Message handles and their properties. */
typedef struct tagMQCMHO {
  /* MQCMHO, MQDMHO, MQDMPO, MQBMHO, MQMHBO and MQBO share this 12-byte shape. The calls take them
     as untyped pointers, so StrucId is what tells one from another. */
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG Options;
} MQCMHO;
typedef MQCMHO* PMQCMHO;
#define MQCMHO_DEFAULT {MQCMHO_STRUC_ID_ARRAY}, MQCMHO_VERSION_1, MQCMHO_DEFAULT_VALIDATION

typedef struct tagMQDMHO {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG Options;
} MQDMHO;
typedef MQDMHO* PMQDMHO;
#define MQDMHO_DEFAULT {MQDMHO_STRUC_ID_ARRAY}, MQDMHO_VERSION_1, MQDMHO_NONE

typedef struct tagMQSMPO {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG Options;
  /* Encoding and character set of the property value given to MQSETMP; MQSMPO_DEFAULT sets them to
     native and to the application's own. */
  MQLONG ValueEncoding;
  MQLONG ValueCCSID;
} MQSMPO;
typedef MQSMPO* PMQSMPO;
#define MQSMPO_DEFAULT {MQSMPO_STRUC_ID_ARRAY}, MQSMPO_VERSION_1, MQSMPO_NONE, MQENC_NATIVE, MQCCSI_APPL

typedef struct tagMQIMPO {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG Options;
  MQLONG RequestedEncoding;
  MQLONG RequestedCCSID;
  MQLONG ReturnedEncoding;
  MQLONG ReturnedCCSID;
  /* Rounds the seven integers before it up to 32 bytes, so the pointer that opens ReturnedName is
     aligned. */
  MQLONG Reserved1;
  MQCHARV ReturnedName;
  MQCHAR8 TypeString;
} MQIMPO;
typedef MQIMPO* PMQIMPO;
/* Begins with MQIMPO_INQ_FIRST. A loop over the properties must change Options after the first
   call, or it starts from the first property again. */
#define MQIMPO_DEFAULT \
  {MQIMPO_STRUC_ID_ARRAY}, MQIMPO_VERSION_1, MQIMPO_INQ_FIRST, MQENC_NATIVE, MQCCSI_APPL, \
      MQENC_NATIVE, 0, 0, {MQCHARV_DEFAULT}, {0}

typedef struct tagMQDMPO {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG Options;
} MQDMPO;
typedef MQDMPO* PMQDMPO;
#define MQDMPO_DEFAULT {MQDMPO_STRUC_ID_ARRAY}, MQDMPO_VERSION_1, MQDMPO_NONE

typedef struct tagMQPD {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG Options;
  MQLONG Support;
  MQLONG Context;
  MQLONG CopyOptions;
} MQPD;
typedef MQPD* PMQPD;
#define MQPD_DEFAULT \
  {MQPD_STRUC_ID_ARRAY}, MQPD_VERSION_1, MQPD_NONE, MQPD_SUPPORT_OPTIONAL, MQPD_NO_CONTEXT, \
      MQCOPY_DEFAULT

typedef struct tagMQBMHO {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG Options;
} MQBMHO;
typedef MQBMHO* PMQBMHO;
#define MQBMHO_DEFAULT {MQBMHO_STRUC_ID_ARRAY}, MQBMHO_VERSION_1, MQBMHO_DELETE_PROPERTIES

typedef struct tagMQMHBO {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG Options;
} MQMHBO;
typedef MQMHBO* PMQMHBO;
#define MQMHBO_DEFAULT {MQMHBO_STRUC_ID_ARRAY}, MQMHBO_VERSION_1, MQMHBO_PROPERTIES_IN_MQRFH2

/* Inquire every property, or every user property (the names without their "usr." folder). */
#define MQPROP_INQUIRE_ALL (MQPTR)(char*)"%", 0, 0, 1, MQCCSI_APPL
/* Initialises an MQCHARV: pointer, offset 0, buffer size 0, length and character set. The 5 is the
   length of "usr.%" without its NUL and must change with the literal. */
#define MQPROP_INQUIRE_ALL_USR (MQPTR)(char*)"usr.%", 0, 0, 5, MQCCSI_APPL

/* MQDLH: dead-letter header. */
typedef struct tagMQDLH {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG Reason;
  MQCHAR48 DestQName;
  MQCHAR48 DestQMgrName;
  /* At offset 108, after three 4-byte fields and two 48-character names. */
  MQLONG Encoding;
  MQLONG CodedCharSetId;
  MQCHAR8 Format;
  MQLONG PutApplType;
  MQCHAR28 PutApplName;
  MQCHAR8 PutDate;
  MQCHAR8 PutTime;
} MQDLH;
typedef MQDLH* PMQDLH;

/* Leaves Encoding at 0 and the character set undefined, unlike MQMD_DEFAULT, so whoever builds the
   header has to fill them in along with the reason and destination. */
#define MQDLH_DEFAULT \
  {MQDLH_STRUC_ID_ARRAY}, MQDLH_VERSION_1, MQRC_NONE, {0}, {0}, 0, MQCCSI_UNDEFINED, \
      {MQFMT_NONE_ARRAY}, 0, {0}, {0}, {0}

/* MQXQH: transmission-queue header; the embedded descriptor is always version 1. */
typedef struct tagMQXQH {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQCHAR48 RemoteQName;
  MQCHAR48 RemoteQMgrName;
  /* Must be MQMD1 and not MQMD: 104 + 324 = 428, while the full descriptor would make the header
     40 bytes longer and move the data behind it. */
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
  /* This field and the four after it repeat the tail of MQMD in the same order and types, 40 bytes
     that complete the 72. */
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
  /* Covers the folders as well as the fixed part, so sizeof(MQRFH2), which is 36, must not be used
     to step over a header. */
  MQLONG StrucLength;
  MQLONG Encoding;
  MQLONG CodedCharSetId;
  MQCHAR8 Format;
  MQLONG Flags;
  MQLONG NameValueCCSID;
} MQRFH2;
typedef MQRFH2* PMQRFH2;

/* StrucLength starts as the fixed part alone and has to grow by the size of the folders appended.
   The identifier is that of MQRFH; Version distinguishes the two. */
#define MQRFH2_DEFAULT \
  {MQRFH_STRUC_ID_ARRAY}, MQRFH_VERSION_2, MQRFH_STRUC_LENGTH_FIXED_2, MQENC_NATIVE, MQCCSI_INHERIT, \
      {MQFMT_NONE_ARRAY}, MQRFH_NONE, 1208

/* MQRFH: rules and formatting header version 1, fixed part. */
typedef struct tagMQRFH {
  MQCHAR4 StrucId;
  MQLONG Version;
  MQLONG StrucLength;
  MQLONG Encoding;
  MQLONG CodedCharSetId;
  MQCHAR8 Format;
  /* The seven fields up to here match MQRFH2 in order and type, so Version can be read through
     either structure before choosing. */
  MQLONG Flags;
} MQRFH;
typedef MQRFH* PMQRFH;

#define MQRFH_DEFAULT \
  {MQRFH_STRUC_ID_ARRAY}, MQRFH_VERSION_1, MQRFH_STRUC_LENGTH_FIXED, MQENC_NATIVE, MQCCSI_UNDEFINED, \
      {MQFMT_NONE_ARRAY}, MQRFH_NONE

/* The calls. */
void MQENTRY MQCONN(PMQCHAR pQMgrName, PMQHCONN pHconn, PMQLONG pCompCode, PMQLONG pReason);
/* Like the other calls it returns nothing: the outcome comes back through pCompCode and pReason,
   which the caller has to test before using the handle. */
void MQENTRY MQCONNX(PMQCHAR pQMgrName, PMQCNO pConnectOpts, PMQHCONN pHconn, PMQLONG pCompCode,
                     PMQLONG pReason);
/* Takes the handle by address, as MQCLOSE and MQDLTMH do with theirs, whereas the calls that
   merely use a connection take it by value. */
void MQENTRY MQDISC(PMQHCONN pHconn, PMQLONG pCompCode, PMQLONG pReason);
/* Descriptor and option parameters are untyped, so the compiler accepts a wrong structure without
   complaint. */
void MQENTRY MQOPEN(MQHCONN Hconn, PMQVOID pObjDesc, MQLONG Options, PMQHOBJ pHobj,
                    PMQLONG pCompCode, PMQLONG pReason);
void MQENTRY MQCLOSE(MQHCONN Hconn, PMQHOBJ pHobj, MQLONG Options, PMQLONG pCompCode,
                     PMQLONG pReason);
void MQENTRY MQPUT(MQHCONN Hconn, MQHOBJ Hobj, PMQVOID pMsgDesc, PMQVOID pPutMsgOpts,
                   MQLONG BufferLength, PMQVOID pBuffer, PMQLONG pCompCode, PMQLONG pReason);
/* Names its target with an object descriptor where MQPUT takes an open handle, so neither MQOPEN
   nor MQCLOSE is involved. */
void MQENTRY MQPUT1(MQHCONN Hconn, PMQVOID pObjDesc, PMQVOID pMsgDesc, PMQVOID pPutMsgOpts,
                    MQLONG BufferLength, PMQVOID pBuffer, PMQLONG pCompCode, PMQLONG pReason);
/* BufferLength is the room the caller offers; the length of the message comes back separately in
   pDataLength. */
void MQENTRY MQGET(MQHCONN Hconn, MQHOBJ Hobj, PMQVOID pMsgDesc, PMQVOID pGetMsgOpts,
                   MQLONG BufferLength, PMQVOID pBuffer, PMQLONG pDataLength, PMQLONG pCompCode,
                   PMQLONG pReason);
void MQENTRY MQINQ(MQHCONN Hconn, MQHOBJ Hobj, MQLONG SelectorCount, PMQLONG pSelectors,
                   MQLONG IntAttrCount, PMQLONG pIntAttrs, MQLONG CharAttrLength,
                   PMQCHAR pCharAttrs, PMQLONG pCompCode, PMQLONG pReason);
/* Same parameter list as MQINQ, but here the two attribute arrays are input. Both calls are
   declared alike, so the compiler does not notice one used for the other. */
void MQENTRY MQSET(MQHCONN Hconn, MQHOBJ Hobj, MQLONG SelectorCount, PMQLONG pSelectors,
                   MQLONG IntAttrCount, PMQLONG pIntAttrs, MQLONG CharAttrLength,
                   PMQCHAR pCharAttrs, PMQLONG pCompCode, PMQLONG pReason);
void MQENTRY MQBEGIN(MQHCONN Hconn, PMQVOID pBeginOptions, PMQLONG pCompCode, PMQLONG pReason);
void MQENTRY MQCMIT(MQHCONN Hconn, PMQLONG pCompCode, PMQLONG pReason);
void MQENTRY MQBACK(MQHCONN Hconn, PMQLONG pCompCode, PMQLONG pReason);
void MQENTRY MQSTAT(MQHCONN Hconn, MQLONG Type, PMQVOID pStatus, PMQLONG pCompCode,
                    PMQLONG pReason);
void MQENTRY MQCRTMH(MQHCONN Hconn, PMQVOID pCrtMsgHOpts, PMQHMSG pHmsg, PMQLONG pCompCode,
                     PMQLONG pReason);
void MQENTRY MQDLTMH(MQHCONN Hconn, PMQHMSG pHmsg, PMQVOID pDltMsgHOpts, PMQLONG pCompCode,
                     PMQLONG pReason);
void MQENTRY MQSETMP(MQHCONN Hconn, MQHMSG Hmsg, PMQVOID pSetPropOpts, PMQVOID pName,
                     PMQVOID pPropDesc, MQLONG Type, MQLONG ValueLength, PMQVOID pValue,
                     PMQLONG pCompCode, PMQLONG pReason);
/* Type is returned through a pointer here, while MQSETMP takes it by value; ValueLength is the
   size of the caller's buffer. */
void MQENTRY MQINQMP(MQHCONN Hconn, MQHMSG Hmsg, PMQVOID pInqPropOpts, PMQVOID pName,
                     PMQVOID pPropDesc, PMQLONG pType, MQLONG ValueLength, PMQVOID pValue,
                     PMQLONG pDataLength, PMQLONG pCompCode, PMQLONG pReason);
void MQENTRY MQDLTMP(MQHCONN Hconn, MQHMSG Hmsg, PMQVOID pDltPropOpts, PMQVOID pName,
                     PMQLONG pCompCode, PMQLONG pReason);
void MQENTRY MQMHBUF(MQHCONN Hconn, MQHMSG Hmsg, PMQVOID pMsgHBufOpts, PMQVOID pName,
                     PMQVOID pMsgDesc, MQLONG BufferLength, PMQVOID pBuffer, PMQLONG pDataLength,
                     PMQLONG pCompCode, PMQLONG pReason);
/* The counterpart of MQMHBUF, which writes a handle's properties to a buffer; this one takes them
   from a buffer into the handle. */
void MQENTRY MQBUFMH(MQHCONN Hconn, MQHMSG Hmsg, PMQVOID pBufMsgHOpts, PMQVOID pMsgDesc,
                     MQLONG BufferLength, PMQVOID pBuffer, PMQLONG pDataLength, PMQLONG pCompCode,
                     PMQLONG pReason);

#ifdef __cplusplus
}  /* extern "C" */
#endif

/* The published layouts, pinned: every structure's size, and where each version's fields begin. */
#if defined(__cplusplus)
#define KQM_LAYOUT(cond, what) static_assert(cond, what)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define KQM_LAYOUT(cond, what) _Static_assert(cond, what)
#else
/* For compilers without a static assertion: a false condition gives an array of size -1, which
   does not compile. A true one merely redeclares the same extern array, which is legal any number
   of times and takes no storage. */
#define KQM_LAYOUT(cond, what) extern char kqm_layout_check[(cond) ? 1 : -1]
#endif
/* The # operator turns the arguments into the message, so a shifted field is reported by name,
   such as "MQMD.Format". */
#define KQM_AT(type, field, offset) KQM_LAYOUT(offsetof(type, field) == (offset), #type "." #field)
#define KQM_SIZE(type, size) KQM_LAYOUT(sizeof(type) == (size), "sizeof " #type)

/* A failed check here means that programs built against the layout would exchange misplaced
   fields; restore the structure and leave the number alone. */
KQM_SIZE(MQMD1, MQMD_LENGTH_1);
KQM_SIZE(MQMD, MQMD_LENGTH_2);
KQM_AT(MQMD, Format, 32);
KQM_AT(MQMD, MsgId, 48);
KQM_AT(MQMD, CorrelId, 72);
KQM_AT(MQMD, BackoutCount, 96);
KQM_AT(MQMD, ReplyToQ, 100);
KQM_AT(MQMD, ReplyToQMgr, 148);
KQM_AT(MQMD, UserIdentifier, 196);
KQM_AT(MQMD, AccountingToken, 208);
KQM_AT(MQMD, ApplIdentityData, 240);
KQM_AT(MQMD, PutApplType, 272);
KQM_AT(MQMD, PutApplName, 276);
KQM_AT(MQMD, PutDate, 304);
KQM_AT(MQMD, PutTime, 312);
KQM_AT(MQMD, ApplOriginData, 320);
/* Ties the first version 2 field to the version 1 length, which is what makes it valid to copy
   only that many bytes for an older caller. */
KQM_AT(MQMD, GroupId, MQMD_LENGTH_1);
KQM_AT(MQMD, MsgSeqNumber, 348);
KQM_AT(MQMD, Offset, 352);
KQM_AT(MQMD, MsgFlags, 356);
KQM_AT(MQMD, OriginalLength, 360);

KQM_SIZE(MQCHARV, MQCHARV_LENGTH);
KQM_SIZE(MQOD, MQOD_LENGTH_4);
KQM_AT(MQOD, ObjectName, 12);
KQM_AT(MQOD, ObjectQMgrName, 60);
KQM_AT(MQOD, DynamicQName, 108);
KQM_AT(MQOD, AlternateUserId, 156);
KQM_AT(MQOD, RecsPresent, MQOD_LENGTH_1);
KQM_AT(MQOD, ObjectRecOffset, 184);
KQM_AT(MQOD, ResponseRecOffset, 188);
KQM_AT(MQOD, AlternateSecurityId, MQOD_LENGTH_2);
KQM_AT(MQOD, ResolvedQName, MQOD_LENGTH_2 + 40);
KQM_AT(MQOD, ResolvedQMgrName, MQOD_LENGTH_2 + 88);
KQM_AT(MQOD, ObjectString, MQOD_LENGTH_3);
KQM_AT(MQOD, SelectionString, MQOD_LENGTH_3 + MQCHARV_LENGTH);
KQM_AT(MQOD, ResObjectString, MQOD_LENGTH_3 + 2 * MQCHARV_LENGTH);
/* On 64-bit 344 + 3 * 24 = 416. Writing it with MQCHARV_LENGTH keeps the check correct for 4-byte
   pointers, where it gives 336 + 60 = 396. */
KQM_AT(MQOD, ResolvedType, MQOD_LENGTH_3 + 3 * MQCHARV_LENGTH);
KQM_SIZE(MQOR, MQOR_LENGTH_1);
KQM_SIZE(MQRR, MQRR_LENGTH_1);
KQM_SIZE(MQPMR, MQPMR_LENGTH_1);
KQM_AT(MQPMR, Feedback, 72);
KQM_AT(MQPMR, AccountingToken, 76);

KQM_SIZE(MQPMO, MQPMO_LENGTH_3);
KQM_AT(MQPMO, Timeout, 12);
KQM_AT(MQPMO, Context, 16);
KQM_AT(MQPMO, ResolvedQName, 32);
KQM_AT(MQPMO, ResolvedQMgrName, 80);
KQM_AT(MQPMO, RecsPresent, MQPMO_LENGTH_1);
KQM_AT(MQPMO, ResponseRecOffset, 140);
KQM_AT(MQPMO, OriginalMsgHandle, MQPMO_LENGTH_2);
KQM_AT(MQPMO, Action, MQPMO_LENGTH_2 + 16);
KQM_AT(MQPMO, PubLevel, MQPMO_LENGTH_2 + 20);

KQM_SIZE(MQGMO, MQGMO_LENGTH_4);
KQM_AT(MQGMO, WaitInterval, 12);
KQM_AT(MQGMO, ResolvedQName, 24);
KQM_AT(MQGMO, MatchOptions, MQGMO_LENGTH_1);
KQM_AT(MQGMO, Reserved1, 79);
KQM_AT(MQGMO, MsgToken, MQGMO_LENGTH_2);
KQM_AT(MQGMO, ReturnedLength, 96);
KQM_AT(MQGMO, Reserved2, MQGMO_LENGTH_3);
KQM_AT(MQGMO, MsgHandle, 104);

KQM_SIZE(MQCNO, MQCNO_LENGTH_8);
KQM_AT(MQCNO, ClientConnOffset, MQCNO_LENGTH_1);
KQM_AT(MQCNO, ConnTag, MQCNO_LENGTH_2);
KQM_AT(MQCNO, SSLConfigPtr, MQCNO_LENGTH_3);
/* Gives 164 on 64-bit and 156 on 32-bit. It is counted from version 3 because MQCNO_LENGTH_4
   includes tail padding on 64-bit and would give 168. */
KQM_AT(MQCNO, ConnectionId, MQCNO_LENGTH_3 + sizeof(void*) + 4);
KQM_AT(MQCNO, SecurityParmsPtr, MQCNO_LENGTH_5 - sizeof(void*));
KQM_AT(MQCNO, CCDTUrlPtr, MQCNO_LENGTH_5);
KQM_AT(MQCNO, ApplName, MQCNO_LENGTH_6);
KQM_AT(MQCNO, BalanceParmsPtr, MQCNO_LENGTH_7);
KQM_SIZE(MQCSP, MQCSP_LENGTH_3);
/* Counts back from the end of version 1 over two integers and the pointer: 56 - 8 - 8 = 40 on
   64-bit. */
KQM_AT(MQCSP, CSPPasswordPtr, MQCSP_LENGTH_1 - 8 - sizeof(void*));
KQM_AT(MQCSP, Reserved3, MQCSP_LENGTH_1);
KQM_AT(MQCSP, Reserved4, MQCSP_LENGTH_2);
KQM_SIZE(MQAIR, MQAIR_LENGTH_2);
KQM_AT(MQAIR, OCSPResponderURL, MQAIR_LENGTH_1);
KQM_SIZE(MQSCO, MQSCO_LENGTH_6);
KQM_AT(MQSCO, KeyResetCount, MQSCO_LENGTH_1);
KQM_AT(MQSCO, EncryptionPolicySuiteB, MQSCO_LENGTH_2);
KQM_AT(MQSCO, CertificateValPolicy, MQSCO_LENGTH_3);
/* Counted from version 3 plus the 4-byte policy, since MQSCO_LENGTH_4 is padded on 64-bit and lies
   beyond this field's start. */
KQM_AT(MQSCO, CertificateLabel, MQSCO_LENGTH_3 + 4);
KQM_AT(MQSCO, KeyRepoPasswordPtr, MQSCO_LENGTH_5);

KQM_SIZE(MQBO, MQBO_LENGTH_1);
KQM_SIZE(MQSTS, MQSTS_LENGTH_2);
KQM_AT(MQSTS, ObjectName, 32);
KQM_AT(MQSTS, ObjectString, MQSTS_LENGTH_1);
KQM_SIZE(MQTM, MQTM_LENGTH_1);
KQM_AT(MQTM, ApplType, 168);
KQM_AT(MQTM, ApplId, 172);
KQM_AT(MQTM, UserData, 556);
KQM_SIZE(MQTMC2, MQTMC2_LENGTH_2);
/* Confirms that the version 1 part of MQTMC2 has the same 684 bytes as the whole of MQTM. */
KQM_AT(MQTMC2, QMgrName, MQTMC2_LENGTH_1);
KQM_SIZE(MQCMHO, MQCMHO_LENGTH_1);
KQM_SIZE(MQDMHO, MQDMHO_LENGTH_1);
KQM_SIZE(MQSMPO, MQSMPO_LENGTH_1);
KQM_SIZE(MQIMPO, MQIMPO_LENGTH_1);
KQM_AT(MQIMPO, ReturnedName, 32);
KQM_SIZE(MQDMPO, MQDMPO_LENGTH_1);
KQM_SIZE(MQPD, MQPD_LENGTH_1);
KQM_SIZE(MQBMHO, MQBMHO_LENGTH_1);
KQM_SIZE(MQMHBO, MQMHBO_LENGTH_1);

KQM_SIZE(MQDLH, MQDLH_LENGTH_1);
KQM_AT(MQDLH, Encoding, 108);
KQM_AT(MQDLH, PutTime, 164);
KQM_SIZE(MQXQH, MQXQH_LENGTH_1);
KQM_AT(MQXQH, MsgDesc, 104);
KQM_SIZE(MQMDE, MQMDE_LENGTH_2);
KQM_AT(MQMDE, GroupId, 32);
KQM_SIZE(MQRFH, MQRFH_STRUC_LENGTH_FIXED);
/* Compares with the constant that MQRFH2_DEFAULT puts into StrucLength, so the default cannot
   drift from the structure's real size. */
KQM_SIZE(MQRFH2, MQRFH_STRUC_LENGTH_FIXED_2);
KQM_AT(MQRFH2, NameValueCCSID, 32);

#endif  /* KQM_CMQC_H_ */
