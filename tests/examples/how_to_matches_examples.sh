# docs/how-to.md shows parts of the example scripts: every line of its XML blocks (but "...") must be a
# line of an example script, so that what the page shows is what the example tests run; its printf
# command must make examples/howto_record_bytes/record.expected byte for byte, and the lines of its
# CI job must be those of examples/ci_job.sh. Usage: sh how_to_matches_examples.sh SOURCE_DIR
set -u
src=$1
dir=$(mktemp -d "${TMPDIR:-/tmp}/korvanes-howto-XXXXXX")
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
trim() { sed 's/^[[:space:]]*//; s/[[:space:]]*$//' "$@"; }

# The lines of the page's blocks of one language, trimmed, one a line.
block_lines() {
  awk -v lang="$1" '/^```/ { if (inside) { inside = 0; next } if ($0 == "```" lang) inside = 1; next } inside' \
    "$src/docs/how-to.md" | trim | grep -v '^$' | grep -vx '\.\.\.'
}

cat "$src"/examples/*.xml | trim > "$dir/example_lines"
block_lines xml > "$dir/xml_lines"
[ -s "$dir/xml_lines" ] || fail "no XML blocks found in docs/how-to.md"
while IFS= read -r line; do
  grep -qxF -- "$line" "$dir/example_lines" || fail "docs/how-to.md shows a line no example has: $line"
done < "$dir/xml_lines"

printf_line=$(block_lines sh | grep "^printf '" | head -1)
[ -n "$printf_line" ] || fail "no printf command in docs/how-to.md"
(cd "$dir" && eval "$printf_line") || fail "the printf command failed"
cmp -s "$dir/record.expected" "$src/examples/howto_record_bytes/record.expected" ||
  fail "the printf command of docs/how-to.md does not make record.expected"

trim "$src/examples/ci_job.sh" > "$dir/job_lines"
awk '/^```sh$/ { n++ } n == 2 && /^```$/ { exit } n == 2 && !/^```/' "$src/docs/how-to.md" | trim | grep -v '^$' > "$dir/shown_job"
[ -s "$dir/shown_job" ] || fail "no CI job block in docs/how-to.md"
while IFS= read -r line; do
  grep -qxF -- "$line" "$dir/job_lines" || fail "the CI job of docs/how-to.md has a line ci_job.sh lacks: $line"
done < "$dir/shown_job"

[ "$failures" -eq 0 ] || exit 1
echo "all checks passed"
