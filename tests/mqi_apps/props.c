/* props put QMGR QUEUE: puts a message with properties of every type set on a message handle.
 * props get QMGR QUEUE: gets a message into a message handle and prints every property.
 * props rfh2 QMGR QUEUE: gets a message without a handle and prints the MQRFH2 it arrives in. */
#include "common.h"

/* Runs one of three modes over a single queue, sharing this connection handle, which main must
   fill before it calls any of them. The put mode builds a message handle property by property and
   attaches it to the message. The get mode walks the properties back out of a handle, while the
   rfh2 mode reads them as folders at the front of the message data. */
static MQHCONN hconn;

/* Uses default options and descriptor. The name must be null-terminated; length counts the bytes
   at value, or is MQVL_NULL_TERMINATED for a string. */
static void set_property(MQHMSG hmsg, const char* name, MQLONG type, void* value, MQLONG length) {
  MQSMPO smpo = {MQSMPO_DEFAULT};
  MQPD pd = {MQPD_DEFAULT};
  MQCHARV n = {MQCHARV_DEFAULT};
  MQLONG cc, rc;
  n.VSPtr = (MQPTR)name;
  n.VSLength = MQVS_NULL_TERMINATED;
  MQSETMP(hconn, hmsg, &smpo, &n, &pd, type, length, value, &cc, &rc);
  ok("MQSETMP", cc, rc);
}

static void put(MQHOBJ hobj) {
  MQCMHO cmho = {MQCMHO_DEFAULT};
  MQDMHO dmho = {MQDMHO_DEFAULT};
  MQHMSG hmsg = MQHM_NONE;
  MQMD md = {MQMD_DEFAULT};
  MQPMO pmo = {MQPMO_DEFAULT};
  MQLONG cc, rc;
  MQLONG size = 42;
  /* Too large for 32 bits, so a value cut to an MQLONG would show up when printed. */
  MQINT64 big = -5000000000LL;
  MQBOOL yes = 1;
  MQFLOAT64 ratio = 0.25;
  MQBYTE bytes[3] = {0x00, 0x7f, 0xff};
  MQLONG priority = 7;
  char text[] = "a message with properties";
  MQCRTMH(hconn, &cmho, &hmsg, &cc, &rc);
  ok("MQCRTMH", cc, rc);
  /* The ampersand and angle brackets are markup characters in MQRFH2 folder text, so this value
     exercises their escaping. */
  set_property(hmsg, "Colour", MQTYPE_STRING, "red & <blue>", MQVL_NULL_TERMINATED);
  set_property(hmsg, "Size", MQTYPE_INT32, &size, 4);
  set_property(hmsg, "usr.order.Total", MQTYPE_INT64, &big, 8);
  set_property(hmsg, "Urgent", MQTYPE_BOOLEAN, &yes, 4);
  set_property(hmsg, "Ratio", MQTYPE_FLOAT64, &ratio, 8);
  set_property(hmsg, "Bytes", MQTYPE_BYTE_STRING, bytes, 3);
  set_property(hmsg, "Nothing", MQTYPE_NULL, NULL, 0);
  set_property(hmsg, "JMSPriority", MQTYPE_INT32, &priority, 4);
  memcpy(md.Format, MQFMT_STRING, (size_t)MQ_FORMAT_LENGTH);
  /* NewMsgHandle belongs to version 3 of the structure, so the version must be raised for the
     properties to go with the message. */
  pmo.Version = MQPMO_VERSION_3;
  pmo.NewMsgHandle = hmsg;
  MQPUT(hconn, hobj, &md, &pmo, (MQLONG)strlen(text), text, &cc, &rc);
  ok("MQPUT", cc, rc);
  /* The handle is needed only until MQPUT has returned; this call releases it and its properties. */
  MQDLTMH(hconn, &hmsg, &dmho, &cc, &rc);
  ok("MQDLTMH", cc, rc);
  printf("put with 8 properties\n");
}

static void print_value(MQLONG type, const MQBYTE* value, MQLONG length) {
  MQLONG i;
  switch (type) {
    case MQTYPE_STRING: printf("'%.*s'", (int)length, (const char*)value); break;
    case MQTYPE_INT32: {
      MQLONG v;
      /* Copied rather than cast, since a byte buffer carries no alignment promise for wider types. */
      memcpy(&v, value, 4);
      printf("%d", (int)v);
      break;
    }
    case MQTYPE_INT64: {
      MQINT64 v;
      memcpy(&v, value, 8);
      printf("%lld", (long long)v);
      break;
    }
    case MQTYPE_BOOLEAN: {
      MQBOOL v;
      memcpy(&v, value, 4);
      printf("%s", v ? "true" : "false");
      break;
    }
    case MQTYPE_FLOAT64: {
      MQFLOAT64 v;
      memcpy(&v, value, 8);
      printf("%g", v);
      break;
    }
    case MQTYPE_BYTE_STRING:
      /* Two digits a byte keep leading zeros: 00 7F FF prints as 007FFF. */
      for (i = 0; i < length; i++) printf("%02X", value[i]);
      break;
    case MQTYPE_NULL: printf("(null)"); break;
    default: printf("?");
  }
}

