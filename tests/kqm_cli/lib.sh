# Helpers of the kqm tool tests: a temporary data root removed at exit, and checks that print what
# differed. Sourced by each test script; $KQM is the kqm program.
set -u
KQM_DATA=$(mktemp -d "${TMPDIR:-/tmp}/kqm-cli-XXXXXX")
export KQM_DATA
unset XDG_DATA_HOME
trap 'rm -rf "$KQM_DATA"' EXIT
failures=0

# run ARGS...: runs kqm, leaving its standard output in $out, standard error in $err, status in $status.
run() {
  out=$("$KQM" "$@" 2>"$KQM_DATA/.err"); status=$?
  err=$(cat "$KQM_DATA/.err")
}

# check WHAT EXPECTED ACTUAL
check() {
  if [ "$2" != "$3" ]; then
    printf 'FAIL: %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

# check_contains WHAT NEEDLE HAYSTACK
check_contains() {
  case "$3" in
    *"$2"*) ;;
    *) printf 'FAIL: %s\n--- expected to contain\n%s\n--- actual\n%s\n' "$1" "$2" "$3"; failures=$((failures + 1)) ;;
  esac
}

# wait_for_line FILE TEXT: waits up to 10 s until FILE holds a line starting with TEXT (a server that
# has started and caught its stop signals).
wait_for_line() {
  tries=0
  while ! grep -q "^$2" "$1" 2>/dev/null && [ "$tries" -lt 200 ]; do
    sleep 0.05
    tries=$((tries + 1))
  done
}

finish() {
  [ "$failures" -eq 0 ] && echo "all checks passed" && exit 0
  echo "$failures checks failed"
  exit 1
}
