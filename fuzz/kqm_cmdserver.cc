// Fuzz target of the command server: random bytes become a request on a temporary queue manager,
// either as raw PCF (first byte even) or as MQSC text wrapped in a well-formed escape request (first
// byte odd), so both the PCF decoder and the MQSC parser and executor are driven. Every request must
// be answered by well-formed PCF responses, the last one marked MQCFC_LAST; nothing may crash.
#include <cmqcfc.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "kqm/cmdserver/answer.h"
#include "kqm/cmdserver/pcf_request.h"
#include "kqm/cmdserver/pcf_response.h"
#include "kqm/store/queue_managers.h"
#include "kqm/store/store.h"

namespace {

constexpr const char* kQueueManager = "FUZZ.QM";
/// Commands may define queues without end; a fresh queue manager every so often keeps runs fast.
constexpr int kRunsPerQueueManager = 500;

std::unique_ptr<kqm::Store> g_store;
std::string g_root;
int g_runs = 0;

void RemoveRoot() {
  g_store.reset();
  std::error_code ec;
  std::filesystem::remove_all(g_root, ec);
}

void FreshQueueManager() {
  g_store.reset();
  kqm::DeleteQueueManager(kQueueManager);
  if (!kqm::CreateQueueManager(kQueueManager, kqm::CreateOptions()).ok()) abort();
  if (!kqm::Store::Open(kQueueManager, &g_store).ok()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/kqm-fuzz-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (dir == nullptr) abort();
  g_root = dir;
  setenv("KQM_DATA", dir, 1);
  atexit(RemoveRoot);
  FreshQueueManager();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 64 * 1024) return 0;
  if (++g_runs % kRunsPerQueueManager == 0) FreshQueueManager();
  std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string request = (data[0] & 1) ? kqm::EncodeEscapeRequest(body) : std::string(body);

  MQMD md = {MQMD_DEFAULT};
  std::memcpy(md.Format, MQFMT_ADMIN, sizeof md.Format);
  std::vector<std::string> responses = kqm::AnswerCommandRequest(g_store.get(), md, request);
  if (responses.empty()) abort();
  for (size_t i = 0; i < responses.size(); ++i) {
    kqm::PcfResponse response;
    if (!kqm::DecodeResponse(responses[i], &response)) abort();
    if (response.type != MQCFT_RESPONSE || response.sequence != static_cast<int32_t>(i + 1)) abort();
    bool last = i + 1 == responses.size();
    if (response.control != (last ? MQCFC_LAST : MQCFC_NOT_LAST)) abort();
    if (response.comp_code != MQCC_OK && response.comp_code != MQCC_FAILED) abort();
    if (response.comp_code == MQCC_FAILED && response.reason == 0) abort();
  }
  return 0;
}
