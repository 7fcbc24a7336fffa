#!/usr/bin/env bash
# Checks what users get from the release tree build/ (scripts/test.sh builds it): the installed tree,
# the build of KorvaneS against an MQ installation, and the Debian package.
#  1. `cmake --install build --prefix build-install/prefix`: the programs, docs, examples, kqm's MQ
#     tree (P/lib/kqm/inc, P/lib/kqm/lib64) and the package config are there;
#  2. C applications build against that tree with the vendor's flags (-I .../inc -L .../lib64 -lmqm_r)
#     and with find_package(kqm), and run;
#  3. a second KorvaneS tree, build-install/mq-root, is configured with
#     -DKORVANE_MQ_ROOT=build-install/prefix/lib/kqm as if kqm were a vendor installation, and the
#     end-to-end suite runs with it (its KorvaneS uses libmqm_r.so from the prefix);
#  4. `cpack -G DEB` in build/: the package depends on the runtime libraries of expat, PCRE2, SQLite
#     and ICU; unpacked into a temporary folder, its programs run the quick-start script.
# The second tree builds only the harness (no kqm, no unit tests, benchmarks or fuzz targets), without
# optimisation and with KORVANE_SECOND_BUILD_JOBS (2) jobs; it is kept for the next run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build
scratch=$here/build-install
prefix=$scratch/prefix
mq_root_tree=$scratch/mq-root
say() { echo "install_check: $*"; }
fail() { echo "install_check: FAILED: $*" >&2; exit 1; }

[ -x "$build/src/harness/KorvaneS" ] || "$here/scripts/build.sh" release
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

say "1. cmake --install to $prefix"
mkdir -p "$scratch"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
for f in bin/KorvaneS bin/kqm bin/codepages lib/kqm/inc/cmqc.h lib/kqm/inc/cmqxc.h lib/kqm/inc/cmqcfc.h \
         lib/kqm/inc/cmqstrc.h lib/kqm/lib64/libmqm.so lib/kqm/lib64/libmqm_r.so lib/kqm/lib64/libkqm.a \
         lib/cmake/kqm/kqmConfig.cmake share/doc/korvane/README.md share/doc/korvane/vendor-mq.md \
         share/korvane/examples/quickstart.xml share/korvane/schema/korvane.xsd; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
"$prefix/bin/KorvaneS" --version >/dev/null || fail "the installed KorvaneS does not run"

say "2. MQI applications against $prefix/lib/kqm"
export KQM_DATA=$work/qm-apps
"$prefix/bin/kqm" create QMAPP >/dev/null
echo "DEFINE QLOCAL(APP.QUEUE)" | "$prefix/bin/kqm" mqsc QMAPP >/dev/null
apps=$here/tests/mqi_apps
for app in put get; do
  cc -std=c99 -pedantic -Wall -Wextra -Werror -I "$prefix/lib/kqm/inc" "$apps/$app.c" \
     -L "$prefix/lib/kqm/lib64" -lmqm_r -Wl,-rpath,"$prefix/lib/kqm/lib64" -o "$work/$app"
done
"$work/put" QMAPP APP.QUEUE vendor-flags >/dev/null
"$work/get" QMAPP APP.QUEUE | grep -q vendor-flags || fail "-lmqm_r: the message did not come back"
cmake -S "$here/tests/install/consumer" -B "$work/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/consumer" >/dev/null
"$work/consumer/put_shared" QMAPP APP.QUEUE find-package >/dev/null
"$work/consumer/get_static" QMAPP APP.QUEUE | grep -q find-package || fail "find_package(kqm): the message did not come back"
unset KQM_DATA

say "3. KorvaneS built with -DKORVANE_MQ_ROOT=$prefix/lib/kqm"
cmake -S "$here" -B "$mq_root_tree" -G Ninja -DKORVANE_MQ_ROOT="$prefix/lib/kqm" -DKORVANE_BENCH=OFF \
      -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DCMAKE_C_FLAGS_DEBUG=-O0 >/dev/null
CMAKE_BUILD_PARALLEL_LEVEL=${KORVANE_SECOND_BUILD_JOBS:-2} cmake --build "$mq_root_tree"
program=$mq_root_tree/src/harness/KorvaneS
ldd "$program" >"$work/ldd.txt"
grep -q "libkqm.so.0 => $prefix/lib/kqm/lib64/" "$work/ldd.txt" ||
  fail "KorvaneS of the second tree does not use the library of $prefix/lib/kqm/lib64"
nm -C "$program" >"$work/nm.txt"
if grep -q "kqm::" "$work/nm.txt"; then fail "KorvaneS of the second tree holds kqm code of its own"; fi
ctest --test-dir "$mq_root_tree" -j4 --timeout 300 --output-on-failure

say "4. cpack -G DEB"
(cd "$build" && cpack -G DEB >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls -t "$build"/korvanes_*.deb | head -1)
depends=$(dpkg-deb -f "$deb" Depends)
say "$(basename "$deb"): Depends: $depends"
for lib in libexpat1 libpcre2-8 libsqlite3 libicu; do
  [[ $depends == *"$lib"* ]] || fail "the package does not depend on $lib"
done
dpkg-deb -x "$deb" "$work/deb"
KQM_DATA=$work/qm-deb KORVANE_BIN=$work/deb/usr/bin KORVANE_EXAMPLES=$work/deb/usr/share/korvane/examples \
  bash "$here/scripts/quickstart.sh" >"$work/quickstart.out" || { cat "$work/quickstart.out"; fail "quick-start"; }
grep -q "Test results Total=1 Successful=1 Failed=0" "$work/quickstart.out" ||
  { cat "$work/quickstart.out"; fail "the quick-start did not pass with the package's programs"; }
say "all passed"
