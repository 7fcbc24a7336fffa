# put, get, browse and depth through the MQI; dead letters; failures with their reasons.
. "$KQM_CLI_LIB"

run create QM1
check "create" 0 "$status"

run put QM1 KORVANE.IN "first message"
check "put text" "0:" "$status:$out"
printf 'second\nmessage' | "$KQM" put QM1 KORVANE.IN -
check "put from standard input" 0 $?
printf 'third' | "$KQM" put QM1 KORVANE.IN
check "put from standard input without -" 0 $?
run depth QM1 KORVANE.IN
check "depth 3" "0:3" "$status:$out"

run get QM1 KORVANE.IN --browse
check "browse the first" "0:first message" "$status:$out"
run depth QM1 KORVANE.IN
check "browse leaves it" "0:3" "$status:$out"
run get QM1 KORVANE.IN
check "get the first" "0:first message" "$status:$out"
run get QM1 KORVANE.IN
check "get the second" "0:second
message" "$status:$out"
run get QM1 KORVANE.IN --wait 100
check "get the third" "0:third" "$status:$out"
run get QM1 KORVANE.IN
check "empty queue" "1:kqm get: MQGET from 'KORVANE.IN' failed: MQRC_NO_MSG_AVAILABLE (2033)" "$status:$err"
run get QM1 KORVANE.IN --wait 50
check "empty queue after a wait" "1:kqm get: MQGET from 'KORVANE.IN' failed: MQRC_NO_MSG_AVAILABLE (2033)" "$status:$err"

big=$(head -c 100000 /dev/zero | tr '\0' 'x')
run put QM1 KORVANE.IN "$big"
run get QM1 KORVANE.IN
check "a message larger than the first buffer" "0:100000" "$status:${#out}"

run put QM1 NO.SUCH.Q text
check "put to an unknown queue" "1:kqm put: MQPUT1 to 'NO.SUCH.Q' failed: MQRC_UNKNOWN_OBJECT_NAME (2085)" "$status:$err"
run get QM1 NO.SUCH.Q
check "get from an unknown queue" "1:kqm get: MQOPEN of 'NO.SUCH.Q' failed: MQRC_UNKNOWN_OBJECT_NAME (2085)" "$status:$err"
run depth QM1 NO.SUCH.Q
check "depth of an unknown queue" "1:kqm depth: MQOPEN of 'NO.SUCH.Q' failed: MQRC_UNKNOWN_OBJECT_NAME (2085)" "$status:$err"
printf 'ALTER QLOCAL(KORVANE.IN) PUT(DISABLED)\n' | "$KQM" mqsc QM1 >/dev/null
run put QM1 KORVANE.IN text
check "put inhibited" "1:kqm put: MQPUT1 to 'KORVANE.IN' failed: MQRC_PUT_INHIBITED (2051)" "$status:$err"

run put QM1 APP.GONE "lost data" --dead-letter --reason 2053
check "dead letter" "0:" "$status:$out"
run depth QM1 SYSTEM.DEAD.LETTER.QUEUE
check "dead letter queue depth" "0:1" "$status:$out"
"$KQM" get QM1 SYSTEM.DEAD.LETTER.QUEUE >"$KQM_DATA/dead"
check "dead letter got" 0 $?
letter="$KQM_DATA/dead"
check "dead letter: header, data and line feed" 182 "$(wc -c <"$letter" | tr -d ' ')"
check "dead letter: structure id" "DLH " "$(head -c 4 "$letter")"
check "dead letter: reason" 2053 "$(od -An -tu4 -j8 -N4 "$letter" | tr -d ' ')"
check "dead letter: destination" "APP.GONE" "$(tail -c +13 "$letter" | head -c 8)"
check "dead letter: original CCSID" 1208 "$(od -An -tu4 -j112 -N4 "$letter" | tr -d ' ')"
check "dead letter: original format" "MQSTR   " "$(tail -c +117 "$letter" | head -c 8)"
check "dead letter: data" "lost data" "$(tail -c +173 "$letter" | head -c 9)"

printf 'ALTER QMGR DEADQ(%s)\n' "' '" | "$KQM" mqsc QM1 >/dev/null
run put QM1 APP.GONE "lost data" --dead-letter
check "no dead-letter queue" "1:kqm put: queue manager 'QM1' has no dead-letter queue (DEADQ)" "$status:$err"
finish
