#!/bin/bash
# Joins the shards' reports into reports/dogs.jsonl, only when every photo
# has its row: a missing or unfinished shard fails the merge, and says which.
# The shard count is the array's size in dogs.sh (beside this script, or
# where it runs), unless SHARDS says it.
set -euo pipefail
library=${LIBRARY:-/shared/photos}
recipe=$(dirname "$0")/dogs.sh
[[ -f $recipe ]] || recipe=dogs.sh
shards=${SHARDS:-$(sed -n 's/^#SBATCH --array=1-\([0-9]*\).*/\1/p' "$recipe")}
[[ -n $shards ]] || { echo "merge: no --array=1-N in $recipe; say SHARDS=N" >&2; exit 2; }
missing=()
for ((k = 1; k <= shards; k++)); do
  expected=$(woofsy-cli identify --list --shard "$k/$shards" "$library" | wc -l)
  rows=$( [[ -f reports/dogs-$k.jsonl ]] && wc -l < "reports/dogs-$k.jsonl" || echo 0)
  (( rows == expected )) || { missing+=("$k"); echo "merge: shard $k has $rows of $expected rows" >&2; }
done
if (( ${#missing[@]} > 0 )); then
  echo "merge: rerun them: SHARDS=$shards sbatch --array=$(IFS=,; echo "${missing[*]}") dogs.sh" >&2
  exit 1
fi
for ((k = 1; k <= shards; k++)); do cat "reports/dogs-$k.jsonl"; done > reports/dogs.jsonl
