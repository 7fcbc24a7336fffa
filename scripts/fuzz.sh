#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a short while. Usage: scripts/fuzz.sh [SECONDS]
# A failing input is kept in fuzz/corpus/<target>/, which the normal test runs replay (fuzz/CMakeLists.txt).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
"$here/scripts/bootstrap.sh"
"$here/scripts/build.sh" fuzz
shopt -s nullglob
targets=("$here"/build-fuzz/fuzz/fuzz_*)
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name=$(basename "$t")
  corpus="$here/build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$here/fuzz/corpus/$name" ] && seeds=("$here/fuzz/corpus/$name")
  echo "fuzz: $name for ${seconds}s"
  # An input that makes the target fail is written into its saved corpus in the source tree
  # (fuzz/corpus/<target>/crash-...): commit it with the fix, and every test run replays it.
  mkdir -p "$here/fuzz/corpus/$name"
  (cd "$here/build-fuzz" && "$t" -max_total_time="$seconds" -print_final_stats=0 \
     -artifact_prefix="$here/fuzz/corpus/$name/" "$corpus" "${seeds[@]}" 2>"$corpus.log") \
    || { tail -50 "$corpus.log"; echo "fuzz: $name found a fault; the input is in fuzz/corpus/$name/" >&2; exit 1; }
done
echo "fuzz: ${#targets[@]} targets ran clean"
