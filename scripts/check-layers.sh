#!/usr/bin/env bash
# Fails when a file includes a layer above its own:
# common < records < storage < operations < forms < app.
# Screens reach the data only through the manager's header, and no include path, however
# indirect, leads a screen to an engine. forms/common is the base of the screens: it includes no
# other screen folder.
set -euo pipefail
cd "$(dirname "$0")/../src"
status=0
check() {  # folder, pattern of includes it must not write
  local hits
  hits=$(grep -rnP "^#include \"($2)" "$1" || true)
  if [ -n "$hits" ]; then
    echo "$1 must not include these:"; echo "$hits"; status=1
  fi
}
check common 'records/|storage/|operations/|forms/|app/'
check records 'storage/|operations/|forms/|app/'
check storage 'operations/|forms/|app/'
check operations 'forms/|app/'
# The manager asks an engine through its interface, never by casting down to the server's.
check operations 'storage/PgEngine\.h'
check forms 'app/|storage/|operations/(?!FrameManagerClasses\.h)'
check forms/common 'forms/(?!common/)'
# A screen opens another folder's dialogs and uses its boxes, never its drawing or its parts:
# what two screens share lives in forms/common.
for folder in forms/*/; do
  name=$(basename "$folder")
  [ "$name" = main ] || [ "$name" = common ] && continue
  check "forms/$name" "forms/(?!common/|$name/)[a-z]+/(?![A-Za-z]+Frm\\.h\"|LookupComboBox\\.h\")"
done

# Every header a screen reaches, through any chain of includes. Headers outside the tree (Qt,
# the generated ones) are taken as they are, so the compiler needs no other search path.
engine_headers='storage/(SqliteEngine|PgEngine|DbEngine|JetDialect|MainDM)\.h'
for file in $(find forms -name '*.cpp' -o -name '*.h' | sort); do
  reached=$(g++ -std=c++20 -x c++ -MM -MG -I. "$file" | tr ' \\' '\n\n' | grep -E "$engine_headers" ||
    true)
  if [ -n "$reached" ]; then
    echo "$file reaches an engine header:"; echo "$reached" | sort -u; status=1
  fi
done
exit $status
