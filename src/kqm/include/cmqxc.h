/* Channel structures of the MQI: MQCD, the channel definition a client connection passes in MQCNO
 * ClientConnPtr, with its constants and default initialisers (MQCD_DEFAULT, MQCD_CLIENT_CONN_DEFAULT).
 * MQSCO and MQCSP live in cmqc.h, which this header includes.
 *
 * kqm serves bindings-mode connections: MQCONNX accepts an MQCD (its StrucId-less layout is checked
 * by Version) and connects to the local queue manager; the channel fields matter with a real MQ
 * installation.
 */
#ifndef KQM_CMQXC_H_
#define KQM_CMQXC_H_

#include "cmqc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* These numbers go into MQCD.Version and tell how much of the structure is in use. Each version
   only appends members, so an older, shorter structure is a prefix of a newer one, and the
   existing offsets must not move. */
#define MQCD_VERSION_1 1
#define MQCD_VERSION_2 2
#define MQCD_VERSION_3 3
#define MQCD_VERSION_4 4
#define MQCD_VERSION_5 5
#define MQCD_VERSION_6 6
#define MQCD_VERSION_7 7
#define MQCD_VERSION_8 8
#define MQCD_VERSION_9 9
#define MQCD_VERSION_10 10
#define MQCD_VERSION_11 11
#define MQCD_VERSION_12 12
/* A new version has to change this number, MQCD_CURRENT_LENGTH, the end of the structure and the
   end of KQM_MQCD_FIELDS together. */
#define MQCD_CURRENT_VERSION 12

/* The length of each version: where the fields the next version adds begin (rounded up to the
 * alignment of the structure). */
#define MQCD_LENGTH_1 984
/* Versions 1 to 3 contain characters and MQLONGs but no pointers, so their lengths are the same
   for both pointer sizes. */
#define MQCD_LENGTH_2 1312
#define MQCD_LENGTH_3 1480
#if UINTPTR_MAX > 0xFFFFFFFFu
/* Version 4 brings the first pointers. Its nine MQLONGs end at 1480 + 36 = 1516, 4 bytes of
   padding align the pointers at 1520, and six of 8 bytes end at 1568. */
#define MQCD_LENGTH_4 1568
#define MQCD_LENGTH_5 1584
#define MQCD_LENGTH_6 1688
#define MQCD_LENGTH_7 1792
/* The version 8 members end at 1792 + 92 = 1884, and rounding to a multiple of 8 gives 1888. This
   length is therefore not the offset of the first version 9 member. */
#define MQCD_LENGTH_8 1888
#define MQCD_LENGTH_9 1912
#define MQCD_LENGTH_10 1920
#define MQCD_LENGTH_11 1984
#define MQCD_LENGTH_12 1992
#else
/* With 4-byte pointers no padding is needed: 1516 + 6 * 4 = 1540. Each later length is also an
   exact end of its members. */
#define MQCD_LENGTH_4 1540
#define MQCD_LENGTH_5 1552
#define MQCD_LENGTH_6 1648
#define MQCD_LENGTH_7 1748
#define MQCD_LENGTH_8 1840
#define MQCD_LENGTH_9 1864
#define MQCD_LENGTH_10 1876
#define MQCD_LENGTH_11 1940
#define MQCD_LENGTH_12 1944
#endif
#define MQCD_CURRENT_LENGTH MQCD_LENGTH_12

/* Channel types */
#define MQCHT_SENDER 1
#define MQCHT_SERVER 2
#define MQCHT_RECEIVER 3
#define MQCHT_REQUESTER 4
#define MQCHT_ALL 5
#define MQCHT_CLNTCONN 6
#define MQCHT_SVRCONN 7
#define MQCHT_CLUSRCVR 8
#define MQCHT_CLUSSDR 9
#define MQCHT_MQTT 10
#define MQCHT_AMQP 11

