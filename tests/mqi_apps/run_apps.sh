#!/usr/bin/env bash
# Runs the MQI application programs against a fresh queue manager in a temporary data root and
# compares what they print with the expected text. Usage: run_apps.sh BIN_DIR KQM EXPECTED
set -euo pipefail
bin=$1 kqm=$2 expected=$3
root=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$root"
}
trap cleanup EXIT
export KQM_DATA=$root
"$kqm" create QMAPP >/dev/null
"$kqm" mqsc QMAPP >/dev/null <<'MQSC'
DEFINE QLOCAL(APP.QUEUE)
DEFINE QLOCAL(APP.REQUESTS)
DEFINE QLOCAL(APP.LIST.1)
DEFINE QLOCAL(APP.LIST.2)
MQSC

out=$root/out.txt
{
  echo "--- put, browse, get"
  "$bin/put" QMAPP APP.QUEUE one two three
  # The context fields (user, program, date, time) differ from run to run.
  "$bin/browse" QMAPP APP.QUEUE | grep -v -E 'UserIdentifier|PutApplName|PutDate|PutTime'
  "$bin/get" QMAPP APP.QUEUE
  echo "--- inquire"
  "$bin/put" QMAPP APP.QUEUE again
  "$bin/inquire" QMAPP APP.QUEUE
  "$bin/get" QMAPP APP.QUEUE >/dev/null
  echo "--- request and reply through a server holding its queue exclusively"
  "$bin/server" QMAPP APP.REQUESTS 2 >"$root/server.txt" &
  server=$!
  "$bin/request" QMAPP APP.REQUESTS first
  "$bin/request" QMAPP APP.REQUESTS second
  wait "$server"
  server=
  cat "$root/server.txt"
  echo "--- MQCONNX with client fields"
  "$bin/connx" QMAPP
  echo "--- two threads"
  "$bin/threads" QMAPP APP.QUEUE
  "$bin/get" QMAPP APP.QUEUE
  echo "--- set, begin, stat"
  "$bin/set" QMAPP APP.QUEUE
  "$bin/get" QMAPP APP.QUEUE
  echo "--- message properties, set in one process and read in others"
  "$bin/props" put QMAPP APP.QUEUE
  "$bin/props" put QMAPP APP.QUEUE
  "$bin/props" get QMAPP APP.QUEUE
  "$bin/props" rfh2 QMAPP APP.QUEUE
  echo "--- distribution list"
  "$bin/distlist" QMAPP listed APP.LIST.1 APP.LIST.2
  "$bin/distlist" QMAPP partly APP.LIST.1 NO.SUCH.QUEUE APP.LIST.2
  "$bin/get" QMAPP APP.LIST.1
  "$bin/get" QMAPP APP.LIST.2
} >"$out" 2>&1 || { cat "$out"; exit 1; }
diff -u "$expected" "$out"