static void get(MQHOBJ hobj) {
  MQCMHO cmho = {MQCMHO_DEFAULT};
  MQHMSG hmsg = MQHM_NONE;
  MQMD md = {MQMD_DEFAULT};
  MQGMO gmo = {MQGMO_DEFAULT};
  MQIMPO impo = {MQIMPO_DEFAULT};
  MQCHARV all = {MQPROP_INQUIRE_ALL};
  MQPD pd = {MQPD_DEFAULT};
  MQLONG cc, rc, length, type;
  char data[256];
  char name[64];
  MQBYTE value[256];
  MQCRTMH(hconn, &cmho, &hmsg, &cc, &rc);
  ok("MQCRTMH", cc, rc);
  gmo.Version = MQGMO_VERSION_4;
  /* With no wait, an empty queue fails at once instead of pausing for a message. */
  gmo.Options = MQGMO_NO_WAIT | MQGMO_PROPERTIES_IN_HANDLE;
  gmo.MsgHandle = hmsg;
  MQGET(hconn, hobj, &md, &gmo, sizeof data, data, &length, &cc, &rc);
  ok("MQGET", cc, rc);
  printf("data: '%.*s' format '%.8s'\n", (int)length, data, md.Format);
  /* The caller supplies the name buffer; MQINQMP writes into it and sets VSLength, which bounds
     the print below because no terminator is relied on. */
  impo.ReturnedName.VSPtr = name;
  impo.ReturnedName.VSBufSize = sizeof name;
  for (;;) {
    /* MQINQMP overwrites type with the type it found, so it is set again for each property. */
    type = MQTYPE_AS_SET;
    MQINQMP(hconn, hmsg, &impo, &all, &pd, &type, sizeof value, value, &length, &cc, &rc);
    /* This is the normal end of the walk, so it is tested before the general check. */
    if (rc == MQRC_PROPERTY_NOT_AVAILABLE) break;
    ok("MQINQMP", cc, rc);
    printf("  %.*s = ", (int)impo.ReturnedName.VSLength, name);
    print_value(type, value, length);
    printf("\n");
    /* The first pass uses the default, which starts at the first match; later passes must move on
       from the cursor or they would return the same property again. */
    impo.Options = MQIMPO_INQ_NEXT;
  }
}

static void rfh2(MQHOBJ hobj) {
  MQMD md = {MQMD_DEFAULT};
  MQGMO gmo = {MQGMO_DEFAULT};
  MQRFH2 header;
  MQLONG cc, rc, length, at, folder_length;
  char data[1024];
  MQGET(hconn, hobj, &md, &gmo, sizeof data, data, &length, &cc, &rc);
  ok("MQGET", cc, rc);
  memcpy(&header, data, sizeof header);
  printf("format '%.8s', then '%.8s'\n", md.Format, header.Format);
  /* Each folder is a 4-byte length followed by that many bytes of text. Starting at 36, a folder
     of length 32 has its text at 40 and the next folder begins at 72. */
  for (at = MQRFH_STRUC_LENGTH_FIXED_2; at < header.StrucLength; at += 4 + folder_length) {
    memcpy(&folder_length, data + at, 4);
    printf("  folder: %.*s\n", (int)folder_length, data + at + 4);
  }
  /* StrucLength covers the fixed part and all folders, so it is also the offset of the body: 200
     bytes received with a StrucLength of 160 leave 40 bytes of data. */
  printf("data: '%.*s'\n", (int)(length - header.StrucLength), data + header.StrucLength);
}

int main(int argc, char** argv) {
  MQHOBJ hobj;
  MQLONG cc, rc;
  MQOD od = {MQOD_DEFAULT};
  MQCHAR48 qmgr;
  if (argc != 4) return 2;
  set_name(qmgr, sizeof qmgr, argv[2]);
  MQCONN(qmgr, &hconn, &cc, &rc);
  ok("MQCONN", cc, rc);
  set_name(od.ObjectName, sizeof od.ObjectName, argv[3]);
  /* Any mode word other than put opens for shared input, and any word other than put or get ends
     up in rfh2. */
  MQOPEN(hconn, &od, strcmp(argv[1], "put") == 0 ? MQOO_OUTPUT : MQOO_INPUT_SHARED, &hobj, &cc,
         &rc);
  ok("MQOPEN", cc, rc);
  if (strcmp(argv[1], "put") == 0) {
    put(hobj);
  } else if (strcmp(argv[1], "get") == 0) {
    get(hobj);
  } else {
    rfh2(hobj);
  }
  /* No MQCLOSE comes first; MQDISC closes the handles still open on the connection. */
  MQDISC(&hconn, &cc, &rc);
  ok("MQDISC", cc, rc);
  return 0;
}
