// Tests of the object API: queue managers, definitions, status, clear, internal puts.
#include "kqm/store/store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "kqm/store/data_root.h"
#include "kqm/store/database.h"
#include "kqm/store/message_keys.h"
#include "kqm/store/messages.h"
#include "kqm/store/queue_managers.h"
#include "kqm/store/schema.h"
#include "kqm/testing/format4_store.h"
#include "kqm/testing/store_file_sql.h"
#include "kqm/testing/temp_data_root.h"

namespace kqm {
namespace {

// Every test in this fixture starts from an empty data root holding one fresh queue manager, QM1,
// with a Store open on it. The root is a member, so it exists before SetUp creates QM1 under it.
// The ASSERTs in SetUp keep a test body from running with a null store_.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateQueueManager("QM1", CreateOptions()).ok());
    Status s = Store::Open("QM1", &store_);
    ASSERT_TRUE(s.ok()) << s.ToString();
  }
  // Declared before store_ on purpose: members are destroyed in reverse order, so the database
  // connection closes before the temporary root goes away.
  TempDataRoot root_;
  std::unique_ptr<Store> store_;
};

// Walks down the order of precedence by taking away one variable at a time: KQM_DATA is used as it
// stands, XDG_DATA_HOME gets /korvane/qm appended, and HOME gets /.local/share/korvane/qm.
TEST(DataRootTest, ResolvesFromEnvironment) {
  TempDataRoot root;
  EXPECT_EQ(DataRoot(), root.path());
  unsetenv("KQM_DATA");
  setenv("XDG_DATA_HOME", "/x/y", 1);
  EXPECT_EQ(DataRoot(), "/x/y/korvane/qm");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/z", 1);
  EXPECT_EQ(DataRoot(), "/home/z/.local/share/korvane/qm");
  // Restores KQM_DATA while root is still alive, so the process is not left resolving to a
  // directory under /home/z.
  setenv("KQM_DATA", root.path().c_str(), 1);
}

// The length limit is inclusive: 48 characters pass and 49 fail. Slash, percent and even ".." are
// valid names, so the mapping to a directory has to make them harmless, which the next test
// checks. The two bytes after Q in the non-ASCII case are one UTF-8 letter.
TEST(DataRootTest, NameRules) {
  struct Case {
    std::string name;
    bool valid;
  } cases[] = {{"QM1", true},         {"a.b_c/d%e", true},    {std::string(48, 'A'), true},
               {"", false},           {std::string(49, 'A'), false}, {"QM 1", false},
               {"QM-1", false},       {"Q\xC3\xA9", false},   {"..", true}};
  for (const Case& c : cases) EXPECT_EQ(IsValidQueueManagerName(c.name), c.valid) << c.name;
}

TEST(DataRootTest, SlashAndDotsStayInsideTheRoot) {
  TempDataRoot root;
  // Escaping the slash keeps the name to a single path component; unescaped, A/B would be a
  // directory B inside A.
  EXPECT_EQ(QueueManagerDir("A/B"), root.path() + "/A%2FB");
  EXPECT_EQ(QueueManagerDir(".."), root.path() + "/%2E%2E");
  ASSERT_TRUE(CreateQueueManager("..", CreateOptions()).ok());
  ASSERT_TRUE(CreateQueueManager("A/B", CreateOptions()).ok());
  std::vector<std::string> names;
  // The listing has to turn the escaped directory names back into queue manager names. The dot
  // (0x2E) sorts before A (0x41), which fixes the expected order.
  ASSERT_TRUE(ListQueueManagers(&names).ok());
  EXPECT_EQ(names, (std::vector<std::string>{"..", "A/B"}));
}

