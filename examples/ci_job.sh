# A CI job step (docs/how-to.md): runs a KorvaneS script against a queue manager of its own, leaves
# results/junit.xml for the CI server and results/report.html for people, and ends with KorvaneS's
# exit status, so the job fails when a test failed. Usage: sh ci_job.sh [SCRIPT] (default howto_ci.xml);
# $KORVANES may name the program (default: KorvaneS on the PATH).
set -u
korvanes=${KORVANES:-KorvaneS}
script=${1:-howto_ci.xml}
mkdir -p results
# A data root of the job's own: the default queue manager KORVANE.QM is created on first use.
KQM_DATA=$PWD/results/qm
export KQM_DATA
KORVANE_JUNIT=results/junit.xml KORVANE_HTML=results/report.html "$korvanes" "$script"
status=$?
echo "KorvaneS exited with $status (0: every test passed)"
exit "$status"
