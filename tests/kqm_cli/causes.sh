# A failure in the store prints the store's own text beside the reason, and the queue manager's
# error log keeps it with the time, the process and the call.
. "$KQM_CLI_LIB"

run create QM1
run put QM1 KORVANE.IN hello
check "put before the damage" "0:" "$status:$out"
# The database header overwritten: the store is no SQLite database any more.
# (The WAL kept beside the database holds a copy of its first page: remove it too.)
rm -f "$KQM_DATA/QM1/qm.db-wal" "$KQM_DATA/QM1/qm.db-shm"
printf 'JJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJ' | dd of="$KQM_DATA/QM1/qm.db" bs=1 seek=0 conv=notrunc 2>/dev/null
run depth QM1 KORVANE.IN
check "damaged: status" 1 "$status"
check "damaged: reason and cause" \
  "kqm depth: MQCONN to 'QM1' failed: MQRC_Q_MGR_NOT_AVAILABLE (2059): database error: file is not a database" "$err"
log=$(cat "$KQM_DATA/QM1/errors.log")
check_contains "error log: call and cause" " kqm MQCONN reason 2101: database error: file is not a database" "$log"

# An ordinary reason has no cause to print.
run create QM2
run get QM2 KORVANE.IN
check "no message" "1:kqm get: MQGET from 'KORVANE.IN' failed: MQRC_NO_MSG_AVAILABLE (2033)" "$status:$err"
finish
