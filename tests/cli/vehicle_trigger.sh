#!/usr/bin/env bash
# A truck driven by an input script up a ramp and through a trigger gate: the gate's log lines come on the
# same physics step in two runs, and the logs and state dumps are identical.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
for run in 1 2; do
  "$bin" --headless --assets "$src/assets" --data-dir "$work/data$run" --scene test/vehicle_trigger \
    --input "$src/assets/scenes/test/vehicle_trigger.input.json" --run-for 8 --fixed-dt 0.02 \
    --log "$work/log$run.txt" --log-times --dump-state "$work/dump$run.json" > /dev/null
done
grep -q "gate: Truck entered at step" "$work/log1.txt" || { echo "the truck never reached the gate"; cat "$work/log1.txt"; exit 1; }
grep -q "gate: Truck left at step" "$work/log1.txt" || { echo "the truck never left the gate"; cat "$work/log1.txt"; exit 1; }
cmp -s "$work/log1.txt" "$work/log2.txt" || { echo "logs differ"; diff "$work/log1.txt" "$work/log2.txt"; exit 1; }
cmp -s "$work/dump1.json" "$work/dump2.json" || { echo "state dumps differ"; exit 1; }
echo "vehicle trigger: $(grep gate "$work/log1.txt" | tr '\n' ';')"
