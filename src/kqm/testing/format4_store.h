// Turns a store of the current format into one of format 4 (one message table with a state
// column, ordered by an index), messages and units of work kept, for the tests of the migrations.
#ifndef KQM_TESTING_FORMAT4_STORE_H_
#define KQM_TESTING_FORMAT4_STORE_H_

#include <string>

#include "kqm/store/message_keys.h"
#include "kqm/testing/store_file_sql.h"

namespace kqm {

static_assert(kKeySlotShift == 47 && kKeyPriorityShift == 43 && kMaxKeyCounter == 8796093022207,
              "the SQL below writes the key layout as numbers");
inline constexpr const char kToFormat4[] = R"sql(
BEGIN;
DROP TRIGGER messages_depth_in;
DROP TRIGGER messages_depth_out;
DROP TRIGGER pending_depth_in;
DROP TRIGGER pending_depth_out;
DROP TRIGGER queues_slot_kept;
DROP INDEX queues_slot;
CREATE TABLE messages_v4(
  seq INTEGER PRIMARY KEY AUTOINCREMENT, queue INTEGER NOT NULL, priority INTEGER NOT NULL,
  state INTEGER NOT NULL, uow INTEGER, persistent INTEGER NOT NULL, msgid BLOB NOT NULL,
  correlid BLOB NOT NULL, groupid BLOB NOT NULL, seqno INTEGER NOT NULL, backout INTEGER NOT NULL,
  md BLOB NOT NULL, data BLOB NOT NULL, expires INTEGER);
INSERT INTO messages_v4(queue, priority, state, uow, persistent, msgid, correlid, groupid, seqno,
                        backout, md, data, expires)
  SELECT q.id, 9 - ((m.seq >> 43) & 15), m.state, m.uow, m.persistent, m.msgid, m.correlid,
         m.groupid, m.seqno, m.backout, m.md, m.data, m.expires
  FROM (SELECT seq, 0 AS state, NULL AS uow, persistent, msgid, correlid, groupid, seqno, backout,
               md, data, expires FROM messages
        UNION ALL
        SELECT seq, state, uow, persistent, msgid, correlid, groupid, seqno, backout, md, data,
               expires FROM pending) m
  JOIN queues q ON q.slot = m.seq >> 47
  ORDER BY m.seq & 8796093022207;
DROP TABLE messages;
DROP TABLE pending;
DROP TABLE slots;
ALTER TABLE messages_v4 RENAME TO messages;
ALTER TABLE queues DROP COLUMN slot;
ALTER TABLE queues DROP COLUMN next_msg;
CREATE INDEX messages_order ON messages(queue, state, priority DESC, seq);
CREATE INDEX messages_msgid ON messages(queue, msgid, state, priority DESC, seq);
CREATE INDEX messages_correlid ON messages(queue, correlid, state, priority DESC, seq)
  WHERE correlid != zeroblob(24);
CREATE INDEX messages_uow ON messages(uow) WHERE uow IS NOT NULL;
CREATE INDEX messages_expiry ON messages(queue, expires) WHERE expires IS NOT NULL;
CREATE TRIGGER messages_depth_in AFTER INSERT ON messages BEGIN
  UPDATE queues SET depth = depth + 1 WHERE id = NEW.queue;
END;
CREATE TRIGGER messages_depth_out AFTER DELETE ON messages BEGIN
  UPDATE queues SET depth = depth - 1 WHERE id = OLD.queue;
END;
UPDATE meta SET value = '4' WHERE key = 'format';
COMMIT;
)sql";

/// Rewrites the store at `path` (no connection open) in format 4, then runs `more` (SQL that
/// takes it further back, or ""); the error text, or "" when it worked.
inline std::string RewriteAsFormat4(const std::string& path, const char* more = "") {
  std::string error = ExecOnStoreFile(path, kToFormat4);
  return error.empty() ? ExecOnStoreFile(path, more) : error;
}

}  // namespace kqm

#endif  // KQM_TESTING_FORMAT4_STORE_H_
