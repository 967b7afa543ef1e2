#!/usr/bin/env bash
# Fails when a file includes a layer above its own: common < records < data < forms < app.
# Screens reach the data layer only through the manager's header.
set -euo pipefail
cd "$(dirname "$0")/../src"
status=0
check() {  # folder, pattern of includes it must not have
  local hits
  hits=$(grep -rnP "^#include \"($2)" "$1" || true)
  if [ -n "$hits" ]; then
    echo "$1 must not include these:"; echo "$hits"; status=1
  fi
}
check common 'records/|data/|forms/|app/'
check records 'data/|forms/|app/'
check data 'forms/|app/'
check forms 'app/|data/(?!FrameManagerClasses\.h)'
exit $status
