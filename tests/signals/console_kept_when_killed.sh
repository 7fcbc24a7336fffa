# A run killed outright (SIGKILL, no handler can run) while its console goes to a file keeps every
# console line written before the kill: the console is line-buffered. The kill comes from a background
# shell two seconds on, while the test is busy in a long loop (no wait that might flush the console).
. "$KORVANE_TEST_LIB/scratch.sh"
cat > script.xml <<'XML'
<?xml version="1.0"?>
<Korvane>
  <Test Name="Killed">
    <System><Command>(sleep 2; kill -KILL $PPID) &amp;</Command></System>
    <StdOut>written before the kill</StdOut>
    <For Name="i" From="1" To="2000000000" Incr="1">
      <Num Name="n">%i%</Num>
    </For>
    <StdOut>never written</StdOut>
  </Test>
</Korvane>
XML
"$KORVANES" script.xml > console.txt 2> stderr.txt
status=$?
[ "$status" -eq 137 ] || fail "exit status $status, expected 137 (killed)"
for line in "I019 Successfully parsed ScriptFile=\"script.xml\"." "I075 Test load phase completed." \
            "===> written before the kill"; do
  grep -qF "$line" console.txt || fail "console lost: $line"
done
if grep -qF "never written" console.txt; then fail "a line after the kill"; fi
[ "$failures" -eq 0 ] || { echo "--- console"; cat console.txt; exit 1; }
echo "all checks passed"
