#!/usr/bin/env bash
# Installs what is missing, builds, and runs the quick-start script on the default queue manager: a
# request/reply test answered by "kqm respond", which runs in the background for the length of the
# script and is stopped after it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/bootstrap.sh"
"$here/scripts/build.sh" release
kqm="$here/build/src/tools/kqm/kqm"
cd "$here/examples"
# A blank name is the default queue manager; the first connection creates it when there is none.
"$kqm" depth "" KORVANE.IN >/dev/null
"$kqm" respond "" KORVANE.IN &
responder=$!
trap 'kill "$responder" 2>/dev/null || true; wait "$responder" 2>/dev/null || true' EXIT
"$here/build/src/harness/KorvaneS" quickstart.xml
