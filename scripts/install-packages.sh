#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need (skipped when present).
set -euo pipefail
packages=(build-essential cmake pkg-config libgtest-dev libbenchmark-dev zlib1g-dev
  qt6-base-dev qt6-svg-dev qt6-charts-dev libqt6opengl6-dev libsqlite3-dev sqlite3 libpq-dev postgresql libxlsxwriter-dev libsodium-dev libcsv-dev libzip-dev xvfb xauth
  fonts-dejavu-core tzdata desktop-file-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
