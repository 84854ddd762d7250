#!/usr/bin/env bash
# The sample scene runs headless for 10 s twice with the same seed: logs and state dumps are identical.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
for run in 1 2; do
  "$bin" --headless --assets "$src/assets" --data-dir "$work/data$run" --scene Start --run-for 10 \
    --log "$work/log$run.txt" --log-times --dump-state "$work/dump$run.json" --seed 7 > "$work/out$run.txt"
done
[ -s "$work/log1.txt" ] || { echo "the sample scene wrote no log"; exit 1; }
cmp "$work/log1.txt" "$work/log2.txt" || { echo "logs differ between two runs"; diff "$work/log1.txt" "$work/log2.txt" | head; exit 1; }
cmp "$work/dump1.json" "$work/dump2.json" || { echo "state dumps differ between two runs"; exit 1; }
echo "headless sample: $(wc -l < "$work/log1.txt") log lines, identical over two runs"
