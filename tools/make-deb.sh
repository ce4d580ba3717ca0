#!/usr/bin/env bash
# Builds the release preset, packs the Debian package with CPack and checks
# it with lintian when lintian is installed. Prints the package's path last.
#   tools/make-deb.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j"${JOBS:-$(nproc)}"
(cd build/release && cpack -G DEB >/dev/null)
deb=$(ls build/release/velta_*.deb)
if command -v lintian >/dev/null; then
  lintian --info --display-info "$deb" || true
fi
echo "$deb"
