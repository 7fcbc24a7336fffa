# A run killed outright (SIGKILL) keeps the log lines of every command done before the kill: the log
# is written through a buffer that is flushed as each command ends, not at the end of the run. The kill comes
# from a background shell two seconds on, while the test is busy in a long loop with no wait in it.
. "$KORVANE_TEST_LIB/scratch.sh"
cat > script.xml <<'XML'
<?xml version="1.0"?>
<Korvane>
  <Control>
    <TestLog><File>test.log</File></TestLog>
    <TestReport><File>test.rpt</File></TestReport>
  </Control>
  <Test Name="Killed">
    <System><Command>(sleep 2; kill -KILL $PPID) &amp;</Command></System>
    <For Name="i" From="1" To="2000000000" Incr="1">
      <Num Name="n">%i%</Num>
    </For>
  </Test>
</Korvane>
XML
"$KORVANES" script.xml > console.txt 2> stderr.txt
status=$?
[ "$status" -eq 137 ] || fail "exit status $status, expected 137 (killed)"
grep -q "Command=System completed successfully" test.log || fail "the System step's lines are not in the log"
loops=$(grep -c "Command=Num completed successfully" test.log)
[ "$loops" -ge 10 ] || fail "only $loops Num steps in the log"
[ "$(tail -c 1 test.log | od -An -c | tr -d ' ')" = '\n' ] || fail "the log ends inside a line"
grep -q "Test Num=001 Test=Killed. Initialised." test.rpt || fail "the report lost its start-up lines"
if grep -q "Finished at" test.log; then fail "a finish banner after the kill"; fi
[ "$failures" -eq 0 ] || { echo "--- log (tail)"; tail -5 test.log; exit 1; }
echo "all checks passed ($loops Num steps in the log)"