/* Transport types */
#define MQXPT_ALL (-1)
#define MQXPT_LOCAL 0
#define MQXPT_LU62 1
#define MQXPT_TCP 2
#define MQXPT_NETBIOS 3
#define MQXPT_SPX 4
#define MQXPT_DECNET 5
#define MQXPT_UDP 6

/* Put authority, data conversion, MCA type, message speed */
#define MQPA_DEFAULT 1
#define MQPA_CONTEXT 2
#define MQPA_ONLY_MCA 3
#define MQPA_ALTERNATE_OR_MCA 4
#define MQCDC_SENDER_CONVERSION 1
#define MQCDC_NO_SENDER_CONVERSION 0
#define MQMCAT_PROCESS 1
#define MQMCAT_THREAD 2
#define MQNPMS_NORMAL 1
#define MQNPMS_FAST 2

/* TLS client authentication, keep-alive, compression, monitoring */
#define MQSCA_REQUIRED 0
#define MQSCA_OPTIONAL 1
#define MQKAI_AUTO (-1)
/* Marks an unused slot in the compression lists. It has to differ from 0, because 0 is
   MQCOMPRESS_NONE, a real choice. */
#define MQCOMPRESS_NOT_AVAILABLE (-1)
#define MQCOMPRESS_NONE 0
#define MQCOMPRESS_RLE 1
#define MQCOMPRESS_ZLIBFAST 2
#define MQCOMPRESS_ZLIBHIGH 4
#define MQCOMPRESS_SYSTEM 8
/* Equal to 0x0FFFFFFF, the low 28 bits, so it includes the bits of the compression values 1, 2, 4
   and 8 above. */
#define MQCOMPRESS_ANY 268435455
#define MQMON_NOT_AVAILABLE (-1)
#define MQMON_NONE (-1)
#define MQMON_Q_MGR (-3)
#define MQMON_OFF 0
#define MQMON_ON 1
#define MQMON_LOW 17
#define MQMON_MEDIUM 33
#define MQMON_HIGH 65

/* Connection affinity, dead-letter use, reconnection, security policy protection */
#define MQCAFTY_NONE 0
#define MQCAFTY_PREFERRED 1
#define MQUSEDLQ_AS_PARENT 0
#define MQUSEDLQ_NO 1
#define MQUSEDLQ_YES 2
#define MQRCN_NO 0
#define MQRCN_YES 1
#define MQRCN_Q_MGR 2
#define MQRCN_DISABLED 3
#define MQSPL_PASSTHRU 0
#define MQSPL_REMOVE 1
#define MQSPL_AS_POLICY 2

/* The structure begins with the channel name and has no identifier, so Version at offset 20 is
   what tells its extent. Members are grouped by the version that added them, and new ones belong
   at the end. */
