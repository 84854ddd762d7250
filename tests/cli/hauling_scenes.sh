#!/usr/bin/env bash
# The hauling and dressing sample scenes played headless through their input scripts, twice each with
# identical logs and state dumps: the pallet jack carries its load onto the dump truck, which takes over,
# drives to its destination and tips; in level 1 the truck hands over to the mobile crane and the excavator;
# the traffic cars follow their loop past a gate; the picture puzzle
# is solved by finger drags.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
play() { # scene seconds
  for run in 1 2; do
    "$bin" --headless --assets "$src/assets" --data-dir "$work/$1-data$run" --scene "test/$1" \
      --input "$src/assets/scenes/test/$1.input.json" --run-for "$2" --fixed-dt 0.02 \
      --log "$work/$1-log$run.txt" --log-times --dump-state "$work/$1-dump$run.json" > /dev/null
  done
  cmp -s "$work/$1-log1.txt" "$work/$1-log2.txt" || { echo "$1: logs differ"; diff "$work/$1-log1.txt" "$work/$1-log2.txt" | head; exit 1; }
  cmp -s "$work/$1-dump1.json" "$work/$1-dump2.json" || { echo "$1: state dumps differ"; exit 1; }
}
need() { # scene pattern what
  grep -q "$2" "$work/$1-log1.txt" || { echo "$1: $3"; head -40 "$work/$1-log1.txt"; exit 1; }
}

play hauling 19
need hauling " Tag PickAbleName: Crate$" "the pallet jack never picked the crate"
need hauling " Tag LoaderName: Loader$" "the pallet jack never reached the dump truck"
need hauling " destination: DumpTruck entered" "the dump truck never reached its destination"
# Mid-tip (19 s) the body stands open; the truck drives and is stopped by the destination's drag.
python3 - "$work/hauling-dump1.json" <<'PY'
import json, sys
objects = {o["path"]: o for s in json.load(open(sys.argv[1]))["scenes"] for o in s["objects"]}
body = objects["Yard/DumpTruck/Loader"]["localRotation"][0]
crate = objects.get("Yard/DumpTruck/Loader/Crate")
fields = {c["type"]: c["fields"] for c in objects["Yard/DumpTruck"]["components"]}
assert 300 < body < 340, f"the body is not tipped: {body}"
assert crate is not None, "the crate is not on the truck's body"
assert fields["RigidBody"]["drag"] == 200, "the destination did not stop the truck"
assert fields["VehicleController"]["driverCanControl"], "the truck did not take over"
assert not {c["type"]: c["fields"] for c in objects["Yard/PalletJack"]["components"]}["VehicleController"]["driverCanControl"]
PY

play truck_chain 20
need truck_chain " destination: DumpTruck entered" "truck_chain: the dump truck never reached its destination"
# Level 1: the destination counts a task and hands over to the mobile crane; the tip hands over to the excavator.
python3 - "$work/truck_chain-dump1.json" <<'PY'
import json, sys
objects = {o["path"]: o for s in json.load(open(sys.argv[1]))["scenes"] for o in s["objects"]}
fields = lambda p: {c["type"]: c["fields"] for c in objects[p]["components"]}
assert fields("Canvas/Progress")["ProgressBar"] is not None
assert fields("MobileCrane")["VehicleController"]["driverCanControl"], "the mobile crane did not take over"
assert fields("Excavator")["TrackedVehicleController"]["driverCanControl"], "the excavator did not take over"
assert objects["Canvas/MobileCraneControls"]["activeSelf"] and objects["Canvas/ExcavatorControls"]["activeSelf"]
assert objects["Activated"]["activeSelf"] and not objects["DumpTruck/Loader/Pillars"]["activeSelf"]
assert not objects["DumpTruck"]["activeSelf"], "the truck stays on after its last hand-over"
assert fields("Camera")["FollowCamera"]["anchor"] == "Excavator"
PY

play traffic 20
[ "$(grep -c ' gate: Car[AB] entered' "$work/traffic-log1.txt")" -ge 3 ] || { echo "traffic: the cars did not come round"; exit 1; }
need traffic " reached$" "traffic: the truck never reached its parking goal"

play puzzle 12
need puzzle " levelcomplete$" "puzzle: the picture was not finished"
echo "hauling scenes: jack, truck hand-over, destination and tip; level-1 truck chain; traffic loop; puzzle by drags; identical over two runs"
