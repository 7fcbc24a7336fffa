# kqm mqsc from a file and from standard input: commands echoed with their line, responses, a count.
. "$KQM_CLI_LIB"

run create QM1
check "create" 0 "$status"

cat > "$KQM_DATA/setup.mqsc" <<'MQSC'
* Queues of the test
DEFINE QLOCAL(APP.REQUEST) +
       MAXDEPTH(100) +
       DESCR('Requests of ''the'' app')
define qalias(app.alias) targq(APP.REQUEST)

DISPLAY QLOCAL(APP.REQUEST) MAXDEPTH DESCR
DISPLAY QUEUE(APP.*)
MQSC
run mqsc QM1 "$KQM_DATA/setup.mqsc"
check "script from a file" "0:2: DEFINE QLOCAL(APP.REQUEST) MAXDEPTH(100) DESCR('Requests of ''the'' app')
KQM8006I: Queue created.
5: define qalias(app.alias) targq(APP.REQUEST)
KQM8006I: Queue created.
7: DISPLAY QLOCAL(APP.REQUEST) MAXDEPTH DESCR
KQM8010I: Queue details.
   QUEUE(APP.REQUEST)
   TYPE(QLOCAL)
   DESCR(Requests of 'the' app)
   MAXDEPTH(100)
8: DISPLAY QUEUE(APP.*)
KQM8010I: Queue details.
   QUEUE(APP.ALIAS)
   TYPE(QALIAS)
KQM8010I: Queue details.
   QUEUE(APP.REQUEST)
   TYPE(QLOCAL)
4 commands, 0 failed." "$status:$out"

out=$(printf 'DEFINE QLOCAL(APP.REQUEST)\nPING QMGR\nDELETE QALIAS(APP.ALIAS)\n' | "$KQM" mqsc QM1); status=$?
check "script from standard input, one command failing" "1:1: DEFINE QLOCAL(APP.REQUEST)
KQM8102E: Queue 'APP.REQUEST' already exists; use REPLACE to redefine it.
2: PING QMGR
KQM8001I: Queue manager is available.
3: DELETE QALIAS(APP.ALIAS)
KQM8008I: Queue deleted.
3 commands, 1 failed." "$status:$out"

out=$(printf 'DISPLAY QLOCAL(X\n' | "$KQM" mqsc QM1 -); status=$?
check "syntax error" "1:1: DISPLAY QLOCAL(X
KQM8212E: Syntax error at column 17: missing ')'.
1 command, 1 failed." "$status:$out"

run mqsc QM1 "$KQM_DATA/no-such-file"
check "missing file" "1:kqm mqsc: cannot read '$KQM_DATA/no-such-file'" "$status:$err"
run mqsc NOPE "$KQM_DATA/setup.mqsc"
check "unknown queue manager: status" 1 "$status"
check_contains "unknown queue manager: reason" "MQRC_Q_MGR_NAME_ERROR (2058)" "$err"
finish
