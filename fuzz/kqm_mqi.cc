// Fuzz target of MQPUT and MQGET argument checking: random bytes become the descriptor, the
// options structures, the options, the lengths and the data of one call on an open connection.
// Every call must return a completion and reason code; nothing may crash, hang or read or write
// outside the caller's structures and buffers (the sanitizers check that).
//
// Input layout: byte 0 picks the call, bytes 1-4 the options, bytes 5-8 a length, then an MQMD
// image (364 bytes) and an options-structure image (128 bytes), each used only as far as present,
// then the message data.
#include <cmqc.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "kqm/store/message_context.h"
#include "kqm/store/queue_managers.h"
#include "kqm/store/store.h"

namespace {

constexpr const char* kQueueManager = "FUZZ.MQI";
std::string g_root;
MQHCONN g_hconn = MQHC_UNUSABLE_HCONN;
MQHOBJ g_handles[4] = {MQHO_UNUSABLE_HOBJ, MQHO_UNUSABLE_HOBJ, MQHO_UNUSABLE_HOBJ,
                       MQHO_UNUSABLE_HOBJ};
int g_runs = 0;

void RemoveRoot() {
  MQLONG cc, rc;
  MQDISC(&g_hconn, &cc, &rc);
  std::error_code ec;
  std::filesystem::remove_all(g_root, ec);
}

MQHOBJ OpenQueue(const char* name, MQLONG options) {
  MQOD od = {MQOD_DEFAULT};
  kqm::SetField(od.ObjectName, name);
  MQHOBJ h = MQHO_UNUSABLE_HOBJ;
  MQLONG cc, rc;
  MQOPEN(g_hconn, &od, options, &h, &cc, &rc);
  if (cc != MQCC_OK) abort();
  return h;
}

uint32_t Word(const uint8_t* data, size_t size, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4 && at + i < size; i++) v |= static_cast<uint32_t>(data[at + i]) << (8 * i);
  return v;
}

// Copies what the input has of an `n`-byte structure image; the rest stays as initialised.
// With the high bit of `keep_id` clear, the structure keeps its valid StrucId and Version.
void Overlay(void* structure, size_t n, const uint8_t* data, size_t size, size_t at, bool keep_id) {
  if (at >= size) return;
  char saved[8];
  memcpy(saved, structure, 8);
  memcpy(structure, data + at, std::min(n, size - at));
  if (keep_id) memcpy(structure, saved, 8);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/kqm-fuzz-mqi-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (!dir) abort();
  g_root = dir;
  setenv("KQM_DATA", dir, 1);
  if (!kqm::CreateQueueManager(kQueueManager, kqm::CreateOptions()).ok()) abort();
  {
    std::unique_ptr<kqm::Store> store;
    if (!kqm::Store::Open(kQueueManager, &store).ok()) abort();
    kqm::QueueDef q = kqm::QueueDef::Defaults("FUZZ.Q", kqm::QueueType::kLocal);
    q.maxdepth = 50;
    q.maxmsgl = 8192;
    if (!store->DefineQueue(q, false).ok()) abort();
  }
  MQCHAR48 name = {};
  strncpy(name, kQueueManager, sizeof name);
  MQLONG cc, rc;
  MQCONN(name, &g_hconn, &cc, &rc);
  if (cc != MQCC_OK) abort();
  g_handles[0] = OpenQueue("FUZZ.Q", MQOO_OUTPUT | MQOO_SET_ALL_CONTEXT);
  g_handles[1] = OpenQueue("FUZZ.Q", MQOO_INPUT_SHARED | MQOO_BROWSE | MQOO_SAVE_ALL_CONTEXT);
  g_handles[2] = OpenQueue("FUZZ.Q", MQOO_INQUIRE);
  g_handles[3] = 12345;  // never a handle
  atexit(RemoveRoot);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 16 * 1024) return 0;
  uint8_t pick = data[0];
  MQLONG options = static_cast<MQLONG>(Word(data, size, 1));
  MQLONG length = static_cast<MQLONG>(Word(data, size, 5));
  MQMD md = {MQMD_DEFAULT};
  Overlay(&md, sizeof md, data, size, 9, !(pick & 0x80));
  MQLONG cc = -1, rc = -1;
  MQHOBJ h = g_handles[(pick >> 4) & 3];
  size_t payload_at = 9 + sizeof md + sizeof(MQPMO);
  const char* payload = payload_at < size ? reinterpret_cast<const char*>(data) + payload_at : "";
  MQLONG payload_size = payload_at < size ? static_cast<MQLONG>(size - payload_at) : 0;
  if (pick & 1) {
    MQPMO pmo = {MQPMO_DEFAULT};
    Overlay(&pmo, sizeof pmo, data, size, 9 + sizeof md, !(pick & 0x40));
    pmo.Options = options;
    // The length never exceeds the data really there, unless it is negative (an error to report).
    MQLONG put_length = length < 0 ? length : std::min(length, payload_size);
    std::string buffer(payload, static_cast<size_t>(payload_size));
    if (pick & 2) {
      MQOD od = {MQOD_DEFAULT};
      kqm::SetField(od.ObjectName, (pick & 4) ? "FUZZ.Q" : "NO.SUCH.Q");
      MQPUT1(g_hconn, &od, &md, &pmo, put_length, buffer.data(), &cc, &rc);
    } else {
      MQPUT(g_hconn, h, &md, &pmo, put_length, buffer.data(), &cc, &rc);
    }
  } else {
    MQGMO gmo = {MQGMO_DEFAULT};
    Overlay(&gmo, sizeof gmo, data, size, 9 + sizeof md, !(pick & 0x40));
    gmo.Options = options & ~MQGMO_WAIT;  // a wait would only slow the fuzzer down
    std::string buffer(static_cast<size_t>(length > 0 ? std::min(length, 16384) : 0), '\0');
    MQLONG buffer_length = length < 0 ? length : static_cast<MQLONG>(buffer.size());
    MQLONG data_length = 0;
    MQGET(g_hconn, h, &md, &gmo, buffer_length, buffer.data(), (pick & 2) ? nullptr : &data_length,
          &cc, &rc);
    if (cc == MQCC_OK && (data_length < 0 || data_length > buffer_length)) abort();
  }
  if (cc != MQCC_OK && cc != MQCC_WARNING && cc != MQCC_FAILED) abort();
  if (cc == MQCC_OK && rc != MQRC_NONE) abort();
  if (++g_runs % 64 == 0) {
    MQLONG bcc, brc;
    MQBACK(g_hconn, &bcc, &brc);  // units of work must not grow without end
  }
  return 0;
}
