#!/bin/sh
# Opens the HTML result page of cases/results.xml in headless Chromium (Debian's chromium package) and
# checks that it loads with no console message and no network request of its own, and that the totals,
# each test, a message and a chart are there; it leaves a screenshot in the artefact folder.
# Usage: browser_check.sh KORVANES CASE_DIR WORK_DIR ARTEFACT_DIR. Exits 77 (skipped) when no browser
# can start, so that a machine without one does not fail.
set -u
program=$1 cases=$2 work=$3 artefacts=$4

browser=
for candidate in chromium chromium-browser google-chrome; do
  if command -v "$candidate" >/dev/null 2>&1; then browser=$candidate; break; fi
done
if [ -z "$browser" ]; then echo "results.browser: no Chromium found; skipped"; exit 77; fi

rm -rf "$work" && mkdir -p "$work/run" "$work/kqm-data" "$artefacts" || exit 1
cp -R "$cases"/. "$work/run/" || exit 1
cd "$work/run" || exit 1
KQM_DATA=$work/kqm-data LC_ALL=C "$program" results.xml >console.txt 2>&1 </dev/null
[ -s results.html ] || { echo "results.browser: no results.html written"; cat console.txt; exit 1; }

# The browser's own services (updates, time, sign-in) make requests that are not the page's: those
# carry no origin, while anything the page asked for carries the page's.
run_browser() {
  timeout 120 "$browser" --headless=new --no-sandbox --disable-gpu --no-first-run --no-default-browser-check \
    --disable-extensions --user-data-dir="$work/profile" --enable-logging=stderr --v=0 "$@"
}
run_browser --log-net-log="$work/net.json" --dump-dom "file://$work/run/results.html" >"$work/dom.html" 2>"$work/browser.txt"
if [ ! -s "$work/dom.html" ]; then
  echo "results.browser: $browser did not start; skipped"; tail -5 "$work/browser.txt"; exit 77
fi

failed=0
fail() { echo "results.browser: $*"; failed=1; }
if grep -q ':CONSOLE' "$work/browser.txt"; then fail "console messages:"; grep ':CONSOLE' "$work/browser.txt"; fi
if grep '"initiator"' "$work/net.json" | grep -v '"not an origin"' | grep -q '"url"'; then
  fail "the page made network requests:"; grep '"initiator"' "$work/net.json" | grep -v '"not an origin"'
fi
for part in 'id="totals"' 'id="verdict"' 'id="test-1"' 'id="test-2"' 'class="msg put"' 'class="msg get"' \
            'Latency histogram: PutToGet' 'Latency over the run: PutToGet' 'Messages per second against the target' \
            '<svg class="chart"' 'p99.9 (ms)' 'Compare mismatch'; do
  grep -q "$part" "$work/dom.html" || fail "the page lacks $part"
done

run_browser --hide-scrollbars --window-size=1280,3600 --screenshot="$artefacts/results.png" \
  "file://$work/run/results.html" >/dev/null 2>&1
[ -s "$artefacts/results.png" ] || fail "no screenshot written"
cp results.html "$artefacts/results.html"
[ $failed -eq 0 ] && echo "results.browser: page checked; screenshot $artefacts/results.png"
exit $failed
