// The shared queues of waiting calls (see wait_queues.h); tested by wait_queues_test.cc and the
// contention tests in tests/kqm.
#include "kqm/store/wait_queues.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/futex.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <new>

#include "kqm/store/data_root.h"
#include "kqm/store/process_info.h"

namespace kqm {
namespace {

// "KQMWAIT" and the layout's version: a file of another layout is not used.
constexpr uint64_t kMagic = 0x4b514d5741495401ull;
constexpr int kTurnPlaces = 256;
constexpr int kGetterPlaces = 256;
// How often a waiter for the write lock looks whether the holder is still alive.
constexpr int64_t kHolderCheckNs = 50000000;

enum PlaceState : uint32_t { kFree = 0, kWaiting = 1, kGranted = 2 };

struct Place {
  std::atomic<uint32_t> word;  // bumped (and the futex woken) to wake the waiter
  uint32_t state;
  uint32_t signaled;  // getters: a commit or another getter signalled this one
  int32_t pid;
  int64_t start_time;
  uint64_t ticket;  // order of arrival
  int64_t queue;    // getters: the queue waited on
  // Getters: commits that made messages available on the queue since it registered (from 1),
  // the count when it began its latest look, and when it last found nothing (0: never).
  uint64_t due, looking, looked;
};

int64_t NowNs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void FutexWait(std::atomic<uint32_t>* word, uint32_t expected, int64_t ns) {
  struct timespec ts = {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), FUTEX_WAIT, expected, &ts, nullptr, 0);
}

void FutexWake(std::atomic<uint32_t>* word) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

void Wake(Place* p) {
  p->word.fetch_add(1);
  FutexWake(&p->word);
}

// This process's identity (pid and start time), computed again after fork().
void Self(int32_t* pid, int64_t* start_time) {
  static std::atomic<int32_t> cached_pid{0};
  static std::atomic<int64_t> cached_start{0};
  int32_t now = getpid();
  if (cached_pid.load() != now) {
    cached_start.store(ProcessStartTime(now));
    cached_pid.store(now);
  }
  *pid = now;
  *start_time = cached_start.load();
}

bool Gone(int32_t pid) { return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

struct WaitQueues::Area {
  std::atomic<uint64_t> magic;
  pthread_mutex_t mu;
  uint64_t next_ticket;
  uint32_t held;  // a turn of the write lock is out
  int32_t holder_pid;
  int64_t holder_start;
  std::atomic<int32_t> getters;  // registered getters (read without the lock to skip signalling)
  Place turns[kTurnPlaces];
  Place getters_at[kGetterPlaces];
};

std::string WaitQueues::PathFor(const std::string& db_path) {
  size_t slash = db_path.find_last_of('/');
  return (slash == std::string::npos ? std::string(".") : db_path.substr(0, slash)) + "/qm.waits";
}

std::unique_ptr<WaitQueues> WaitQueues::Open(const std::string& db_path) {
  int fd = OpenWithMode(PathFor(db_path), O_RDWR | O_CREAT, ModesUnderDataRoot().file);
  if (fd < 0) return nullptr;
  const size_t size = sizeof(Area);
  // The first process to open the file lays the area out, under an exclusive flock so that the
  // others wait until it is ready.
  void* map = MAP_FAILED;
  if (flock(fd, LOCK_EX) == 0) {
    struct stat st;
    bool sized = fstat(fd, &st) == 0 &&
                 (static_cast<size_t>(st.st_size) >= size || ftruncate(fd, size) == 0);
    if (sized) map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map != MAP_FAILED) {
      Area* area = static_cast<Area*>(map);
      uint64_t magic = area->magic.load();
      if (magic == 0) {
        pthread_mutexattr_t attr;
        pthread_mutexattr_init(&attr);
        pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
        pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
        int rc = pthread_mutex_init(&area->mu, &attr);
        pthread_mutexattr_destroy(&attr);
        if (rc == 0) area->magic.store(kMagic);
      }
      if (area->magic.load() != kMagic || static_cast<size_t>(st.st_size) > size) {
        munmap(map, size);  // another layout, or it could not be laid out
        map = MAP_FAILED;
      }
    }
    flock(fd, LOCK_UN);
  }
  close(fd);
  if (map == MAP_FAILED) return nullptr;
  return std::unique_ptr<WaitQueues>(new WaitQueues(static_cast<Area*>(map), size));
}

WaitQueues::~WaitQueues() { munmap(area_, size_); }

bool WaitQueues::Lock() {
  int rc = pthread_mutex_lock(&area_->mu);
  if (rc == EOWNERDEAD) {
    // A process died holding the mutex: its changes are whole or not made at all, except a
    // place it was filling in, which the checks for dead processes clear.
    pthread_mutex_consistent(&area_->mu);
    return true;
  }
  return rc == 0;
}

void WaitQueues::Unlock() { pthread_mutex_unlock(&area_->mu); }

void WaitQueues::HandOverTurn() {
  Place* next = nullptr;
  for (Place& p : area_->turns) {
    if (p.state == kWaiting && (!next || p.ticket < next->ticket)) next = &p;
  }
  if (!next) {
    area_->held = 0;
    area_->holder_pid = 0;
    return;
  }
  next->state = kGranted;
  area_->held = 1;
  area_->holder_pid = next->pid;
  area_->holder_start = next->start_time;
  Wake(next);
}

bool WaitQueues::AcquireWriteTurn(int64_t timeout_ms) {
  int32_t pid;
  int64_t start;
  Self(&pid, &start);
  if (!Lock()) return false;
  Place* mine = nullptr;
  bool queued = false;
  for (Place& p : area_->turns) {
    if (p.state == kWaiting || p.state == kGranted) queued = true;
    if (p.state == kFree && !mine) mine = &p;
  }
  if (!area_->held && !queued) {
    area_->held = 1;
    area_->holder_pid = pid;
    area_->holder_start = start;
    Unlock();
    return true;
  }
  if (!mine) {
    Unlock();
    return false;
  }
  mine->state = kWaiting;
  mine->pid = pid;
  mine->start_time = start;
  mine->ticket = ++area_->next_ticket;
  int64_t deadline = NowNs() + timeout_ms * 1000000;
  int64_t next_check = NowNs() + kHolderCheckNs;
  for (;;) {
    if (mine->state == kGranted) {
      mine->state = kFree;
      Unlock();
      return true;
    }
    int64_t now = NowNs();
    if (now >= next_check) {
      next_check = now + kHolderCheckNs;
      // A holder that died (or a turn left out by a crash) is handed on.
      if (!area_->held ||
          !ProcessAlive(area_->holder_pid, area_->holder_start)) {
        HandOverTurn();
        continue;
      }
    }
    if (now >= deadline) {
      mine->state = kFree;
      Unlock();
      return false;
    }
    uint32_t word = mine->word.load();
    Unlock();
    FutexWait(&mine->word, word, std::min(deadline, next_check) - now);
    if (!Lock()) return false;
  }
}

void WaitQueues::ReleaseWriteTurn() {
  if (!Lock()) return;
  HandOverTurn();
  Unlock();
}

int WaitQueues::RegisterGetter(int64_t queue) {
  int32_t pid;
  int64_t start;
  Self(&pid, &start);
  if (!Lock()) return -1;
  int found = -1;
  for (int i = 0; i < kGetterPlaces; i++) {
    Place& p = area_->getters_at[i];
    if (p.state != kFree && Gone(p.pid)) {  // a getter that died while it waited
      p.state = kFree;
      area_->getters.fetch_sub(1);
    }
    if (p.state == kFree && found < 0) found = i;
  }
  if (found >= 0) {
    Place& p = area_->getters_at[found];
    p.state = kWaiting;
    p.signaled = 0;
    p.pid = pid;
    p.start_time = start;
    p.queue = queue;
    p.ticket = ++area_->next_ticket;
    p.due = 1;
    p.looking = p.looked = 0;
    area_->getters.fetch_add(1);
  }
  Unlock();
  return found;
}

void WaitQueues::UnregisterGetter(int place) {
  if (place < 0 || place >= kGetterPlaces || !Lock()) return;
  Place& p = area_->getters_at[place];
  if (p.state != kFree) {
    p.state = kFree;
    area_->getters.fetch_sub(1);
    if (p.signaled) SignalAfter(p.queue, p.ticket);
    p.signaled = 0;
  }
  Unlock();
}

bool WaitQueues::BeginLook(int place) {
  if (place < 0 || place >= kGetterPlaces || !Lock()) return true;
  Place& me = area_->getters_at[place];
  bool may = true;
  for (Place& p : area_->getters_at) {
    if (p.state != kWaiting || p.queue != me.queue || p.ticket >= me.ticket || p.looked == p.due) {
      continue;
    }
    if (Gone(p.pid)) {
      p.state = kFree;
      area_->getters.fetch_sub(1);
      continue;
    }
    may = false;
  }
  if (may) me.looking = me.due;
  Unlock();
  return may;
}

void WaitQueues::LookedInVain(int place) {
  if (place < 0 || place >= kGetterPlaces || !Lock()) return;
  Place& me = area_->getters_at[place];
  me.looked = me.looking;
  SignalAfter(me.queue, me.ticket);
  Unlock();
}

bool WaitQueues::WaitForSignal(int place, int64_t timeout_ns) {
  if (place < 0 || place >= kGetterPlaces || !Lock()) return false;
  Place& p = area_->getters_at[place];
  if (!p.signaled) {
    uint32_t word = p.word.load();
    Unlock();
    FutexWait(&p.word, word, std::max<int64_t>(timeout_ns, 0));
    if (!Lock()) return false;
  }
  bool signaled = p.signaled != 0;
  p.signaled = 0;
  Unlock();
  return signaled;
}

bool WaitQueues::LookIsCurrent(int place) { return BeginLook(place); }

void WaitQueues::MarkDue(int64_t queue) {
  if (area_->getters.load() <= 0) return;
  if (!Lock()) return;
  for (Place& p : area_->getters_at) {
    if (p.state == kWaiting && (queue < 0 || p.queue == queue)) p.due++;
  }
  Unlock();
}

void WaitQueues::SignalAfter(int64_t queue, uint64_t ticket) {
  for (;;) {
    Place* next = nullptr;
    for (Place& p : area_->getters_at) {
      if (p.state == kWaiting && p.queue == queue && p.ticket > ticket &&
          (!next || p.ticket < next->ticket)) {
        next = &p;
      }
    }
    if (!next) return;
    if (Gone(next->pid)) {  // died while it waited: it would keep the signal
      next->state = kFree;
      area_->getters.fetch_sub(1);
      continue;
    }
    // A getter signalled already looks anyway and passes the signal on; one that has looked
    // since the latest commit has nothing new to look at. (Signalling a younger one instead
    // would let it overtake.)
    if (next->signaled || next->looked == next->due) return;
    next->signaled = 1;
    Wake(next);
    return;
  }
}

void WaitQueues::SignalGetters(int64_t queue, int place) {
  if (area_->getters.load() <= 0) return;
  if (!Lock()) return;
  uint64_t after = 0;
  if (place >= 0 && place < kGetterPlaces && area_->getters_at[place].state != kFree) {
    after = area_->getters_at[place].ticket;
  } else {
    for (Place& p : area_->getters_at) {
      if (p.state == kWaiting && p.queue == queue) p.due++;  // a commit: new messages to look at
    }
  }
  SignalAfter(queue, after);
  Unlock();
}

void WaitQueues::SignalAllQueues() {
  if (area_->getters.load() <= 0) return;
  if (!Lock()) return;
  for (Place& p : area_->getters_at) {
    if (p.state == kWaiting) p.due++;
  }
  for (int i = 0; i < kGetterPlaces; i++) {
    const Place& p = area_->getters_at[i];
    if (p.state != kWaiting) continue;
    bool seen = false;  // the queue was signalled already for an earlier place
    for (int j = 0; j < i && !seen; j++) {
      seen = area_->getters_at[j].state == kWaiting && area_->getters_at[j].queue == p.queue;
    }
    if (!seen) SignalAfter(p.queue, 0);
  }
  Unlock();
}

int WaitQueues::WaitingForTurn() {
  if (!Lock()) return -1;
  int n = 0;
  for (const Place& p : area_->turns) n += p.state == kWaiting;
  Unlock();
  return n;
}

int WaitQueues::RegisteredGetters() { return area_->getters.load(); }

}  // namespace kqm
