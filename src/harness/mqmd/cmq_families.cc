// The table of MQ constant names by family. Covered by cmq_value_test.cc.
//
// Every value is the one of the cmqc.h the harness is built with (the KV_ macros take the header's
// macro by name), so the table agrees with the MQ library it runs against: MQAT_DEFAULT is 6
// (MQAT_UNIX) with a Linux header. The few names whose effect differs from their header value are
// marked where they stand.
#include "harness/mqmd/cmq_families.h"

#include <cmqc.h>

#include <array>

#include "harness/core/mq_info_blks.h"

namespace korvane {

// The harness's own copy of the native encoding (for the blocks that do not include the MQ header)
// must be the header's.
static_assert(kMqEncNative == MQENC_NATIVE, "kMqEncNative differs from the MQ header's MQENC_NATIVE");

namespace {

// A name that sets (number families) or ORs in (flags families) the header's value.
#define KV_ON(n) CmqName{#n, n, CmqEffect::kOn, {}}
// A flags name whose header value is 0: it clears the bits of its partner instead.
#define KV_OFF(n, partner) CmqName{#n, partner, CmqEffect::kOff, {}}
// A flags name that replaces the whole value.
#define KV_SET(n) CmqName{#n, n, CmqEffect::kSetting, {}}
// For the structure identifiers, which the header defines as strings and which therefore cannot
// serve as a number. Only the spelling of n is used, never its value.
#define KV_SET_VALUE(n, v) CmqName{#n, v, CmqEffect::kSetting, {}}
// A text or bytes name: the header's characters or bytes, exactly `width` of them.
#define KV_TEXT(n, width) CmqName{#n, 0, CmqEffect::kOn, std::string_view(n, width)}
// A character literal has no address a view could point to, so the value comes from one of the
// arrays below. They have static storage because the view keeps only a pointer into them.
#define KV_CHAR(n, array) CmqName{#n, 0, CmqEffect::kOn, std::string_view(array, 1)}

// The one-character constants of the IMS header are character literals in the header.
constexpr char kItsInConversation[] = {MQITS_IN_CONVERSATION};
// Like its neighbours, a single character with no terminating zero, so the length of 1 in the view
// is what bounds a read.
constexpr char kItsNotInConversation[] = {MQITS_NOT_IN_CONVERSATION};
constexpr char kItsArchitected[] = {MQITS_ARCHITECTED};
constexpr char kIcmCommitThenSend[] = {MQICM_COMMIT_THEN_SEND};
constexpr char kIcmSendThenCommit[] = {MQICM_SEND_THEN_COMMIT};
constexpr char kIssCheck[] = {MQISS_CHECK};
constexpr char kIssFull[] = {MQISS_FULL};

// The data variants contain the bits of the plain option: MQRO_EXCEPTION is 0x01000000 and
// MQRO_EXCEPTION_WITH_DATA 0x03000000, so naming both gives the latter. Three names are 0 in the
// header and would do nothing if ORed in. MQRO_NEW_MSG_ID therefore takes the bit of
// MQRO_PASS_MSG_ID away, turning 0x01000080 into 0x01000000, whereas MQRO_NONE drops everything.
const CmqName kMqro[] = {
    KV_ON(MQRO_EXCEPTION),
    KV_ON(MQRO_EXCEPTION_WITH_DATA),
    KV_ON(MQRO_EXCEPTION_WITH_FULL_DATA),
    KV_ON(MQRO_EXPIRATION),
    KV_ON(MQRO_EXPIRATION_WITH_DATA),
    KV_ON(MQRO_EXPIRATION_WITH_FULL_DATA),
    KV_ON(MQRO_COA),
    KV_ON(MQRO_COA_WITH_DATA),
    KV_ON(MQRO_COA_WITH_FULL_DATA),
    KV_ON(MQRO_COD),
    KV_ON(MQRO_COD_WITH_DATA),
    KV_ON(MQRO_COD_WITH_FULL_DATA),
    KV_ON(MQRO_PAN),
    KV_ON(MQRO_NAN),
    KV_OFF(MQRO_NEW_MSG_ID, MQRO_PASS_MSG_ID),
    KV_ON(MQRO_PASS_MSG_ID),
    KV_OFF(MQRO_COPY_MSG_ID_TO_CORREL_ID, MQRO_PASS_CORREL_ID),
    KV_ON(MQRO_PASS_CORREL_ID),
    KV_OFF(MQRO_DEAD_LETTER_Q, MQRO_DISCARD_MSG),
    KV_ON(MQRO_DISCARD_MSG),
    KV_SET(MQRO_NONE),
};

// The values 1, 2, 4 and 8 look like flags, but the family is a number: naming MQMT_REPLY after
// MQMT_REQUEST gives 2, not 3.
const CmqName kMqmt[] = {KV_ON(MQMT_REQUEST), KV_ON(MQMT_REPLY), KV_ON(MQMT_REPORT), KV_ON(MQMT_DATAGRAM)};

// The header pads these names with blanks to eight characters, so MQFMT_STRING is "MQSTR" and
// three blanks. MQFMT_NONE is eight blanks, a full value rather than an empty one.
const CmqName kMqfmt[] = {
    KV_TEXT(MQFMT_NONE, 8),
    KV_TEXT(MQFMT_ADMIN, 8),
    KV_TEXT(MQFMT_CHANNEL_COMPLETED, 8),
    KV_TEXT(MQFMT_CICS, 8),
    KV_TEXT(MQFMT_COMMAND_1, 8),
    KV_TEXT(MQFMT_COMMAND_2, 8),
    KV_TEXT(MQFMT_DEAD_LETTER_HEADER, 8),
    KV_TEXT(MQFMT_DIST_HEADER, 8),
    KV_TEXT(MQFMT_EVENT, 8),
    KV_TEXT(MQFMT_IMS, 8),
    KV_TEXT(MQFMT_IMS_VAR_STRING, 8),
    KV_TEXT(MQFMT_MD_EXTENSION, 8),
    KV_TEXT(MQFMT_PCF, 8),
    KV_TEXT(MQFMT_REF_MSG_HEADER, 8),
    KV_TEXT(MQFMT_RF_HEADER, 8),
    KV_TEXT(MQFMT_RF_HEADER_2, 8),
    KV_TEXT(MQFMT_STRING, 8),
    KV_TEXT(MQFMT_TRIGGER, 8),
    KV_TEXT(MQFMT_WORK_INFO_HEADER, 8),
    KV_TEXT(MQFMT_XMIT_Q_HEADER, 8),
};

// The three "no identifier" names are accepted by each of the three identifier families.
const CmqName kIdentifiers[] = {KV_TEXT(MQMI_NONE, 24), KV_TEXT(MQCI_NONE, 24), KV_TEXT(MQGI_NONE, 24)};

// The header's value is made of zero bytes, so the width has to be given: a view built from the
// pointer alone would stop at the first zero and be empty.
const CmqName kMqact[] = {KV_TEXT(MQACT_NONE, 32)};

// Several names share a number: MQAT_MVS, MQAT_OS390 and MQAT_ZOS are all 2, and MQAT_AIX equals
// MQAT_UNIX. A name thus leads to one value, but a value does not lead back to one name.
// MQAT_NO_CONTEXT is 0 and needs no special effect, because a number family sets the value instead
// of ORing it in.
const CmqName kMqat[] = {
    KV_ON(MQAT_UNKNOWN),      KV_ON(MQAT_NO_CONTEXT),   KV_ON(MQAT_CICS),
    KV_ON(MQAT_MVS),          KV_ON(MQAT_OS390),        KV_ON(MQAT_ZOS),
    KV_ON(MQAT_IMS),          KV_ON(MQAT_OS2),          KV_ON(MQAT_DOS),
    KV_ON(MQAT_AIX),          KV_ON(MQAT_UNIX),         KV_ON(MQAT_QMGR),
    KV_ON(MQAT_OS400),        KV_ON(MQAT_WINDOWS),      KV_ON(MQAT_CICS_VSE),
    KV_ON(MQAT_WINDOWS_NT),   KV_ON(MQAT_VMS),          KV_ON(MQAT_GUARDIAN),
    KV_ON(MQAT_NSK),          KV_ON(MQAT_VOS),          KV_ON(MQAT_IMS_BRIDGE),
    KV_ON(MQAT_XCF),          KV_ON(MQAT_CICS_BRIDGE),  KV_ON(MQAT_NOTES_AGENT),
    KV_ON(MQAT_USER),         KV_ON(MQAT_BROKER),       KV_ON(MQAT_JAVA),
    KV_ON(MQAT_DQM),          KV_ON(MQAT_CHANNEL_INITIATOR),
    KV_ON(MQAT_DEFAULT),
};

// MQMF_SEGMENTATION_ALLOWED is 1 and MQMF_MSG_IN_GROUP is 8. From the 9 they make together,
// MQMF_SEGMENTATION_INHIBITED leaves 8, while MQMF_NONE leaves 0.
const CmqName kMqmf[] = {
    KV_OFF(MQMF_SEGMENTATION_INHIBITED, MQMF_SEGMENTATION_ALLOWED),
    KV_ON(MQMF_SEGMENTATION_ALLOWED),
    KV_ON(MQMF_MSG_IN_GROUP),
    KV_ON(MQMF_LAST_MSG_IN_GROUP),
    KV_ON(MQMF_SEGMENT),
    KV_ON(MQMF_LAST_SEGMENT),
    KV_SET(MQMF_NONE),
};

// No name here takes back a single option. MQMO_NONE has to be a setting, since ORing in its 0
// would leave earlier match options in place.
const CmqName kMqmo[] = {
    KV_ON(MQMO_MATCH_MSG_ID),         KV_ON(MQMO_MATCH_CORREL_ID), KV_ON(MQMO_MATCH_GROUP_ID),
    KV_ON(MQMO_MATCH_MSG_SEQ_NUMBER), KV_ON(MQMO_MATCH_OFFSET),    KV_ON(MQMO_MATCH_MSG_TOKEN),
    KV_SET(MQMO_NONE),
};

// MQGMO_NO_WAIT is 0 in the header and so clears the bit of MQGMO_WAIT. MQGMO_NO_SYNCPOINT, in
// contrast, has a bit of its own and is ORed in: together with MQGMO_SYNCPOINT it gives 2 + 4 = 6,
// a combination the table does not resolve and MQ rejects.
const CmqName kMqgmo[] = {
    KV_ON(MQGMO_WAIT),
    KV_OFF(MQGMO_NO_WAIT, MQGMO_WAIT),
    KV_ON(MQGMO_SET_SIGNAL),
    KV_ON(MQGMO_FAIL_IF_QUIESCING),
    KV_ON(MQGMO_SYNCPOINT),
    KV_ON(MQGMO_SYNCPOINT_IF_PERSISTENT),
    KV_ON(MQGMO_NO_SYNCPOINT),
    KV_ON(MQGMO_MARK_SKIP_BACKOUT),
    KV_ON(MQGMO_BROWSE_FIRST),
    KV_ON(MQGMO_BROWSE_NEXT),
    KV_ON(MQGMO_BROWSE_MSG_UNDER_CURSOR),
    KV_ON(MQGMO_MSG_UNDER_CURSOR),
    KV_ON(MQGMO_LOCK),
    KV_ON(MQGMO_UNLOCK),
    KV_ON(MQGMO_ACCEPT_TRUNCATED_MSG),
    KV_ON(MQGMO_CONVERT),
    KV_ON(MQGMO_LOGICAL_ORDER),
    KV_ON(MQGMO_COMPLETE_MSG),
    KV_ON(MQGMO_ALL_MSGS_AVAILABLE),
    KV_ON(MQGMO_ALL_SEGMENTS_AVAILABLE),
    KV_SET(MQGMO_NONE),
};

// Apart from MQPMO_NONE each name has bits of its own in the header, so none of them needs a
// partner to clear. As with the get options, MQPMO_NO_SYNCPOINT does not remove MQPMO_SYNCPOINT.
const CmqName kMqpmo[] = {
    KV_ON(MQPMO_SYNCPOINT),
    KV_ON(MQPMO_NO_SYNCPOINT),
    KV_ON(MQPMO_NEW_MSG_ID),
    KV_ON(MQPMO_NEW_CORREL_ID),
    KV_ON(MQPMO_LOGICAL_ORDER),
    KV_ON(MQPMO_NO_CONTEXT),
    KV_ON(MQPMO_DEFAULT_CONTEXT),
    KV_ON(MQPMO_PASS_IDENTITY_CONTEXT),
    KV_ON(MQPMO_PASS_ALL_CONTEXT),
    KV_ON(MQPMO_SET_IDENTITY_CONTEXT),
    KV_ON(MQPMO_SET_ALL_CONTEXT),
    KV_ON(MQPMO_ALTERNATE_USER_AUTHORITY),
    KV_ON(MQPMO_FAIL_IF_QUIESCING),
    KV_SET(MQPMO_NONE),
};

// The structure-identifier names give the number 1, not the four characters of the identifier.
const CmqName kMqmd[] = {
    CmqName{"MQMD_STRUC_ID", 1, CmqEffect::kOn, {}},
    KV_ON(MQMD_VERSION_1),
    KV_ON(MQMD_VERSION_2),
    KV_ON(MQMD_CURRENT_VERSION),
};

// The header's value is -1, so whatever holds a number of this family must be signed. The same
// goes for MQPRI_PRIORITY_AS_Q_DEF and MQOL_UNDEFINED.
const CmqName kMqei[] = {KV_ON(MQEI_UNLIMITED)};
const CmqName kMqpri[] = {KV_ON(MQPRI_PRIORITY_AS_Q_DEF)};
// MQPER_NOT_PERSISTENT is 0, which a number family simply sets.
const CmqName kMqper[] = {KV_ON(MQPER_NOT_PERSISTENT), KV_ON(MQPER_PERSISTENT), KV_ON(MQPER_PERSISTENCE_AS_Q_DEF)};
const CmqName kMqol[] = {KV_ON(MQOL_UNDEFINED)};
// The value depends on the byte order of the platform the header is for; the assertion near the
// top ties it to kMqEncNative.
const CmqName kMqenc[] = {KV_ON(MQENC_NATIVE)};
// The first three names are all 0 in the header, so they have the same effect. The other two are
// negative.
const CmqName kMqccsi[] = {KV_ON(MQCCSI_UNDEFINED), KV_ON(MQCCSI_DEFAULT), KV_ON(MQCCSI_Q_MGR),
                           KV_ON(MQCCSI_INHERIT), KV_ON(MQCCSI_EMBEDDED)};
const CmqName kMqfb[] = {KV_ON(MQFB_NONE)};

// A flags family that also holds version and length names. Those are settings, because ORing them
// would mix them up: MQIIH_VERSION_1 is 1 and MQIIH_LENGTH_1 is 84, which would give 85. Only the
// expiration and reply format names work on single bits.
const CmqName kMqiih[] = {
    KV_SET_VALUE(MQIIH_STRUC_ID, 1),
    KV_SET(MQIIH_VERSION_1),
    KV_SET(MQIIH_CURRENT_VERSION),
    KV_SET(MQIIH_LENGTH_1),
    KV_SET(MQIIH_NONE),
    KV_ON(MQIIH_PASS_EXPIRATION),
    KV_OFF(MQIIH_UNLIMITED_EXPIRATION, MQIIH_PASS_EXPIRATION),
    KV_ON(MQIIH_REPLY_FORMAT_NONE),
};

// Eight blanks in the header, so the field is filled and not empty.
const CmqName kMqiaut[] = {KV_TEXT(MQIAUT_NONE, 8)};
const CmqName kMqitii[] = {KV_TEXT(MQITII_NONE, 16)};
// MQITS_NOT_IN_CONVERSATION is a blank in the header. It still counts as a value one character
// long.
const CmqName kMqits[] = {KV_CHAR(MQITS_IN_CONVERSATION, kItsInConversation),
                          KV_CHAR(MQITS_NOT_IN_CONVERSATION, kItsNotInConversation),
                          KV_CHAR(MQITS_ARCHITECTED, kItsArchitected)};
const CmqName kMqicm[] = {KV_CHAR(MQICM_COMMIT_THEN_SEND, kIcmCommitThenSend),
                          KV_CHAR(MQICM_SEND_THEN_COMMIT, kIcmSendThenCommit)};
const CmqName kMqiss[] = {KV_CHAR(MQISS_CHECK, kIssCheck), KV_CHAR(MQISS_FULL, kIssFull)};

// Here too the versions and lengths replace the value and the options work on bits. The three
// options that switch something on are 1, 2 and 4, 7 together; MQCIH_REPLY_WITH_NULLS then clears
// the 2 and leaves 5. Each of the three names that are 0 in the header has its own partner, so
// clearing one option leaves the other two alone.
const CmqName kMqcih[] = {
    KV_SET_VALUE(MQCIH_STRUC_ID, 1),
    KV_SET(MQCIH_VERSION_1),
    KV_SET(MQCIH_VERSION_2),
    KV_SET(MQCIH_CURRENT_VERSION),
    KV_SET(MQCIH_LENGTH_1),
    KV_SET(MQCIH_LENGTH_2),
    KV_SET(MQCIH_CURRENT_LENGTH),
    KV_SET(MQCIH_NONE),
    KV_ON(MQCIH_PASS_EXPIRATION),
    KV_OFF(MQCIH_UNLIMITED_EXPIRATION, MQCIH_PASS_EXPIRATION),
    KV_ON(MQCIH_REPLY_WITHOUT_NULLS),
    KV_OFF(MQCIH_REPLY_WITH_NULLS, MQCIH_REPLY_WITHOUT_NULLS),
    KV_ON(MQCIH_SYNC_ON_RETURN),
    KV_OFF(MQCIH_NO_SYNC_ON_RETURN, MQCIH_SYNC_ON_RETURN),
};

const CmqName kMqcrc[] = {
    KV_ON(MQCRC_OK),           KV_ON(MQCRC_CICS_EXEC_ERROR),   KV_ON(MQCRC_MQ_API_ERROR),
    KV_ON(MQCRC_BRIDGE_ERROR), KV_ON(MQCRC_BRIDGE_ABEND),      KV_ON(MQCRC_APPLICATION_ABEND),
    KV_ON(MQCRC_SECURITY_ERROR), KV_ON(MQCRC_PROGRAM_NOT_AVAILABLE), KV_ON(MQCRC_BRIDGE_TIMEOUT),
    KV_ON(MQCRC_TRANSID_NOT_AVAILABLE),
};

// Only the success name is known here, as in kMqrc below; looking up MQCC_FAILED finds nothing.
const CmqName kMqcc[] = {KV_ON(MQCC_OK)};
const CmqName kMqrc[] = {KV_ON(MQRC_NONE)};
// These values share bits but must not be combined: MQCUOWC_FIRST is 0x11 and MQCUOWC_LAST 0x110,
// and ORing them would give 0x111, which is MQCUOWC_ONLY. As a number family, each name sets the
// whole value.
const CmqName kMqcuowc[] = {KV_ON(MQCUOWC_ONLY),   KV_ON(MQCUOWC_CONTINUE), KV_ON(MQCUOWC_FIRST),
                            KV_ON(MQCUOWC_MIDDLE), KV_ON(MQCUOWC_LAST),     KV_ON(MQCUOWC_COMMIT),
                            KV_ON(MQCUOWC_BACKOUT)};
const CmqName kMqcgwi[] = {KV_ON(MQCGWI_DEFAULT)};
const CmqName kMqclt[] = {KV_ON(MQCLT_PROGRAM), KV_ON(MQCLT_TRANSACTION)};
const CmqName kMqcodl[] = {KV_ON(MQCODL_AS_INPUT)};
// Real flags again: MQCADSD_SEND is 1 and MQCADSD_RECV 16, so both together give 17, and
// MQCADSD_NONE resets that to 0.
const CmqName kMqcadsd[] = {KV_SET(MQCADSD_NONE), KV_ON(MQCADSD_SEND), KV_ON(MQCADSD_RECV),
                            KV_ON(MQCADSD_MSGFORMAT)};
const CmqName kMqcct[] = {KV_ON(MQCCT_YES), KV_ON(MQCCT_NO)};
// A number family, although MQCTES_BACKOUT (0x1100) contains the bit of MQCTES_COMMIT (0x100); the
// name given last must win outright.
const CmqName kMqctes[] = {KV_ON(MQCTES_NOSYNC), KV_ON(MQCTES_COMMIT), KV_ON(MQCTES_BACKOUT), KV_ON(MQCTES_ENDTASK)};
const CmqName kMqcfac[] = {KV_TEXT(MQCFAC_NONE, 8)};
// The width of 4 keeps the padding blank of the shorter names, so "PUT " and "PUT1" stay the same
// length and differ in the last character.
const CmqName kMqcfunc[] = {KV_TEXT(MQCFUNC_NONE, 4),  KV_TEXT(MQCFUNC_MQCONN, 4), KV_TEXT(MQCFUNC_MQGET, 4),
                            KV_TEXT(MQCFUNC_MQINQ, 4), KV_TEXT(MQCFUNC_MQOPEN, 4), KV_TEXT(MQCFUNC_MQPUT, 4),
                            KV_TEXT(MQCFUNC_MQPUT1, 4)};
const CmqName kMqcsc[] = {KV_TEXT(MQCSC_NONE, 4), KV_TEXT(MQCSC_START, 4), KV_TEXT(MQCSC_STARTDATA, 4),
                          KV_TEXT(MQCSC_TERMINPUT, 4)};
// Every name is a setting, so nothing adds up in this family: MQRFH_VERSION_2 after
// MQRFH_VERSION_1 gives 2, not 3.
const CmqName kMqrfh[] = {KV_SET_VALUE(MQRFH_STRUC_ID, 1), KV_SET(MQRFH_VERSION_1), KV_SET(MQRFH_VERSION_2),
                          KV_SET(MQRFH_NONE)};

#undef KV_ON
#undef KV_OFF
#undef KV_SET
#undef KV_SET_VALUE
#undef KV_TEXT
#undef KV_CHAR

// This and the next five constants only shorten the rows of the table below.
constexpr CmqUnknownName kCut = CmqUnknownName::kCut;
// Used by the MQMI, MQCI, MQGI and MQACT rows only; every other family has kCut.
constexpr CmqUnknownName kAsIs = CmqUnknownName::kAsIs;
constexpr CmqShape kNumber = CmqShape::kNumber;
constexpr CmqShape kFlags = CmqShape::kFlags;
constexpr CmqShape kText = CmqShape::kText;
constexpr CmqShape kBytes = CmqShape::kBytes;

// In CmqFamily order.
const std::array<CmqFamilyInfo, kCmqFamilyCount> kFamilies = {{
    {"MQRO", kFlags, 4, 8, '\0', kCut, kMqro},
    {"MQMT", kNumber, 4, 10, '\0', kCut, kMqmt},
    {"MQFMT", kText, 8, 9, ' ', kCut, kMqfmt},
    {"MQMI", kBytes, 24, 9, '\0', kAsIs, kIdentifiers},
    {"MQCI", kBytes, 24, 9, '\0', kAsIs, kIdentifiers},
    {"MQGI", kBytes, 24, 9, '\0', kAsIs, kIdentifiers},
    {"MQACT", kBytes, 32, 10, '\0', kAsIs, kMqact},
    {"MQAT", kNumber, 4, 8, '\0', kCut, kMqat},
    {"MQMF", kFlags, 4, 9, '\0', kCut, kMqmf},
    {"MQMO", kFlags, 4, 9, '\0', kCut, kMqmo},
    {"MQGMO", kFlags, 4, 10, '\0', kCut, kMqgmo},
    {"MQPMO", kFlags, 4, 10, '\0', kCut, kMqpmo},
    {"MQMD", kNumber, 4, 13, '\0', kCut, kMqmd},
    {"MQEI", kNumber, 4, 14, '\0', kCut, kMqei},
    {"MQPRI", kNumber, 4, 23, '\0', kCut, kMqpri},
    {"MQPER", kNumber, 4, 16, '\0', kCut, kMqper},
    {"MQOL", kNumber, 4, 14, '\0', kCut, kMqol},
    {"MQENC", kNumber, 4, 12, '\0', kCut, kMqenc},
    {"MQCCSI", kNumber, 4, 12, '\0', kCut, kMqccsi},
    {"MQFB", kNumber, 4, 9, '\0', kCut, kMqfb},
    {"MQIIH", kFlags, 4, 10, '\0', kCut, kMqiih},
    {"MQIAUT", kText, 8, 11, '\0', kCut, kMqiaut},
    {"MQITII", kBytes, 16, 11, '\0', kCut, kMqitii},
    {"MQITS", kText, 1, 17, ' ', kCut, kMqits},
    {"MQICM", kText, 1, 22, ' ', kCut, kMqicm},
    {"MQISS", kText, 1, 10, ' ', kCut, kMqiss},
    {"MQCIH", kFlags, 4, 10, '\0', kCut, kMqcih},
    {"MQCRC", kNumber, 4, 8, '\0', kCut, kMqcrc},
    {"MQCC", kNumber, 4, 7, '\0', kCut, kMqcc},
    {"MQRC", kNumber, 4, 9, '\0', kCut, kMqrc},
    {"MQCUOWC", kNumber, 4, 12, '\0', kCut, kMqcuowc},
    {"MQCGWI", kNumber, 4, 14, '\0', kCut, kMqcgwi},
    {"MQCLT", kNumber, 4, 13, '\0', kCut, kMqclt},
    {"MQCODL", kNumber, 4, 13, '\0', kCut, kMqcodl},
    {"MQCADSD", kFlags, 4, 8, '\0', kCut, kMqcadsd},
    {"MQCCT", kNumber, 4, 8, '\0', kCut, kMqcct},
    {"MQCTES", kNumber, 4, 13, '\0', kCut, kMqctes},
    {"MQCFAC", kBytes, 8, 11, ' ', kCut, kMqcfac},
    {"MQCFUNC", kText, 4, 12, ' ', kCut, kMqcfunc},
    {"MQCSC", kText, 4, 10, ' ', kCut, kMqcsc},
    {"MQRFH", kFlags, 4, 10, '\0', kCut, kMqrfh},
}};

}  // namespace

// The enumerator is the index and no range is checked. A new family therefore needs its row at the
// same position as its enumerator: one row out of place would hand each family after it the names
// and width of its neighbour.
const CmqFamilyInfo& CmqFamilyOf(CmqFamily family) { return kFamilies[static_cast<std::size_t>(family)]; }

// Searches one family only, so MQRO_NONE is not found under MQMF, while MQMI_NONE is found under
// MQCI because the identifier families share one list. The result is null for an unknown name,
// which callers must check for, and otherwise points into static data that must not be freed.
const CmqName* FindCmqName(CmqFamily family, std::string_view name) {
  for (const CmqName& known : CmqFamilyOf(family).names) {
    // The whole name has to match, including case. MQRO_COA therefore never stops at
    // MQRO_COA_WITH_DATA, and the order of the names in a list does not matter.
    if (known.name == name) return &known;
  }
  return nullptr;
}

}  // namespace korvane
