#!/usr/bin/env bash
# Installs what is missing, builds, and runs the quick-start script on the default queue manager: a
# request/reply test answered by "kqm respond", which runs in the background for the length of the
# script and is stopped after it.
#
# With KORVANE_BIN=DIR it builds nothing and runs the programs in DIR (an installed tree or the
# unpacked Debian package), and with KORVANE_EXAMPLES=DIR the example scripts there instead of
# examples/ (the run writes its log and report beside the script).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${KORVANE_BIN:-}" ]; then
  bin=$KORVANE_BIN
  kqm="$bin/kqm"
  korvanes="$bin/KorvaneS"
else
  "$here/scripts/bootstrap.sh"
  "$here/scripts/build.sh" release
  kqm="$here/build/src/tools/kqm/kqm"
  korvanes="$here/build/src/harness/KorvaneS"
fi
cd "${KORVANE_EXAMPLES:-$here/examples}"
# A blank name is the default queue manager; the first connection creates it when there is none.
"$kqm" depth "" KORVANE.IN >/dev/null
"$kqm" respond "" KORVANE.IN &
responder=$!
trap 'kill "$responder" 2>/dev/null || true; wait "$responder" 2>/dev/null || true' EXIT
"$korvanes" quickstart.xml
