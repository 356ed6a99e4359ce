#!/usr/bin/env bash
# The subsystems' headers name no OpenCV, SQLite, HTTP or Qt type: those stay
# behind src/platform and src/qt, so a subsystem can be read, built and tested
# without them. Lists every header that breaks the rule.
set -uo pipefail
src=$1
found=$(find "$src" -name '*.h' -not -path "$src/platform/*" -not -path "$src/qt/*" -print0 |
  xargs -0 grep -nE '#include <(opencv2/|sqlite3\.h|httplib\.h|Q[A-Za-z]+>)')
[[ -z $found ]] || { echo "library headers in subsystem headers:"; echo "$found"; exit 1; }
