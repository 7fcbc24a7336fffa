# create, list and delete queue managers; MQ failures print the reason name and number and exit 1.
. "$KQM_CLI_LIB"

run list
check "empty list" "0:" "$status:$out"

run create QM1 --default
check "create QM1" "0:Queue manager QM1 created as the default." "$status:$out"
run create QM2 --ccsid 819
check "create QM2" "0:Queue manager QM2 created." "$status:$out"
run list
check "list" "0:QM1 (default)
QM2" "$status:$out"

run create QM1
check "create twice: status" 1 "$status"
check_contains "create twice: reason" "kqm create: cannot create queue manager 'QM1': MQRC_OBJECT_ALREADY_EXISTS (2100)" "$err"
run create "BAD NAME"
check "bad name: status" 1 "$status"
check_contains "bad name: reason" "MQRC_Q_MGR_NAME_ERROR (2058)" "$err"
run create A234567890123456789012345678901234567890123456789
check "name of 49 characters: status" 1 "$status"

printf 'DISPLAY QMGR CCSID\n' > "$KQM_DATA/ccsid.mqsc"
run mqsc QM2 "$KQM_DATA/ccsid.mqsc"
check "QM2 has its CCSID" "0:1: DISPLAY QMGR CCSID
KQM8003I: Queue manager details.
   QMNAME(QM2)
   CCSID(819)
1 command, 0 failed." "$status:$out"

run delete QM1
check "delete QM1" "0:Queue manager QM1 deleted." "$status:$out"
run list
check "list after delete" "0:QM2" "$status:$out"
run delete QM1
check "delete unknown: status" 1 "$status"
check_contains "delete unknown: reason" "MQRC_Q_MGR_NAME_ERROR (2058)" "$err"
run depth QM1 KORVANE.IN
check "connect to a deleted queue manager: status" 1 "$status"
check_contains "connect to a deleted queue manager: reason" "kqm depth: MQCONN to 'QM1' failed: MQRC_Q_MGR_NAME_ERROR (2058)" "$err"
finish
