/* Helpers shared by the MQI application tests: report a failed call and stop. */
#ifndef MQI_APPS_COMMON_H
#define MQI_APPS_COMMON_H

#include <cmqc.h>
#include <cmqstrc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Prints "WHAT: CC=.. RC=.. (NAME)" and exits 1 when the codes are not the expected ones. */
static void expect(const char* what, MQLONG cc, MQLONG rc, MQLONG want_cc, MQLONG want_rc) {
  if (cc != want_cc || rc != want_rc) {
    fprintf(stderr, "%s: CC=%d RC=%d (%s), expected CC=%d RC=%d (%s)\n", what, (int)cc, (int)rc,
            MQRC_STR(rc), (int)want_cc, (int)want_rc, MQRC_STR(want_rc));
    exit(1);
  }
}

static void ok(const char* what, MQLONG cc, MQLONG rc) { expect(what, cc, rc, MQCC_OK, MQRC_NONE); }

/* Copies a C string into a fixed MQ name field, NUL-filled as strncpy would leave it. */
static void set_name(MQCHAR* field, size_t size, const char* text) {
  size_t length = strlen(text);
  memset(field, 0, size);
  memcpy(field, text, length < size ? length : size);
}

#endif
