#!/usr/bin/env bash
# The lifting machines' sample scenes played through their input scripts, twice each: every machine does its
# job (the log lines below) on the same physics step in both runs, and logs and state dumps are identical.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

# scene, seconds to play, then the lines its log must hold
check() {
  local scene="$1" seconds="$2"; shift 2
  for run in 1 2; do
    "$bin" --headless --assets "$src/assets" --data-dir "$work/$scene.data$run" --scene "test/$scene" \
      --input "$src/assets/scenes/test/$scene.input.json" --run-for "$seconds" --fixed-dt 0.02 \
      --log "$work/$scene.log$run" --log-times --dump-state "$work/$scene.dump$run" > /dev/null
  done
  for line in "$@"; do
    grep -q -- "$line" "$work/$scene.log1" || { echo "$scene: no \"$line\" in its log"; cat "$work/$scene.log1"; exit 1; }
  done
  cmp -s "$work/$scene.log1" "$work/$scene.log2" || { echo "$scene: logs differ"; diff "$work/$scene.log1" "$work/$scene.log2"; exit 1; }
  cmp -s "$work/$scene.dump1" "$work/$scene.dump2" || { echo "$scene: state dumps differ"; exit 1; }
  echo "$scene: $(grep -c . "$work/$scene.log1") lines, identical"
}

check tower_crane 38 "trolley out: Trolley entered" "trolley in: Trolley entered" "hook low: Hook entered" \
  "hook high: Hook entered" "slewed: Trolley entered"
check mobile_tower_crane 26 "boom out: Hook entered" "boom up: Hook entered" "hook down: Hook entered" \
  "slewed: Hook entered" "hook up: Hook entered" "boom in: Hook entered"
check mobile_crane 16 "Random Number: " "final: MobileCrane entered"
check grapple 24 "levelcomplete"
check trailer 15 "site gate: TrailerTruck entered" "crane gate: MobileCrane entered"
check concrete_mixer 36 "33.020 levelcomplete"
check concrete_pump 44 "26.020 Start Now" "levelcomplete"
