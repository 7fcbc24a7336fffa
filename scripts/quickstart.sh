#!/usr/bin/env bash
# Installs what is missing, builds, and runs the quick-start script on the default queue manager.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/bootstrap.sh"
"$here/scripts/build.sh" release
cd "$here/examples"
"$here/build/src/harness/KorvaneS" quickstart.xml
