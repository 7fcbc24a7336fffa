#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the fuzzers need, when any is missing
# (chromium: the result page is opened in a real browser by results.browser).
# As root it runs apt-get; otherwise it prints the command to run and fails.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libexpat1-dev libpcre2-dev libsqlite3-dev libicu-dev
          libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev sqlite3 libxml2-utils
          dpkg-dev file chromium)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "bootstrap: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "bootstrap: missing packages; run:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
