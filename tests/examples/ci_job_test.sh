# examples/ci_job.sh as a CI server runs it: in a fresh folder with the example script, a passing run
# exits 0 and leaves results/junit.xml (valid against the JUnit schema when xmllint is there) and
# results/report.html; a script with a failing test makes the job fail with its failure count.
# Usage: sh ci_job_test.sh EXAMPLES_DIR JUNIT_XSD ($KORVANES is the program).
set -u
examples=$1
xsd=$2
dir=$(mktemp -d "${TMPDIR:-/tmp}/korvanes-ci-job-XXXXXX")
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
cp "$examples/ci_job.sh" "$examples/howto_ci.xml" .
unset KORVANE_JUNIT KORVANE_HTML
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

sh ci_job.sh > job.out 2>&1
status=$?
[ "$status" -eq 0 ] || fail "passing job exited with $status: $(cat job.out)"
grep -q '<testsuite name="howto_ci" tests="2" failures="0" errors="0"' results/junit.xml 2>/dev/null ||
  fail "results/junit.xml: $(cat results/junit.xml 2>&1)"
[ -s results/report.html ] || fail "no results/report.html"
if command -v xmllint >/dev/null 2>&1; then
  xmllint --noout --schema "$xsd" results/junit.xml > lint.out 2>&1 || fail "schema: $(cat lint.out)"
fi

sed 's/<Str Name="Text">hello CI<\/Str>/<Str Name="Text">hello CI<\/Str><FailTest\/>/' howto_ci.xml > failing.xml
rm -rf results
sh ci_job.sh failing.xml > job.out 2>&1
status=$?
[ "$status" -eq 1 ] || fail "failing job exited with $status, expected 1: $(cat job.out)"
grep -q 'failures="1"' results/junit.xml 2>/dev/null || fail "failing results/junit.xml: $(cat results/junit.xml 2>&1)"

[ "$failures" -eq 0 ] || exit 1
echo "all checks passed"
