// Fuzz target of message properties: random bytes as the MQRFH2 headers a getter takes properties
// from (what is taken must come back, same names and types, through a header built from it, and
// leave nothing behind), and as the name,
// type, value and options of MQSETMP, MQINQMP, MQDLTMP, MQMHBUF and MQBUFMH calls on one message
// handle. Nothing may crash or read or write outside the caller's buffers (the sanitizers check).
//
// Input layout: byte 0 picks the part; for the calls, byte 1 the type, byte 2 the options, byte 3
// the length of the name, then the name and the value.
#include <cmqc.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kqm/mqi/properties_rfh2.h"

namespace {

MQHMSG g_hmsg = MQHM_NONE;

void TakeAndRebuild(const uint8_t* data, size_t size) {
  MQMD md = {MQMD_DEFAULT};
  memcpy(md.Format, MQFMT_RF_HEADER_2, MQ_FORMAT_LENGTH);
  md.Encoding = (data[0] & 2) ? MQENC_INTEGER_NORMAL : MQENC_NATIVE;
  std::string message(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<kqm::Property> props;
  kqm::TakeProperties(&md, &message, &props);
  MQMD again = {MQMD_DEFAULT};
  std::string rebuilt = kqm::PropertiesHeader(props, &again);
  std::vector<kqm::Property> back;
  kqm::TakeProperties(&again, &rebuilt, &back);
  if (back.size() != props.size()) abort();
  for (size_t i = 0; i < back.size(); i++) {
    if (back[i].name != props[i].name || back[i].type != props[i].type) abort();
  }
  if (!rebuilt.empty()) abort();  // every header of properties only is taken away
}

void Calls(const uint8_t* data, size_t size) {
  if (size < 4) return;
  MQLONG cc = -1, rc = -1;
  static const MQLONG kTypes[] = {MQTYPE_BOOLEAN, MQTYPE_BYTE_STRING, MQTYPE_INT8,    MQTYPE_INT16,
                                  MQTYPE_INT32,   MQTYPE_INT64,       MQTYPE_FLOAT32, MQTYPE_FLOAT64,
                                  MQTYPE_STRING,  MQTYPE_NULL,        7,              MQTYPE_AS_SET};
  MQLONG type = kTypes[data[1] % 12];
  MQLONG options = data[2];
  size_t name_length = std::min<size_t>(data[3], size - 4);
  std::string name(reinterpret_cast<const char*>(data) + 4, name_length);
  std::string value(reinterpret_cast<const char*>(data) + 4 + name_length, size - 4 - name_length);
  MQCHARV n = {MQCHARV_DEFAULT};
  n.VSPtr = name.data();
  n.VSLength = static_cast<MQLONG>(name.size());
  MQSMPO smpo = {MQSMPO_DEFAULT};
  smpo.Options = options & 15;
  smpo.ValueEncoding = (options & 16) ? MQENC_INTEGER_NORMAL : MQENC_NATIVE;
  MQPD pd = {MQPD_DEFAULT};
  MQSETMP(MQHC_UNASSOCIATED_HCONN, g_hmsg, &smpo, &n, &pd, type,
          static_cast<MQLONG>(value.size()), value.data(), &cc, &rc);
  MQIMPO impo = {MQIMPO_DEFAULT};
  impo.Options = options & ~MQIMPO_INQ_NEXT;
  char returned[16];
  impo.ReturnedName.VSPtr = returned;
  impo.ReturnedName.VSBufSize = sizeof returned;
  MQLONG got_type = kTypes[data[1] / 12 % 12];
  char out[8];
  MQLONG length = 0;
  for (int i = 0; i < 64; i++) {
    MQINQMP(MQHC_UNASSOCIATED_HCONN, g_hmsg, &impo, &n, &pd, &got_type, sizeof out, out, &length,
            &cc, &rc);
    if (cc == MQCC_FAILED) break;
    impo.Options = MQIMPO_INQ_NEXT | (options & (MQIMPO_CONVERT_TYPE | MQIMPO_CONVERT_VALUE));
  }
  if (options & 64) {
    MQDMPO dmpo = {MQDMPO_DEFAULT};
    dmpo.Options = options & 1;
    MQDLTMP(MQHC_UNASSOCIATED_HCONN, g_hmsg, &dmpo, &n, &cc, &rc);
  }
  MQMHBO mhbo = {MQMHBO_DEFAULT};
  MQCHARV all = {MQPROP_INQUIRE_ALL};
  MQMD md = {MQMD_DEFAULT};
  std::vector<char> buffer(4096);
  MQMHBUF(MQHC_UNASSOCIATED_HCONN, g_hmsg, &mhbo, &all, &md, static_cast<MQLONG>(buffer.size()),
          buffer.data(), &length, &cc, &rc);
  if (cc == MQCC_OK) {
    MQBMHO bmho = {MQBMHO_DEFAULT};
    MQLONG after = 0;
    MQBUFMH(MQHC_UNASSOCIATED_HCONN, g_hmsg, &bmho, &md, length, buffer.data(), &after, &cc, &rc);
    if (cc != MQCC_OK) abort();
  }
  if (options & 128) {
    // Start again now and then, so that the handle does not grow without end.
    MQDMHO dmho = {MQDMHO_DEFAULT};
    MQDLTMH(MQHC_UNASSOCIATED_HCONN, &g_hmsg, &dmho, &cc, &rc);
    MQCMHO cmho = {MQCMHO_DEFAULT};
    MQCRTMH(MQHC_UNASSOCIATED_HCONN, &cmho, &g_hmsg, &cc, &rc);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MQCMHO cmho = {MQCMHO_DEFAULT};
  MQLONG cc, rc;
  MQCRTMH(MQHC_UNASSOCIATED_HCONN, &cmho, &g_hmsg, &cc, &rc);
  if (cc != MQCC_OK) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 16 * 1024) return 0;
  if (data[0] & 1) {
    TakeAndRebuild(data, size);
  } else {
    Calls(data, size);
  }
  return 0;
}
