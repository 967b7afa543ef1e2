#!/usr/bin/env bash
# package-test.sh BUILD_DIR VERSION
# Makes the Debian package of the build, unpacks it into a throw-away root and checks what the
# desktop needs of it; then starts the unpacked program offscreen on a new data folder and waits
# until it has made its database.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=("$work"/out/*.deb)
[ ${#deb[@]} -eq 1 ] && [ -f "${deb[0]}" ] || fail "no single .deb in ${deb[*]}"
dpkg-deb --info "${deb[0]}"
[ "$(dpkg-deb -f "${deb[0]}" Version)" = "$version" ] || fail "package version is not $version"
depends=$(dpkg-deb -f "${deb[0]}" Depends)
for library in libqt6widgets6 libqt6svg6 libsqlite3-0 libpq5 libxlsxwriter4; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library"
done

root=$work/root
dpkg -x "${deb[0]}" "$root"
usr=$root/usr
for file in bin/halvern share/applications/halvern.desktop \
  share/icons/hicolor/scalable/apps/halvern.svg share/doc/halvern/help/index.html \
  share/doc/halvern/copyright; do
  [ -s "$usr/$file" ] || fail "the package lacks /usr/$file"
done
desktop-file-validate "$usr/share/applications/halvern.desktop"
# The menu entry starts the installed program and shows the installed icon.
grep -qx "Exec=halvern" "$usr/share/applications/halvern.desktop" || fail "Exec is not halvern"
grep -qx "Icon=halvern" "$usr/share/applications/halvern.desktop" || fail "Icon is not halvern"
# Every library the installed program loads comes from a package it depends on.
ldd "$usr/bin/halvern" | grep -q "not found" && fail "unresolved libraries"

# The README names the version it describes.
grep -qF "Version $version." "$(dirname "$0")/../README.md" || fail "README does not say $version"
"$usr/bin/halvern" --version | grep -qF " $version" || fail "--version does not say $version"

# A data folder of its own, and every other folder in the throw-away root, so that nothing of
# the machine's own camp is touched and no other copy holds the guard.
data=$work/data
export XDG_DATA_HOME=$work/share XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$XDG_RUNTIME_DIR"
(cd "$work" && exec "$usr/bin/halvern" --data-dir data) &
pid=$!
for _ in $(seq 200); do
  [ -f "$data/KDB.mdb" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the installed program ended before making its database"
  sleep 0.1
done
[ -f "$data/KDB.mdb" ] || fail "no database in $data after 20 s"
[ -e "$XDG_DATA_HOME/Halvern" ] && fail "the program wrote to the usual data folder"
# It made the database and now waits at the login.
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the installed program ended after making its database"
echo "the installed program made $data/KDB.mdb"
