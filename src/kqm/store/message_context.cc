// MsgId generation and the put context.
#include "kqm/store/message_context.h"

#include <errno.h>  // program_invocation_short_name
#include <pwd.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "kqm/store/message_keys.h"

namespace kqm {
namespace {

// Gives messages their identifiers and fills the context fields of an MQMD. Identifiers come from
// one process-wide state under a mutex, which pairs a nonce with a counter raised on each call.
// The default context sets the identity fields, then calls the origin context for the program name
// and the clock. Text enters fixed fields blank-padded, with no terminator.
struct IdState {
  std::mutex mu;
  pid_t pid = 0;
  MessageIdNonce nonce{};
  uint64_t counter = 0;
};

// Allocated once and never freed, so identifiers can still be made while static objects are being
// destroyed at exit.
IdState& Ids() {
  static IdState* state = new IdState;
  return *state;
}

// The program's file name (argv[0] without its folder), as PutApplName shows it.
std::string ProgramName() {
  const char* name = program_invocation_short_name;
  if (name && *name) return name;
  char buf[64] = {};
  FILE* f = fopen("/proc/self/comm", "r");
  if (f) {
    if (fgets(buf, sizeof buf, f)) buf[strcspn(buf, "\n")] = 0;
    fclose(f);
  }
  return buf;
}

// Falls back to the numeric effective user id when the lookup fails or finds no entry.
std::string UserName() {
  struct passwd pw;
  struct passwd* result = nullptr;
  char buf[1024];
  if (getpwuid_r(geteuid(), &pw, buf, sizeof buf, &result) == 0 && result) return result->pw_name;
  return std::to_string(geteuid());
}

}  // namespace

void NewMessageId(MQBYTE24 id) {
  IdState& s = Ids();
  std::lock_guard<std::mutex> lock(s.mu);
  // A forked child inherits its parent's nonce and counter and would repeat its identifiers, so a
  // changed pid draws a new nonce. The initial pid of 0 sends the first call here too.
  if (s.pid != getpid()) {
    s.pid = getpid();
    s.nonce = NewMessageIdNonce();
    s.counter = 0;
  }
  s.counter++;
  memcpy(id, "KQM", 3);
  memcpy(id + 3, s.nonce.data(), s.nonce.size());
  uint64_t c = s.counter;
  memcpy(id + 16, &c, sizeof c);
}

// One clock reading serves both fields, so they cannot fall on either side of midnight. Hundredths
// are tv_usec / 10000: 987654 gives 98.
void SetPutDateTime(MQCHAR8 date, MQCHAR8 time_field) {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  struct tm tm;
  time_t secs = tv.tv_sec;
  gmtime_r(&secs, &tm);
  char buf[32];
  snprintf(buf, sizeof buf, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  memcpy(date, buf, 8);
  snprintf(buf, sizeof buf, "%02d%02d%02d%02d", tm.tm_hour, tm.tm_min, tm.tm_sec,
           static_cast<int>(tv.tv_usec / 10000));
  memcpy(time_field, buf, 8);
}

void SetOriginContext(MQMD* md) {
  static const std::string program = ProgramName();
  md->PutApplType = MQAT_UNIX;
  SetField(md->PutApplName, program);
  SetPutDateTime(md->PutDate, md->PutTime);
  SetField(md->ApplOriginData, "");
}

void SetDefaultContext(MQMD* md) {
  static const std::string user = UserName();
  SetField(md->UserIdentifier, user);
  memset(md->AccountingToken, 0, sizeof md->AccountingToken);
  SetField(md->ApplIdentityData, "");
  SetOriginContext(md);
}

void ClearContext(MQMD* md) {
  SetField(md->UserIdentifier, "");
  memset(md->AccountingToken, 0, sizeof md->AccountingToken);
  SetField(md->ApplIdentityData, "");
  md->PutApplType = MQAT_NO_CONTEXT;
  SetField(md->PutApplName, "");
  SetField(md->PutDate, "");
  SetField(md->PutTime, "");
  SetField(md->ApplOriginData, "");
}

void SetField(char* field, size_t size, std::string_view text) {
  size_t n = std::min(size, text.size());
  memcpy(field, text.data(), n);
  memset(field + n, ' ', size - n);
}

// A full field has no NUL, hence the bound on size. With "ab", two blanks and a NUL, n stops at 4,
// then drops to 2.
std::string FieldText(const char* field, size_t size) {
  size_t n = 0;
  while (n < size && field[n] != 0) n++;
  while (n > 0 && field[n - 1] == ' ') n--;
  return std::string(field, n);
}

bool AllZero(const void* bytes, size_t size) {
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < size; i++) {
    if (p[i]) return false;
  }
  return true;
}

}  // namespace kqm
