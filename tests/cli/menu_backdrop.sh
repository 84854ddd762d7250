#!/usr/bin/env bash
# The main menu's living site runs headless the same way twice: the machines move (their poses change over
# the run) and two runs give the same state dump and log, byte for byte.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
for run in 1 2; do
  "$bin" --headless --assets "$src/assets" --scene MainMenu --run-for 6 --data-dir "$work/data$run" \
    --dump-state "$work/state$run.json" --log "$work/run$run.log" > /dev/null
done
cmp -s "$work/state1.json" "$work/state2.json" || { echo "menu: two runs left different states"; exit 1; }
cmp -s "$work/run1.log" "$work/run2.log" || { echo "menu: two runs logged differently"; exit 1; }
"$bin" --headless --assets "$src/assets" --scene MainMenu --run-for 3 --data-dir "$work/data3" \
  --dump-state "$work/early.json" > /dev/null
# The truck drove on and the crane slewed between three and six seconds.
python3 - "$work/early.json" "$work/state1.json" <<'PY'
import json, sys
def poses(path):
    out = {}
    def walk(objs):
        for o in objs:
            out[o["path"]] = json.dumps(o.get("localRotation", o.get("rotation"))) + json.dumps(o.get("localPosition", o.get("position")))
            walk(o.get("children", []))
    for s in json.load(open(path))["scenes"]:
        walk(s["objects"])
    return out
a, b = poses(sys.argv[1]), poses(sys.argv[2])
for moving in ("MenuSite/Truck", "MenuSite/Crane/Slew", "MenuSite/Excavator/Body/BoomMount/Boom"):
    if moving not in a or a[moving] == b[moving]:
        sys.exit(f"menu: {moving} did not move")
PY
echo "menu: the site works by itself, the same way every run"