typedef struct tagMQCD {
  MQCHAR ChannelName[20];
  MQLONG Version;
  MQLONG ChannelType;
  MQLONG TransportType;
  MQCHAR Desc[64];
  MQCHAR QMgrName[48];
  MQCHAR XmitQName[48];
  MQCHAR ShortConnectionName[20];
  MQCHAR MCAName[20];
  MQCHAR ModeName[8];
  MQCHAR TpName[64];
  MQLONG BatchSize;
  MQLONG DiscInterval;
  MQLONG ShortRetryCount;
  MQLONG ShortRetryInterval;
  MQLONG LongRetryCount;
  MQLONG LongRetryInterval;
  MQCHAR SecurityExit[128];
  MQCHAR MsgExit[128];
  MQCHAR SendExit[128];
  MQCHAR ReceiveExit[128];
  MQLONG SeqNumberWrap;
  MQLONG MaxMsgLength;
  MQLONG PutAuthority;
  MQLONG DataConversion;
  MQCHAR SecurityUserData[32];
  MQCHAR MsgUserData[32];
  MQCHAR SendUserData[32];
  MQCHAR ReceiveUserData[32];
  /* Version 2 */
  MQCHAR UserIdentifier[12];
  MQCHAR Password[12];
  MQCHAR MCAUserIdentifier[12];
  MQLONG MCAType;
  MQCHAR ConnectionName[264];
  MQCHAR RemoteUserIdentifier[12];
  MQCHAR RemotePassword[12];
  /* Version 3 */
  MQCHAR MsgRetryExit[128];
  MQCHAR MsgRetryUserData[32];
  MQLONG MsgRetryCount;
  MQLONG MsgRetryInterval;
  /* Version 4 */
  MQLONG HeartbeatInterval;
  MQLONG BatchInterval;
  MQLONG NonPersistentMsgSpeed;
  /* Exists only from version 4 on, at offset 1492. Version has to be checked before this member is
     read, since a shorter structure ends before it. */
  MQLONG StrucLength;
  MQLONG ExitNameLength;
  MQLONG ExitDataLength;
  MQLONG MsgExitsDefined;
  MQLONG SendExitsDefined;
  MQLONG ReceiveExitsDefined;
  /* The exit and user data lists are held by pointer, so copying an MQCD copies the addresses and
     both copies refer to the same lists. The defaults set the pointers to NULL and the matching
     counts to 0. */
  MQPTR MsgExitPtr;
  MQPTR MsgUserDataPtr;
  MQPTR SendExitPtr;
  MQPTR SendUserDataPtr;
  MQPTR ReceiveExitPtr;
  MQPTR ReceiveUserDataPtr;
  /* Version 5 */
  MQPTR ClusterPtr;
  MQLONG ClustersDefined;
  MQLONG NetworkPriority;
  /* Version 6 */
  MQLONG LongMCAUserIdLength;
  MQLONG LongRemoteUserIdLength;
  MQPTR LongMCAUserIdPtr;
  MQPTR LongRemoteUserIdPtr;
  MQBYTE40 MCASecurityId;
  MQBYTE40 RemoteSecurityId;
  /* Version 7 */
  MQCHAR SSLCipherSpec[32];
  MQPTR SSLPeerNamePtr;
  MQLONG SSLPeerNameLength;
  MQLONG SSLClientAuth;
  MQLONG KeepAliveInterval;
  MQCHAR LocalAddress[48];
  MQLONG BatchHeartbeat;
  /* Version 8 */
  MQLONG HdrCompList[2];
  /* Has 16 slots, and the default initialiser writes each of them. */
  MQLONG MsgCompList[16];
  MQLONG CLWLChannelRank;
  MQLONG CLWLChannelPriority;
  MQLONG CLWLChannelWeight;
  MQLONG ChannelMonitoring;
  MQLONG ChannelStatistics;
  /* Version 9 */
  MQLONG SharingConversations;
  MQLONG PropertyControl;
  MQLONG MaxInstances;
  MQLONG MaxInstancesPerClient;
  MQLONG ClientChannelWeight;
  MQLONG ConnectionAffinity;
  /* Version 10 */
  MQLONG BatchDataLimit;
  MQLONG UseDLQ;
  MQLONG DefReconnect;
  /* Version 11 */
  MQCHAR64 CertificateLabel;
  /* Version 12 */
  MQLONG SPLProtection;
} MQCD;
typedef MQCD* PMQCD;
typedef PMQCD* PPMQCD;

/* One positional value or inner list for each member, in declaration order, so a member added or
   moved above needs the same change here. Version starts at 6 while StrucLength gives the full
   current length: later members are initialised, but a caller using them must raise Version. The
   compression lists are written out in full because omitted elements would become 0, meaning
   MQCOMPRESS_NONE. */
