# The responder: replies to ReplyToQ (or OUT) with the request's data, CorrelId = the request's MsgId.
. "$KQM_CLI_LIB"

run create QM1
check "create" 0 "$status"
printf 'DEFINE QLOCAL(APP.REPLY)\n' | "$KQM" mqsc QM1 >/dev/null

"$KQM" put QM1 KORVANE.IN "request one" --reply-to APP.REPLY
"$KQM" put QM1 KORVANE.IN "request two"
run respond QM1 KORVANE.IN KORVANE.OUT --count 2
check "respond to two" "0:Responder of QM1 started: requests from KORVANE.IN, replies to their ReplyToQ or KORVANE.OUT.
Responder of QM1 ended: 2 requests answered.:" "$status:$out:$err"
run get QM1 APP.REPLY
check "reply to ReplyToQ" "0:request one" "$status:$out"
run get QM1 KORVANE.OUT
check "reply to OUT when no ReplyToQ" "0:request two" "$status:$out"
run depth QM1 KORVANE.IN
check "requests consumed" "0:0" "$status:$out"

# A responder in the background answers a request put by another process.
"$KQM" respond QM1 KORVANE.IN KORVANE.OUT --count 1 >/dev/null &
responder=$!
"$KQM" put QM1 KORVANE.IN "late request"
wait "$responder"
check "background responder ends after --count" 0 $?
run get QM1 KORVANE.OUT --wait 5000
check "its reply" "0:late request" "$status:$out"

# No ReplyToQ and no OUT: the request is consumed with a warning.
"$KQM" put QM1 KORVANE.IN "nowhere"
"$KQM" respond QM1 KORVANE.IN --count 1 >"$KQM_DATA/said" 2>"$KQM_DATA/warn" &
responder=$!
wait_for_line "$KQM_DATA/said" "Responder of QM1 started"
while [ "$(cat "$KQM_DATA/warn")" = "" ]; do sleep 0.05; done
kill -INT "$responder"
wait "$responder"
check "interrupted responder ends cleanly" 0 $?
check "warning" "kqm respond: a message without ReplyToQ and no OUT queue given: message dropped" "$(cat "$KQM_DATA/warn")"
check "interrupted responder counts what it answered" "Responder of QM1 started: requests from KORVANE.IN, replies to their ReplyToQ.
Responder of QM1 ended: 0 requests answered." "$(cat "$KQM_DATA/said")"

# SIGTERM ends it the same way, after what it answered.
"$KQM" put QM1 KORVANE.IN "three" --reply-to APP.REPLY
"$KQM" respond QM1 KORVANE.IN >"$KQM_DATA/said" 2>&1 &
responder=$!
wait_for_line "$KQM_DATA/said" "Responder of QM1 started"
run get QM1 APP.REPLY --wait 5000
check "answered before the signal" "0:three" "$status:$out"
kill -TERM "$responder"
wait "$responder"
check "terminated responder ends cleanly" 0 $?
check "terminated responder's count" "Responder of QM1 started: requests from KORVANE.IN, replies to their ReplyToQ.
Responder of QM1 ended: 1 request answered." "$(cat "$KQM_DATA/said")"

# A reply that cannot be put sends the request back and ends with the reason.
"$KQM" put QM1 KORVANE.IN "to nowhere" --reply-to NO.SUCH.Q
run respond QM1 KORVANE.IN --count 1
check "reply queue unknown" "1:Responder of QM1 started: requests from KORVANE.IN, replies to their ReplyToQ.
Responder of QM1 ended: 0 requests answered.:kqm respond: MQPUT1 of the reply to 'NO.SUCH.Q' failed: MQRC_UNKNOWN_OBJECT_NAME (2085)" "$status:$out:$err"
run depth QM1 KORVANE.IN
check "request kept" "0:1" "$status:$out"

run respond QM1 NO.SUCH.Q --count 1
check "unknown input queue" "1:kqm respond: MQOPEN of 'NO.SUCH.Q' failed: MQRC_UNKNOWN_OBJECT_NAME (2085)" "$status:$err"
finish
