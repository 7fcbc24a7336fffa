# A run killed outright (SIGKILL, no handler can run) while its console goes to a file keeps every
# console line written before the kill: the console is line-buffered. The kill comes from a background
# shell two seconds on, while the test is busy in a long loop (no wait that might flush the console).
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/korvanes-signals-XXXXXX")
trap 'rm -rf "$dir"' EXIT
export KQM_DATA="$dir/qm"
cd "$dir" || exit 1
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
failures=0
[ "$status" -eq 137 ] || { echo "FAIL: exit status $status, expected 137 (killed)"; failures=$((failures + 1)); }
for line in "I019 Successfully parsed ScriptFile=\"script.xml\"." "I075 Test load phase completed." \
            "===> written before the kill"; do
  grep -qF "$line" console.txt || { echo "FAIL: console lost: $line"; failures=$((failures + 1)); }
done
if grep -qF "never written" console.txt; then echo "FAIL: a line after the kill"; failures=$((failures + 1)); fi
[ "$failures" -eq 0 ] || { echo "--- console"; cat console.txt; exit 1; }
echo "all checks passed"
