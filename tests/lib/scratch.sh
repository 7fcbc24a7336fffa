# The set-up shared by the shell tests that run KorvaneS (sourced): a scratch folder removed at exit,
# made the current folder, with a fresh queue-manager data root inside it ($KQM_DATA), and `fail`,
# which prints what went wrong and counts it in $failures. (A sourced file takes no arguments in
# every sh, so it needs none.)
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/korvanes-script-XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
export KQM_DATA="$dir/qm"
cd "$dir" || exit 1
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
