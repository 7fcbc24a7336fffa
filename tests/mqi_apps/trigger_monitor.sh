#!/usr/bin/env bash
# kqm trigger-monitor starting a triggered server (triggered.c) on a queue with TRIGTYPE(FIRST):
# once for the first message, not again while the server holds the queue open, again for the
# first message after it ended; the server sees the MQTMC2 of its trigger message. Programs that
# cannot be started and trigger messages it cannot act on go to the dead-letter queue.
# Usage: trigger_monitor.sh BIN_DIR, with $KQM the kqm program and $KQM_CLI_LIB the kqm tool
# tests' helpers (tests/kqm_cli/lib.sh).
set -uo pipefail
bin=$1
. "$KQM_CLI_LIB"
monitor=
stop_monitor() {
  if [ -n "$monitor" ]; then kill "$monitor" 2>/dev/null; wait "$monitor" 2>/dev/null; fi
}
trap 'stop_monitor; rm -rf "$KQM_DATA"' EXIT
# wait_for FILE TEXT: waits up to 20 s until FILE holds a line TEXT.
wait_for() {
  for _ in $(seq 200); do
    grep -qxF "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "timed out waiting for '$2' in $1"; cat "$1" 2>/dev/null
  return 1
}
started() { grep -c '^Started ' "$KQM_DATA/monitor.log"; }

"$KQM" create QMT >/dev/null
"$KQM" mqsc QMT >/dev/null <<MQSC
DEFINE QLOCAL(APP.INITQ)
DEFINE PROCESS(APP.SERVER) APPLICID('$bin/triggered') ENVRDATA('env') USERDATA('$KQM_DATA/server.out')
DEFINE QLOCAL(APP.Q) TRIGGER TRIGTYPE(FIRST) INITQ(APP.INITQ) PROCESS(APP.SERVER) TRIGDATA('data for the server')
DEFINE PROCESS(NO.PROGRAM) APPLICID('$KQM_DATA/no-such-program')
DEFINE QLOCAL(BROKEN.Q) TRIGGER TRIGTYPE(EVERY) INITQ(APP.INITQ) PROCESS(NO.PROGRAM)
MQSC

"$KQM" trigger-monitor QMT APP.INITQ >"$KQM_DATA/monitor.log" 2>&1 &
monitor=$!
wait_for "$KQM_DATA/monitor.log" "Trigger monitor of QMT started on APP.INITQ." || exit 1

"$KQM" put QMT APP.Q "first"
wait_for "$KQM_DATA/server.out" "got: first" || exit 1
# The server holds the queue open: more messages start nothing.
"$KQM" put QMT APP.Q "second"
"$KQM" put QMT APP.Q "third"
wait_for "$KQM_DATA/server.out" "done" || exit 1
check "one start while the server ran" 1 "$(started)"
check "what the server saw" "QName=APP.Q ProcessName=APP.SERVER TriggerData=data for the server ApplType=[    ] EnvData=env QMgrName=QMT
got: first
got: second
got: third
done" "$(cat "$KQM_DATA/server.out")"

# The queue is empty and closed again: the next message starts a new server.
rm -f "$KQM_DATA/server.out"
"$KQM" put QMT APP.Q "fourth"
wait_for "$KQM_DATA/server.out" "done" || exit 1
check "started again for the next first message" 2 "$(started)"
check "the second server's messages" "got: fourth" "$(grep '^got' "$KQM_DATA/server.out")"

# A program that cannot be started: logged, and its trigger message dead-lettered.
"$KQM" put QMT BROKEN.Q "lost"
wait_for "$KQM_DATA/monitor.log" "The message was put to the dead-letter queue SYSTEM.DEAD.LETTER.QUEUE." || exit 1
grep -q "^Could not start '$KQM_DATA/no-such-program' for queue BROKEN.Q (process NO.PROGRAM): no executable file" \
  "$KQM_DATA/monitor.log" || { echo "FAIL: no start failure logged"; failures=$((failures + 1)); }
check "dead letter" "1" "$("$KQM" depth QMT SYSTEM.DEAD.LETTER.QUEUE)"

kill -INT "$monitor"
wait "$monitor"
check "monitor ends cleanly on SIGINT" 0 $?
monitor=
check "last line" "Trigger monitor of QMT ended." "$(tail -n 1 "$KQM_DATA/monitor.log")"
check "the servers' ends are logged" 2 "$(grep -c '^Program with pid [0-9]* ended (exit status 0).$' "$KQM_DATA/monitor.log")"

finish
