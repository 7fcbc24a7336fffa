# A blank queue manager name ("" or blanks) stands for the default queue manager in every verb that
# uses one; with no default, KORVANE.QM is created and made the default, as MQCONN does. create and
# delete need a real name.
. "$KQM_CLI_LIB"

printf 'DISPLAY QMGR CCSID\n' > "$KQM_DATA/name.mqsc"
run mqsc "" "$KQM_DATA/name.mqsc"
check "mqsc with no default creates KORVANE.QM" "0:1: DISPLAY QMGR CCSID
KQM8003I: Queue manager details.
   QMNAME(KORVANE.QM)
   CCSID(1208)
1 command, 0 failed." "$status:$out"
run list
check "KORVANE.QM is the default" "0:KORVANE.QM (default)" "$status:$out"

run create QM1 --default
printf 'DEFINE QLOCAL(APP.Q)\n' | "$KQM" mqsc "  " >/dev/null
run depth QM1 APP.Q
check "mqsc '  ' ran on the default QM1" "0:0" "$status:$out"
run put "" APP.Q "to the default"
check "put" "0:" "$status:$out"
run depth "" APP.Q
check "depth" "0:1" "$status:$out"
run get "" APP.Q
check "get" "0:to the default" "$status:$out"
run put "" APP.Q "dead" --dead-letter
check "put --dead-letter" "0:" "$status:$out"
run depth QM1 SYSTEM.DEAD.LETTER.QUEUE
check "dead letter on QM1" "0:1" "$status:$out"

"$KQM" put "" KORVANE.IN "ping" --reply-to KORVANE.OUT
run respond "" KORVANE.IN --count 1
check "respond" "0:Responder of QM1 started: requests from KORVANE.IN, replies to their ReplyToQ.
Responder of QM1 ended: 1 request answered." "$status:$out"

"$KQM" cmdserver "" > "$KQM_DATA/cmdserver.out" &
server=$!
wait_for_line "$KQM_DATA/cmdserver.out" "Command server of QM1 started."
kill -TERM "$server"
wait "$server"
check "cmdserver" "0:Command server of QM1 started.
Command server of QM1 ended." "$?:$(cat "$KQM_DATA/cmdserver.out")"

run create ""
check "create needs a name: status" 1 "$status"
check_contains "create needs a name: reason" "MQRC_Q_MGR_NAME_ERROR (2058)" "$err"
run delete ""
check "delete needs a name: status" 1 "$status"
check_contains "delete needs a name: reason" "MQRC_Q_MGR_NAME_ERROR (2058)" "$err"
run depth QM1 APP.Q
check "QM1 still there" "0:0" "$status:$out"
finish