TEST(QueueManagersTest, CreateListDefaultDelete) {
  TempDataRoot root;
  std::optional<std::string> def;
  // Having no default is a success with an empty optional, not an error, so callers must test the
  // optional as well as the Status.
  ASSERT_TRUE(GetDefaultQueueManager(&def).ok());
  EXPECT_FALSE(def);
  CreateOptions opts;
  opts.make_default = true;
  opts.ccsid = 819;
  ASSERT_TRUE(CreateQueueManager("QMB", opts).ok());
  ASSERT_TRUE(CreateQueueManager("QMA", CreateOptions()).ok());
  EXPECT_EQ(CreateQueueManager("QMA", CreateOptions()).reason(), MQRC_OBJECT_ALREADY_EXISTS);
  EXPECT_EQ(CreateQueueManager("bad name", CreateOptions()).reason(), MQRC_Q_MGR_NAME_ERROR);
  std::vector<std::string> names;
  ASSERT_TRUE(ListQueueManagers(&names).ok());
  // QMB was created first, so this order shows that the list is sorted by name.
  EXPECT_EQ(names, (std::vector<std::string>{"QMA", "QMB"}));
  ASSERT_TRUE(GetDefaultQueueManager(&def).ok());
  EXPECT_EQ(def.value_or(""), "QMB");

  std::unique_ptr<Store> store;
  ASSERT_TRUE(Store::Open("QMB", &store).ok());
  QmgrAttrs attrs;
  ASSERT_TRUE(store->GetQmgr(&attrs).ok());
  EXPECT_EQ(attrs.name, "QMB");
  EXPECT_EQ(attrs.ccsid, 819);
  // 4194304 is 4 * 1024 * 1024, the 4 MiB default, which the options did not set.
  EXPECT_EQ(attrs.maxmsgl, 4194304);
  EXPECT_EQ(attrs.deadq, "SYSTEM.DEAD.LETTER.QUEUE");
  EXPECT_TRUE(attrs.cmdserv);
  // The values depend on the moment of creation, so only their lengths can be checked.
  EXPECT_EQ(attrs.crdate.size(), 10u);
  EXPECT_EQ(attrs.crtime.size(), 8u);
  // Closes this connection first, so that the delete below does not run while the test itself has
  // the database open.
  store.reset();

  ASSERT_TRUE(DeleteQueueManager("QMB").ok());
  EXPECT_EQ(DeleteQueueManager("QMB").reason(), MQRC_Q_MGR_NAME_ERROR);
  // Deleting the default queue manager must also clear the default, or later lookups would name
  // one that no longer exists.
  ASSERT_TRUE(GetDefaultQueueManager(&def).ok());
  EXPECT_FALSE(def);
  EXPECT_EQ(Store::Open("QMB", &store).reason(), MQRC_Q_MGR_NAME_ERROR);
  EXPECT_EQ(SetDefaultQueueManager("NOPE").reason(), MQRC_Q_MGR_NAME_ERROR);
}

TEST_F(StoreTest, StandardObjects) {
  std::vector<QueueDef> defs;
  ASSERT_TRUE(store_->ListQueues(&defs).ok());
  std::vector<std::string> names;
  for (const QueueDef& d : defs) names.push_back(d.name);
  // The exact comparison works because ListQueues sorts by name. A standard queue added to or
  // removed from creation must be changed here too.
  EXPECT_EQ(names, (std::vector<std::string>{"KORVANE.IN", "KORVANE.OUT", "SYSTEM.ADMIN.COMMAND.QUEUE",
                                             "SYSTEM.DEAD.LETTER.QUEUE", "SYSTEM.DEFAULT.LOCAL.QUEUE",
                                             "SYSTEM.DEFAULT.MODEL.QUEUE", "SYSTEM.MQSC.REPLY.QUEUE"}));
  QueueDef reply;
  ASSERT_TRUE(store_->GetQueue("SYSTEM.MQSC.REPLY.QUEUE", &reply).ok());
  EXPECT_EQ(reply.type, QueueType::kModel);
  EXPECT_EQ(reply.deftype, MQQDT_TEMPORARY_DYNAMIC);
  EXPECT_EQ(reply.maxmsgl, 4194304);
}

