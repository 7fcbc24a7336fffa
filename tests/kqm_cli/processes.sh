# Two processes see each other's messages; the command server serves requests queued while CMDSERV
# was DISABLED and ends cleanly on SIGTERM.
. "$KQM_CLI_LIB"

run create QM1
check "create" 0 "$status"

"$KQM" get QM1 KORVANE.OUT --wait 20000 >"$KQM_DATA/got" 2>&1 &
getter=$!
sleep 0.3
"$KQM" put QM1 KORVANE.OUT "from another process"
wait "$getter"
check "waiting get sees another process's put" "0:from another process" "$?:$(cat "$KQM_DATA/got")"

printf 'DEFINE QLOCAL(APP.REPLY)\nALTER QMGR CMDSERV(DISABLED)\n' | "$KQM" mqsc QM1 >/dev/null
"$KQM" put QM1 SYSTEM.ADMIN.COMMAND.QUEUE "not PCF" --reply-to APP.REPLY
run depth QM1 SYSTEM.ADMIN.COMMAND.QUEUE
check "request stays queued while CMDSERV is DISABLED" "0:1" "$status:$out"
run depth QM1 APP.REPLY
check "no response yet" "0:0" "$status:$out"

"$KQM" cmdserver QM1 >"$KQM_DATA/server" 2>&1 &
server=$!
run get QM1 APP.REPLY --wait 20000
check "the command server answered" 0 "$status"
check_contains "with the format error" "MQRCCF_MD_FORMAT_ERROR (3023)" "$out"
run depth QM1 SYSTEM.ADMIN.COMMAND.QUEUE
check "request consumed" "0:0" "$status:$out"
kill -TERM "$server"
wait "$server"
check "command server ends cleanly" 0 $?
check "command server output" "Command server of QM1 started.
Command server of QM1 ended." "$(cat "$KQM_DATA/server")"

run cmdserver NOPE
check "command server of an unknown queue manager: status" 1 "$status"
check_contains "command server of an unknown queue manager: reason" "MQRC_Q_MGR_NAME_ERROR (2058)" "$err"
finish
