#!/usr/bin/env bash
# Builds the program and its Debian package, build/package/halvern_<version>_<arch>.deb; install
# it with: sudo apt install ./build/package/halvern_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target halvern halvern-setup-postgres
cpack --config build/CPackConfig.cmake -B build/package
