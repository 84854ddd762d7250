#!/usr/bin/env bash
# The bulldozer drives into the brick wall of the demolition sample (level 3) twice: the first hit breaks
# chunks loose and the tracker shows 12.5 % per loose chunk; the second completes the level. Two runs with the
# same seed write identical logs and state dumps.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
play() { # $1: label, $2: seconds
  "$bin" --headless --assets "$src/assets" --data-dir "$work/data-$1" --scene test/demolition \
    --input "$src/assets/scenes/test/demolition.input.json" --run-for "$2" --seed 5 \
    --log "$work/$1.log" --log-times --dump-state "$work/$1.json" > /dev/null
}

play first-hit 6
python3 - "$work/first-hit.json" <<'PY'
import json, sys
dump = json.load(open(sys.argv[1]))
loose, percent = 0, None
for scene in dump["scenes"]:
    for o in scene["objects"]:
        for c in o["components"]:
            if c["type"] == "FracturedChunk" and c["fields"]["IsDetachedChunk"]:
                loose += 1
            if c["type"] == "Text" and o["path"].endswith("Progress/Percent"):
                percent = c["fields"]["text"]
if not 0 < loose < 8:
    sys.exit(f"after the first hit {loose} chunks are loose; expected some, fewer than 8")
if percent is None or abs(float(percent.rstrip("%")) - 12.5 * loose) > 0.5:
    sys.exit(f"the tracker shows {percent} for {loose} loose chunks; expected {12.5 * loose}%")
print(f"first hit: {loose} chunks loose, tracker at {percent}")
PY
grep -q levelcomplete "$work/first-hit.log" && { echo "the level completed after one hit"; exit 1; }

for run in 1 2; do play "run$run" 13; done
grep -q " levelcomplete$" "$work/run1.log" || { echo "the level did not complete"; cat "$work/run1.log"; exit 1; }
cmp "$work/run1.log" "$work/run2.log" || { echo "logs differ between two runs"; diff "$work/run1.log" "$work/run2.log" | head; exit 1; }
cmp "$work/run1.json" "$work/run2.json" || { echo "state dumps differ between two runs"; exit 1; }
echo "demolition: level complete at $(grep ' levelcomplete$' "$work/run1.log" | cut -d' ' -f1) s, identical over two runs"