#define KQM_MQCD_FIELDS(type, transport, heartbeat) \
  {0}, MQCD_VERSION_6, type, transport, {0}, {0}, {0}, {0}, {0}, {0}, {0}, 50, 6000, 10, 60, \
      999999999, 1200, {0}, {0}, {0}, {0}, 999999999, 4194304, MQPA_DEFAULT, \
      MQCDC_NO_SENDER_CONVERSION, {0}, {0}, {0}, {0}, {0}, {0}, {0}, MQMCAT_PROCESS, {0}, {0}, {0}, \
      {0}, {0}, 10, 1000, heartbeat, 0, MQNPMS_FAST, MQCD_CURRENT_LENGTH, MQ_EXIT_NAME_LENGTH, \
      MQ_EXIT_DATA_LENGTH, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, NULL, NULL, \
      {MQSID_NONE_ARRAY}, {MQSID_NONE_ARRAY}, {0}, NULL, 0, MQSCA_REQUIRED, MQKAI_AUTO, {0}, 0, \
      {MQCOMPRESS_NONE, MQCOMPRESS_NOT_AVAILABLE}, \
      {MQCOMPRESS_NONE, MQCOMPRESS_NOT_AVAILABLE, MQCOMPRESS_NOT_AVAILABLE, \
       MQCOMPRESS_NOT_AVAILABLE, MQCOMPRESS_NOT_AVAILABLE, MQCOMPRESS_NOT_AVAILABLE, \
       MQCOMPRESS_NOT_AVAILABLE, MQCOMPRESS_NOT_AVAILABLE, MQCOMPRESS_NOT_AVAILABLE, \
       MQCOMPRESS_NOT_AVAILABLE, MQCOMPRESS_NOT_AVAILABLE, MQCOMPRESS_NOT_AVAILABLE, \
       MQCOMPRESS_NOT_AVAILABLE, MQCOMPRESS_NOT_AVAILABLE, MQCOMPRESS_NOT_AVAILABLE, \
       MQCOMPRESS_NOT_AVAILABLE}, \
      0, 0, 50, MQMON_Q_MGR, MQMON_Q_MGR, 10, MQPROP_COMPATIBILITY, 999999999, 999999999, 0, \
      MQCAFTY_PREFERRED, 5000, MQUSEDLQ_YES, MQRCN_NO, {0}, MQSPL_PASSTHRU

#define MQCD_DEFAULT KQM_MQCD_FIELDS(MQCHT_SENDER, MQXPT_LU62, 300)
/* Use it inside braces, as in MQCD cd = {MQCD_CLIENT_CONN_DEFAULT}. Names are left empty, so the
   caller still has to fill in the channel and connection names. */
#define MQCD_CLIENT_CONN_DEFAULT KQM_MQCD_FIELDS(MQCHT_CLNTCONN, MQXPT_TCP, 300)

#ifdef __cplusplus
}  /* extern "C" */
#endif

/* With 8-byte pointers the last member ends at 1988, and 4 bytes of tail padding bring the size to
   1992. */
KQM_SIZE(MQCD, MQCD_LENGTH_12);
KQM_AT(MQCD, UserIdentifier, MQCD_LENGTH_1);
KQM_AT(MQCD, MsgRetryExit, MQCD_LENGTH_2);
KQM_AT(MQCD, HeartbeatInterval, MQCD_LENGTH_3);
KQM_AT(MQCD, ClusterPtr, MQCD_LENGTH_4);
KQM_AT(MQCD, LongMCAUserIdLength, MQCD_LENGTH_5);
KQM_AT(MQCD, SSLCipherSpec, MQCD_LENGTH_6);
KQM_AT(MQCD, HdrCompList, MQCD_LENGTH_7);
/* Written from version 7 because MQCD_LENGTH_8 is rounded up with 8-byte pointers. The version 8
   members take 2 + 16 + 5 = 23 MQLONGs, or 92 bytes, which holds for both pointer sizes. */
KQM_AT(MQCD, SharingConversations, MQCD_LENGTH_7 + 92);
/* Six more MQLONGs add 24 bytes, giving 116. That is offset 1908 with 8-byte pointers, while
   MQCD_LENGTH_9 is rounded to 1912. */
KQM_AT(MQCD, BatchDataLimit, MQCD_LENGTH_7 + 116);
KQM_AT(MQCD, CertificateLabel, MQCD_LENGTH_10);
KQM_AT(MQCD, SPLProtection, MQCD_LENGTH_11);

#endif  /* KQM_CMQXC_H_ */
