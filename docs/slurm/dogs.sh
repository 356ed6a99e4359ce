#!/bin/bash
#SBATCH --array=1-32 --cpus-per-task=4 --time=02:00:00
#SBATCH --output=reports/%A_%a.log
# One shard of the library per array task. The shard count is the array's
# size, said once, above; a rerun of only some tasks says it again, since
# that array is smaller: SHARDS=32 sbatch --array=3,14 dogs.sh
set -euo pipefail
library=${LIBRARY:-/shared/photos}
if [[ -z ${SHARDS:-} ]] && ((SLURM_ARRAY_TASK_MIN != 1 || SLURM_ARRAY_TASK_MAX != SLURM_ARRAY_TASK_COUNT)); then
  echo "dogs.sh: this array is not 1-N, so say the shard count: SHARDS=N sbatch --array=... dogs.sh" >&2
  exit 2
fi
shards=${SHARDS:-$SLURM_ARRAY_TASK_COUNT}
exec woofsy-cli identify --jobs "$SLURM_CPUS_PER_TASK" --shard "$SLURM_ARRAY_TASK_ID/$shards" \
  --format jsonl --output "reports/dogs-$SLURM_ARRAY_TASK_ID.jsonl" --resume --unreadable-ok "$library"