TEST_F(StoreTest, DefineAlterDeleteQueue) {
  QueueDef q = QueueDef::Defaults("APP.Q", QueueType::kLocal);
  q.descr = "app queue";
  q.maxdepth = 10;
  ASSERT_TRUE(store_->DefineQueue(q, false).ok());
  // Without replace, even a definition identical to the stored one is refused.
  EXPECT_EQ(store_->DefineQueue(q, false).reason(), MQRC_OBJECT_ALREADY_EXISTS);
  QueueDef alias = QueueDef::Defaults("APP.Q", QueueType::kAlias);
  // The replace flag does not allow a change of type: the local queue stays as it is, as the reads
  // below confirm.
  EXPECT_EQ(store_->DefineQueue(alias, true).reason(), MQRC_OBJECT_TYPE_ERROR);
  q.maxdepth = 20;
  ASSERT_TRUE(store_->DefineQueue(q, true).ok());
  QueueDef got;
  ASSERT_TRUE(store_->GetQueue("APP.Q", &got).ok());
  EXPECT_EQ(got.maxdepth, 20);
  EXPECT_EQ(got.descr, "app queue");
  // The definition just read is edited and written back, because AlterQueue replaces the
  // attributes as a set; one built from defaults would also reset maxdepth and descr.
  got.put_enabled = false;
  ASSERT_TRUE(store_->AlterQueue(got).ok());
  ASSERT_TRUE(store_->GetQueue("APP.Q", &got).ok());
  EXPECT_FALSE(got.put_enabled);
  EXPECT_EQ(store_->GetQueue("app.q", &got).reason(), MQRC_UNKNOWN_OBJECT_NAME);
  EXPECT_EQ(store_->DeleteQueue("APP.Q", QueueType::kAlias, false).reason(), MQRC_OBJECT_TYPE_ERROR);
  ASSERT_TRUE(store_->DeleteQueue("APP.Q", QueueType::kLocal, false).ok());
  EXPECT_EQ(store_->DeleteQueue("APP.Q", QueueType::kLocal, false).reason(),
            MQRC_UNKNOWN_OBJECT_NAME);
}

// Each case spoils one attribute of a definition that is otherwise good, so the refusal can only
// come from that attribute. Several values sit just past a limit: a name of 49 characters against
// 48, maxmsgl 104857601 against 100 MiB (104857600), priority 10 against 9. The target is checked
// although a local queue does not use one.
TEST_F(StoreTest, RefusesBadDefinitions) {
  struct Case {
    const char* what;
    void (*edit)(QueueDef*);
  } cases[] = {
      {"name", [](QueueDef* d) { d->name = "BAD NAME"; }},
      {"long name", [](QueueDef* d) { d->name = std::string(49, 'Q'); }},
      {"maxdepth", [](QueueDef* d) { d->maxdepth = -1; }},
      {"maxmsgl", [](QueueDef* d) { d->maxmsgl = 104857601; }},
      {"defprty", [](QueueDef* d) { d->defprty = 10; }},
      {"defpsist", [](QueueDef* d) { d->defpsist = 2; }},
      {"descr", [](QueueDef* d) { d->descr = std::string(65, 'x'); }},
      {"target", [](QueueDef* d) { d->target = "a b"; }},
  };
  for (const Case& c : cases) {
    // Built anew in each round, so that one case's bad value does not carry over into the next.
    QueueDef q = QueueDef::Defaults("OK.Q", QueueType::kLocal);
    c.edit(&q);
    Status s = store_->DefineQueue(q, false);
    EXPECT_EQ(s.reason(), MQRC_OPTIONS_ERROR) << c.what;
    EXPECT_FALSE(s.text().empty()) << c.what;
  }
}

TEST_F(StoreTest, PutMessageStatusClearAndDelete) {
  MQMD md = {MQMD_DEFAULT};
  ASSERT_TRUE(store_->PutMessage("KORVANE.IN", &md, "hello").ok());
  // The descriptor went in with an all-zero MsgId, so the put generated one and wrote it back into
  // md; generated ids begin with these three bytes.
  EXPECT_EQ(memcmp(md.MsgId, "KQM", 3), 0);
  QueueStatus st;
  ASSERT_TRUE(store_->GetQueueStatus("KORVANE.IN", &st).ok());
  EXPECT_EQ(st.curdepth, 1);
  EXPECT_EQ(store_->DeleteQueue("KORVANE.IN", QueueType::kLocal, false).reason(), MQRC_Q_NOT_EMPTY);
  ASSERT_TRUE(store_->ClearQueue("KORVANE.IN").ok());
  ASSERT_TRUE(store_->GetQueueStatus("KORVANE.IN", &st).ok());
  EXPECT_EQ(st.curdepth, 0);
  // The first put filled in md, and a MsgId that is not zero is kept, so without this reset the
  // second message would carry the id of the first.
  md = {MQMD_DEFAULT};
  ASSERT_TRUE(store_->PutMessage("KORVANE.IN", &md, "again").ok());
  // The queue holds a message again, so this succeeds only because purge is true; the same call
  // with false gave MQRC_Q_NOT_EMPTY above.
  ASSERT_TRUE(store_->DeleteQueue("KORVANE.IN", QueueType::kLocal, true).ok());
  md = {MQMD_DEFAULT};
  EXPECT_EQ(store_->PutMessage("KORVANE.IN", &md, "x").reason(), MQRC_UNKNOWN_OBJECT_NAME);
}

