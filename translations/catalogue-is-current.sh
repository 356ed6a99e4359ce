#!/usr/bin/env bash
# Whether the catalogue has every text the code shows: lupdate gathers the
# texts into a copy of the .ts, which must come out unchanged. A difference
# is a text added or changed in the code and not yet in the catalogue (run
# `cmake --build build --target update_translations` and translate it).
set -euo pipefail
# LUPDATE: the lupdate program; PROJECT: the source list CMake writes at
# configure time (.lupdate/<name>_project.cmake); GENERATOR: Qt's script that
# turns it into lupdate's project file; TS: the catalogue.
lupdate=$1 project=$2 generator=$3 ts=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$ts" "$work/copy.ts"
sed "s#\"$ts\"#\"$work/copy.ts\"#" "$project" > "$work/project.cmake"
cmake -DIN_FILE="$work/project.cmake" -DOUT_FILE="$work/project.json" -P "$generator"
grep -q "$work/copy.ts" "$work/project.json" || { echo "the lupdate project does not name $ts"; exit 1; }
"$lupdate" -project "$work/project.json" -tr-function-alias translate+=localized,QT_TRANSLATE_NOOP+=localizable \
  -locations none -no-obsolete -silent
diff -u "$ts" "$work/copy.ts" || { echo "the catalogue misses texts the code shows (see above)"; exit 1; }
