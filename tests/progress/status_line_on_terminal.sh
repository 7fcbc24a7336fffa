# A run of about three seconds with its standard error on a pseudo-terminal (and its standard output in
# a file): standard error carries the progress line, redrawn in place at most once a second and cut to
# the terminal's width, and erased at the end; standard output is what it is without a terminal. With
# TERM=dumb there is no line.
command -v script >/dev/null 2>&1 || { echo "script (util-linux) is missing: skipped"; exit 77; }
. "$KORVANE_TEST_LIB/scratch.sh"
cat > script.xml <<'XML'
<?xml version="1.0"?>
<Korvane>
  <Test Name="Slow">
    <Str Name="Text">a message</Str>
    <PutMsg DataVar="Text"><Q>KORVANE.IN</Q></PutMsg>
    <PutMsg DataVar="Text"><Q>KORVANE.IN</Q></PutMsg>
    <GetMsg><Q>KORVANE.IN</Q></GetMsg>
    <WaitOnTime><Interval>3</Interval></WaitOnTime>
  </Test>
</Korvane>
XML

# on_terminal TTY_OUT CONSOLE TERM COLUMNS: runs KorvaneS with a terminal of COLUMNS columns as its
# standard error; what the terminal shows goes to TTY_OUT, standard output to CONSOLE
on_terminal() {
  TERM=$3 script -q -e -c "stty cols $4 2>/dev/null; \"$KORVANES\" script.xml > $2" /dev/null < /dev/null > "$1"
}

on_terminal tty.out console.txt xterm 200
status=$?
[ "$status" -eq 0 ] || fail "exit status $status under a terminal"
# The pseudo-terminal's output: the lines as drawn (carriage returns and escapes made visible).
drawn=$(sed 's/\x1b\[K/<EL>/g; s/\r/<CR>/g' tty.out)
case "$drawn" in
  *"<CR>0:00:01  tests: 0 done, 1 active, 0 failed  msgs: 2 put, 1 got, "*) ;;
  *) fail "no progress line after a second: $drawn" ;;
esac
case "$drawn" in
  *"<CR>0:00:02  tests: 0 done, 1 active, 0 failed  msgs: 2 put, 1 got, 0/s<EL>"*) ;;
  *) fail "no progress line after two seconds: $drawn" ;;
esac
case "$drawn" in
  *"<EL><CR><EL>") ;;
  *) fail "the line is not erased at the end: $drawn" ;;
esac
lines=$(printf '%s' "$drawn" | sed 's/<CR><EL>//g; s/<EL>/\n/g' | grep -c 'tests: ')
[ "$lines" -le 4 ] || fail "drawn $lines times in about three seconds"
cr=$(printf '\r'); esc=$(printf '\033')
if grep -q "$cr" console.txt || grep -q "$esc" console.txt; then fail "escapes on standard output"; fi
grep -qF "I062 Test results Total=1 Successful=1 Failed=0 Incomplete=0." console.txt || fail "console: $(cat console.txt)"

# The same run without a terminal: standard error stays empty, standard output reads the same.
"$KORVANES" script.xml > plain.txt 2> plain.err
[ -s plain.err ] && fail "standard error without a terminal: $(cat plain.err)"
mask() { sed 's/[0-2][0-9]:[0-5][0-9]:[0-6][0-9]/HH:MM:SS/g; s/ExecutionTime=[0-9.]*/ExecutionTime=S/' "$1"; }
[ "$(mask console.txt)" = "$(mask plain.txt)" ] || fail "standard output differs under a terminal"

# A narrow terminal: the line is cut to one column less than its width.
on_terminal narrow.out narrow.txt xterm 40
widest=$(sed 's/\x1b\[K/\n/g; s/\r/\n/g' narrow.out | awk '{ if (length($0) > w) w = length($0) } END { print w + 0 }')
[ "$widest" -eq 39 ] || fail "on 40 columns the widest line has $widest characters"

# TERM=dumb: nothing on the terminal.
on_terminal dumb.out dumb.txt dumb 200
[ -s dumb.out ] && fail "TERM=dumb drew: $(sed 's/\r/<CR>/g' dumb.out)"

[ "$failures" -eq 0 ] || exit 1
echo "all checks passed"