TEST_F(StoreTest, AlterQmgr) {
  QmgrAttrs a;
  // Starts from the current attributes because AlterQmgr takes all the fields it sets from its
  // argument; a bare QmgrAttrs would also overwrite those not meant to change.
  ASSERT_TRUE(store_->GetQmgr(&a).ok());
  a.cmdserv = false;
  a.descr = "test qm";
  // No queue XQ exists here, and the alter still succeeds: the transmission queue's name is not
  // checked against the defined queues.
  a.defxmitq = "XQ";
  ASSERT_TRUE(store_->AlterQmgr(a).ok());
  QmgrAttrs b;
  ASSERT_TRUE(store_->GetQmgr(&b).ok());
  EXPECT_FALSE(b.cmdserv);
  EXPECT_EQ(b.descr, "test qm");
  EXPECT_EQ(b.defxmitq, "XQ");
  // MAXMSGL has a lower bound as well as an upper one, and 10 is below it.
  a.maxmsgl = 10;
  EXPECT_EQ(store_->AlterQmgr(a).reason(), MQRC_OPTIONS_ERROR);
}

}  // namespace
}  // namespace kqm

namespace kqm {
namespace {

// A damaged or foreign database file is refused with a reason code, never a crash, and MQCONN
// reports it as a queue manager that is not available.
TEST(DamagedStoreTest, RefusedWithAReason) {
  TempDataRoot root;
  struct Case {
    const char* what;
    void (*damage)(const std::string& path);
  } cases[] = {
      {"random bytes",
       [](const std::string& path) {
         FILE* f = fopen(path.c_str(), "wb");
         // A fixed pattern keeps failures repeatable: the bytes run 0, 239, 222 and so on, since
         // 7919 & 0xff is 239. The first byte is already wrong for an SQLite file, which begins
         // with the letter S.
         for (int i = 0; i < 8192; i++) fputc((i * 7919) & 0xff, f);
         fclose(f);
       }},
      {"empty file", [](const std::string& path) { fclose(fopen(path.c_str(), "wb")); }},
      {"another SQLite database",
       [](const std::string& path) {
         // The old file must go first; otherwise the table would merely be added to a valid store.
         unlink(path.c_str());
         ExecOnStoreFile(path, "CREATE TABLE other(x)");
       }},
      {"truncated queue manager",
       [](const std::string& path) {
         // A third of the pages the header counts (the file itself grows in chunks of 1 MiB).
         unsigned char header[32];
         FILE* f = fopen(path.c_str(), "rb");
         // A damage step that cannot do its work stops the run, because the case would otherwise
         // judge a file that was not damaged as intended.
         if (fread(header, 1, sizeof header, f) != sizeof header) abort();
         fclose(f);
         // The SQLite header is big-endian, with the page size in bytes 16 and 17: 0x10 0x00 gives
         // 16 << 8 | 0 = 4096.
         long page_size = header[16] << 8 | header[17];
         // The page count is in bytes 28 to 31. The top byte is widened to long before its shift,
         // as a value of 128 or more shifted by 24 would not fit in an int.
         long pages = static_cast<long>(header[28]) << 24 | header[29] << 16 | header[30] << 8 |
                      header[31];
         // The product is divided last, so the cut may fall inside a page: 31 pages of 4096 bytes
         // give 126976 / 3 = 42325, a little over 10 pages.
         if (truncate(path.c_str(), page_size * pages / 3) != 0) abort();
       }},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(CreateQueueManager("QMBAD", CreateOptions()).ok()) << c.what;
    std::string path = QueueManagerDbPath("QMBAD");
    // SQLite reads pages in a write-ahead log in preference to those in the main file, so a
    // leftover log could hide the damage.
    for (const char* suffix : {"-wal", "-shm"}) unlink((path + suffix).c_str());
    c.damage(path);
    std::unique_ptr<Store> store;
    Status s = Store::Open("QMBAD", &store);
    if (s.ok()) {
      // A truncation may leave the first pages readable: then the queues must fail cleanly.
      std::vector<QueueDef> defs;
      s = store->ListQueues(&defs);
      store.reset();
    }
    EXPECT_FALSE(s.ok()) << c.what;
    EXPECT_NE(s.reason(), 0) << c.what;
    // MQCHAR48 is a fixed array of 48 characters; the initializer leaves the other 43 as zero
    // bytes.
    MQCHAR48 name = {'Q', 'M', 'B', 'A', 'D'};
    MQHCONN h = 0;
    MQLONG cc, rc;
    MQCONN(name, &h, &cc, &rc);
    EXPECT_EQ(cc, MQCC_FAILED) << c.what;
    if (cc != MQCC_FAILED) MQDISC(&h, &cc, &rc);
    // Either reason is accepted, because the cases break the store at different depths: some are
    // not a database at all, others are one with the wrong or missing content.
    EXPECT_TRUE(rc == MQRC_Q_MGR_NOT_AVAILABLE || rc == MQRC_Q_MGR_NAME_ERROR) << c.what << " " << rc;
    // Clears the database and its side files by hand, so that the next round does not inherit this
    // one's damage. The empty suffix stands for the main file.
    for (const char* suffix : {"", "-wal", "-shm"}) unlink((path + suffix).c_str());
    rmdir(QueueManagerDir("QMBAD").c_str());
  }
}

// The store's format version and the number of available messages, as its tables say.
int64_t FormatOf(Store* store) {
  int64_t format = 0;
  // The condition on ?1 is true for the bound 0 and filters nothing; it only gives the argument a
  // parameter to go to.
  EXPECT_TRUE(store->db()->QueryInt("SELECT value FROM meta WHERE key = 'format' AND ?1 = ?1", 0,
                                    &format).ok());
  return format;
}
int64_t MessageRows(Store* store) {
  int64_t messages = 0;
  // Counts the rows of all queues together, so callers can compare it with an exact number only
  // when they know every message in the store.
  EXPECT_TRUE(store->db()->QueryInt("SELECT count(*) FROM messages WHERE ?1 = ?1", 0, &messages).ok());
  return messages;
}

// A store of format 1 (every message indexed by CorrelId) is brought to the current format on
// open, its messages kept; a store of an unknown format is refused and left as it was.
TEST(StoreFormatTest, FormatOneIsMigratedAndOthersAreRefused) {
  TempDataRoot root;
  ASSERT_TRUE(CreateQueueManager("QMOLD", CreateOptions()).ok());
  // Opens and closes a Store of its own, so the first call after a rewrite is itself the open that
  // migrates. It returns the CREATE statement SQLite keeps for the index, or an empty string when
  // there is no such index.
  auto index_sql = [] {
    std::unique_ptr<Store> store;
    EXPECT_TRUE(Store::Open("QMOLD", &store).ok());
    Status s;
    Statement* st = store->db()->Prepare(
        "SELECT sql FROM sqlite_master WHERE name = 'messages_correlid'", &s);
    std::string sql = st && st->Step() == SQLITE_ROW ? st->Text(0) : "";
    // A statement that has returned a row keeps its read open until it is reset, and the Store is
    // about to close.
    if (st) st->Reset();
    return sql;
  };
  {
    // The inner block closes this Store before the file is rewritten underneath it.
    std::unique_ptr<Store> store;
    ASSERT_TRUE(Store::Open("QMOLD", &store).ok());
    MQMD md = {MQMD_DEFAULT};
    ASSERT_TRUE(store->PutMessage("KORVANE.IN", &md, "kept").ok());
  }
  // Format 1 is built in two steps: the helper first lays the file out as format 4, then this SQL
  // swaps in the index over every message and sets the version back to 1. An empty result means
  // success.
  ASSERT_EQ(RewriteAsFormat4(QueueManagerDbPath("QMOLD"),
                             "BEGIN; DROP INDEX messages_correlid;"
                             "CREATE INDEX messages_correlid ON messages(queue, correlid, state,"
                             " priority DESC, seq);"
                             "UPDATE meta SET value = '1' WHERE key = 'format'; COMMIT"),
            "");
  // This condition marks the current index, which leaves out messages whose CorrelId is 24 zero
  // bytes; the index created above has no WHERE clause. Finding it proves the index was rebuilt
  // and not just the version number changed.
  EXPECT_NE(index_sql().find("WHERE correlid != zeroblob(24)"), std::string::npos);
  {
    std::unique_ptr<Store> store;
    ASSERT_TRUE(Store::Open("QMOLD", &store).ok());
    EXPECT_EQ(FormatOf(store.get()), kStoreFormatVersion);
    EXPECT_EQ(MessageRows(store.get()), 1);
  }

  // Run with no Store open, after the block above has closed its own. 99 stands for a format this
  // code does not know.
  EXPECT_EQ(ExecOnStoreFile(QueueManagerDbPath("QMOLD"),
                            "UPDATE meta SET value = '99' WHERE key = 'format'"),
            "");
  std::unique_ptr<Store> store;
  Status s = Store::Open("QMOLD", &store);
  EXPECT_EQ(s.reason(), MQRC_Q_MGR_NAME_ERROR);
  EXPECT_NE(s.text().find("another format version"), std::string::npos) << s.text();
}

// A store of format 3 (queues without PROPCTL) gains the column on open, in one transaction:
// every queue then has PROPCTL(COMPAT), what it behaved as, and keeps its messages and attributes.
TEST(StoreFormatTest, FormatThreeGainsPropctlWhenOpened) {
  TempDataRoot root;
  ASSERT_TRUE(CreateQueueManager("QMOLD", CreateOptions()).ok());
  {
    std::unique_ptr<Store> store;
    ASSERT_TRUE(Store::Open("QMOLD", &store).ok());
    QueueDef def = QueueDef::Defaults("APP.Q", QueueType::kLocal);
    // The depth and the trigger flag are given explicit values so that the checks after the
    // upgrade can tell kept attributes from ones reset to defaults.
    def.maxdepth = 7;
    def.trigger = true;
    ASSERT_TRUE(store->DefineQueue(def, false).ok());
    MQMD md = {MQMD_DEFAULT};
    ASSERT_TRUE(store->PutMessage("APP.Q", &md, "kept").ok());
  }
  // Format 3 is reached from format 4 by dropping the one column it lacks and lowering the
  // version.
  ASSERT_EQ(RewriteAsFormat4(QueueManagerDbPath("QMOLD"),
                             "ALTER TABLE queues DROP COLUMN propctl;"
                             "UPDATE meta SET value = '3' WHERE key = 'format';"),
            "");

  std::unique_ptr<Store> store;
  Status s = Store::Open("QMOLD", &store);
  ASSERT_TRUE(s.ok()) << s.ToString();
  EXPECT_EQ(FormatOf(store.get()), kStoreFormatVersion);
  EXPECT_EQ(MessageRows(store.get()), 1);
  QueueDef read;
  ASSERT_TRUE(store->GetQueue("APP.Q", &read).ok());
  EXPECT_EQ(read.propctl, MQPROP_COMPATIBILITY);
  EXPECT_EQ(read.maxdepth, 7);
  EXPECT_TRUE(read.trigger);
  // Moves PROPCTL away from the value the upgrade gives. If the next open ran the upgrade again,
  // it could not leave this value in place unnoticed.
  read.propctl = MQPROP_FORCE_MQRFH2;
  ASSERT_TRUE(store->AlterQueue(read).ok());
  store.reset();
  ASSERT_TRUE(Store::Open("QMOLD", &store).ok()) << "the upgraded database opens as it is";
  ASSERT_TRUE(store->GetQueue("APP.Q", &read).ok());
  EXPECT_EQ(read.propctl, MQPROP_FORCE_MQRFH2);
}

}  // namespace
}  // namespace kqm

