// The process-wide table of connection handles.
#include "kqm/mqi/connection.h"

#include <unistd.h>

#include <vector>

#include "kqm/store/queue_rows.h"

namespace kqm {
namespace {

struct Table {
  std::mutex mu;
  std::map<MQHCONN, std::shared_ptr<Connection>> connections;
  std::vector<std::shared_ptr<Connection>> inherited;  // kept, never used (see ForgetInherited)
  MQHCONN next = 1;
};

// Never destroyed: handles may be used from static destructors and atexit handlers.
Table& TheTable() {
  static Table* table = new Table;
  return *table;
}

// Connections inherited across fork() belong to the parent: their SQLite handles must not be
// used or closed here, so they are dropped from the table without being destroyed.
void ForgetInherited(Table& t) {
  pid_t self = getpid();
  for (auto it = t.connections.begin(); it != t.connections.end();) {
    if (it->second->pid != self) {
      t.inherited.push_back(std::move(it->second));
      it = t.connections.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

MQHCONN AddConnection(std::shared_ptr<Connection> connection) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mu);
  ForgetInherited(t);
  MQHCONN h = t.next++;
  if (t.next <= 0) t.next = 1;
  t.connections[h] = std::move(connection);
  return h;
}

std::shared_ptr<Connection> FindConnection(MQHCONN hconn) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mu);
  auto it = t.connections.find(hconn);
  if (it == t.connections.end() || it->second->pid != getpid()) return nullptr;
  return it->second;
}

MQHCONN FindConnectionByQmgr(const std::string& name) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mu);
  ForgetInherited(t);
  for (const auto& [h, c] : t.connections) {
    if (c->qmgr_name == name && c->share == MQCNO_HANDLE_SHARE_NONE &&
        c->owner == std::this_thread::get_id()) {
      return h;
    }
  }
  return 0;
}

bool UsableHere(const Connection& c) {
  return c.share != MQCNO_HANDLE_SHARE_NONE || c.owner == std::this_thread::get_id();
}

MQHOBJ AddObject(Connection* c, std::unique_ptr<ObjectHandle> handle) {
  MQHOBJ hobj = c->next_hobj++;
  c->objects[hobj] = std::move(handle);
  return hobj;
}

Status RefreshDefinitions(Connection* c, ObjectHandle* h) {
  Database* db = c->store->db();
  int64_t generation = -1;
  Status s = ReadGeneration(db, &generation);
  if (!s.ok()) return s;
  if (generation != c->qmgr_generation) {
    if (!(s = c->store->GetQmgr(&c->qmgr)).ok()) return s;
    c->qmgr_generation = generation;
  }
  if (h && h->kind != HandleKind::kQmgr && h->kind != HandleKind::kProcess &&
      generation != h->res_generation) {
    if (!(s = RefreshResolution(db, &h->res)).ok()) return s;
    h->res_generation = generation;
  }
  return Status::OK();
}

void RemoveConnection(MQHCONN hconn) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mu);
  t.connections.erase(hconn);
}

}  // namespace kqm