namespace kqm {
namespace {

// Takes the available messages of `queue` in get order and returns their data.
std::string TakeAll(Store* store, const std::string& queue) {
  Status s;
  QueueRow row;
  if (!ReadQueueRow(store->db(), queue, &row, &s)) return "no queue " + queue;
  std::string taken;
  StoredMessage msg;
  while (FindMessage(store->db(), row, MessageMatch(), &msg, &s)) {
    taken += msg.data + (msg.md.BackoutCount ? "+" : "") + " ";
    // FindMessage does not remove what it finds, so without the delete the loop would meet the
    // same message for ever.
    if (!DeleteMessage(store->db(), msg.seq).ok()) return "delete failed";
  }
  // The status text is normally empty here; if the search ended on an error, its text spoils the
  // comparison instead of passing for an empty queue.
  return taken + s.text();
}

// A store of format 4 (one table with a state per message) is brought to format 5 on open: the
// queues get their slots, the messages keep their get order and their units of work (here those
// of a connection that died, backed out by the open), the depths stay right, and new messages
// take their places after the old ones.
TEST(StoreFormatTest, FormatFourMessagesKeepTheirOrder) {
  TempDataRoot root;
  ASSERT_TRUE(CreateQueueManager("QMOLD", CreateOptions()).ok());
  MQMD with_id = {MQMD_DEFAULT};
  {
    std::unique_ptr<Store> store;
    ASSERT_TRUE(Store::Open("QMOLD", &store).ok());
    for (const char* name : {"APP.Q", "APP.R"}) {
      ASSERT_TRUE(store->DefineQueue(QueueDef::Defaults(name, QueueType::kLocal), false).ok());
    }
    // Priorities repeat (3 twice, 7 twice, 5 twice) so that both rules of get order are exercised:
    // higher priority first, then order of arrival.
    const std::pair<const char*, MQLONG> puts[] = {{"a", 3}, {"b", 7}, {"c", 3}, {"d", 7},
                                                   {"e", 0}, {"held", 5}, {"gone", 5}};
    for (const auto& [data, priority] : puts) {
      MQMD md = {MQMD_DEFAULT};
      md.Priority = priority;
      ASSERT_TRUE(store->PutMessage("APP.Q", &md, data).ok());
      // The put has filled in md by now, so the copy holds the generated MsgId that is searched
      // for after the migration.
      if (std::string(data) == "c") with_id = md;
    }
    MQMD md = {MQMD_DEFAULT};
    ASSERT_TRUE(store->PutMessage("APP.R", &md, "r").ok());
  }
  // Plants a unit of work of connection 77. Process 1 may well be running, but no process has a
  // start time of -5, so the connection counts as dead. The two updates put one message in each
  // uncommitted state: held as if got, and gone as if put.
  ASSERT_EQ(RewriteAsFormat4(QueueManagerDbPath("QMOLD"),
                             "BEGIN;"
                             "INSERT INTO connections(id, pid, start_time) VALUES(77, 1, -5);"
                             "UPDATE messages SET state = 2, uow = 77 WHERE CAST(data AS TEXT) = 'held';"
                             "UPDATE messages SET state = 1, uow = 77 WHERE CAST(data AS TEXT) = 'gone';"
                             "COMMIT;"),
            "");

  std::unique_ptr<Store> store;
  Status s = Store::Open("QMOLD", &store);
  ASSERT_TRUE(s.ok()) << s.ToString();
  EXPECT_EQ(FormatOf(store.get()), kStoreFormatVersion);
  QueueStatus status;
  ASSERT_TRUE(store->GetQueueStatus("APP.Q", &status).ok());
  // Seven messages were put. Backing out removes gone, whose put was never committed, and returns
  // held, whose get was not, which leaves 6.
  EXPECT_EQ(status.curdepth, 6);
  EXPECT_EQ(status.uncommitted, 0);

  // The MsgId of the old layout is found through the index.
  QueueRow row;
  ASSERT_TRUE(ReadQueueRow(store->db(), "APP.Q", &row, &s));
  MessageMatch by_id;
  by_id.msg_id = true;
  memcpy(by_id.msg_id_value, with_id.MsgId, sizeof with_id.MsgId);
  StoredMessage found;
  ASSERT_TRUE(FindMessage(store->db(), row, by_id, &found, &s)) << s.ToString();
  EXPECT_EQ(found.data, "c");

  MQMD md = {MQMD_DEFAULT};
  md.Priority = 7;
  // A new message of priority 7 must come after the migrated b and d of that priority, which fails
  // if the migration leaves the queue's counter behind the old messages.
  ASSERT_TRUE(store->PutMessage("APP.Q", &md, "f").ok());
  // By priority: 7 gives b, d and the new f; 5 gives held, marked as backed out; 3 gives a and c;
  // 0 gives e. That c is still there shows the search by MsgId took nothing.
  EXPECT_EQ(TakeAll(store.get(), "APP.Q"), "b d f held+ a c e ");
  EXPECT_EQ(TakeAll(store.get(), "APP.R"), "r ");
  ASSERT_TRUE(store->GetQueueStatus("APP.Q", &status).ok());
  EXPECT_EQ(status.curdepth, 0);
}

// A queue defined after another was deleted may take its slot, but not its message numbers: no
// key, and so no MsgId the queue manager makes, is ever given twice.
TEST(MessageKeysTest, ASlotTakenAgainGoesOnCounting) {
  TempDataRoot root;
  ASSERT_TRUE(CreateQueueManager("QMK", CreateOptions()).ok());
  std::unique_ptr<Store> store;
  ASSERT_TRUE(Store::Open("QMK", &store).ok());
  // Returns the MsgId as a string with an explicit length, since the id is binary and may contain
  // zero bytes.
  auto put = [&](const char* queue) {
    MQMD md = {MQMD_DEFAULT};
    EXPECT_TRUE(store->PutMessage(queue, &md, "x").ok());
    return std::string(reinterpret_cast<const char*>(md.MsgId), sizeof md.MsgId);
  };
  auto slot_of = [&](const char* queue) {
    QueueRow row;
    Status s;
    EXPECT_TRUE(ReadQueueRow(store->db(), queue, &row, &s));
    return row.slot;
  };
  ASSERT_TRUE(store->DefineQueue(QueueDef::Defaults("OLD.Q", QueueType::kLocal), false).ok());
  std::string first = put("OLD.Q");
  std::string second = put("OLD.Q");
  int64_t slot = slot_of("OLD.Q");
  EXPECT_NE(first, second);
  // The key can be recovered from a generated MsgId, and two puts in a row to one queue get
  // neighbouring keys.
  EXPECT_EQ(KeyOfMessageId(reinterpret_cast<const MQBYTE*>(second.data())),
            KeyOfMessageId(reinterpret_cast<const MQBYTE*>(first.data())) + 1);
  // Purge is needed because both messages are still on the queue. The delete frees the slot that
  // NEW.Q is then expected to take.
  ASSERT_TRUE(store->DeleteQueue("OLD.Q", QueueType::kLocal, true).ok());
  ASSERT_TRUE(store->DefineQueue(QueueDef::Defaults("NEW.Q", QueueType::kLocal), false).ok());
  EXPECT_EQ(slot_of("NEW.Q"), slot);
  std::string third = put("NEW.Q");
  // With keys n and n + 1 used by OLD.Q, the first message of NEW.Q must get n + 2. A counter
  // restarted with the queue would hand out n again and so repeat a MsgId.
  EXPECT_EQ(KeyOfMessageId(reinterpret_cast<const MQBYTE*>(third.data())),
            KeyOfMessageId(reinterpret_cast<const MQBYTE*>(second.data())) + 1);
  EXPECT_EQ(TakeAll(store.get(), "NEW.Q"), "x ");

  // The last message number of a queue is given; after it the queue takes no more (2053).
  char sql[128];
  // Jumps straight to the last number instead of putting that many messages. The cast matches
  // %lld, as int64_t need not be long long.
  snprintf(sql, sizeof sql, "UPDATE queues SET next_msg = %lld WHERE name = 'NEW.Q'",
           static_cast<long long>(kMaxKeyCounter));
  ASSERT_TRUE(store->db()->Exec(sql).ok());
  MQMD md = {MQMD_DEFAULT};
  ASSERT_TRUE(store->PutMessage("NEW.Q", &md, "last").ok());
  EXPECT_EQ(KeyOfMessageId(md.MsgId), MessageKey(slot, 0, kMaxKeyCounter));
  // md still carries the MsgId of the last put, and the put is refused all the same: a message
  // needs a number of its own even when its MsgId is given.
  Status s = store->PutMessage("NEW.Q", &md, "one too many");
  EXPECT_EQ(s.reason(), MQRC_Q_FULL);
  EXPECT_NE(s.text().find("has used up its message numbers"), std::string::npos) << s.text();
  // The limit stops only puts: the message holding the last number can still be taken, and the
  // refused one left nothing behind.
  EXPECT_EQ(TakeAll(store.get(), "NEW.Q"), "last ");
}

}  // namespace
}  // namespace kqm
