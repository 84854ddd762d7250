#!/usr/bin/env bash
# A scripted window run (virtual display, else SDL's offscreen driver) records what was played with
# --record; the recording replays headless to the same state dump, frame times and seed included.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; shift; for f in "$@"; do echo "--- $f"; head -c 2000 "$f"; echo; done; exit 1; }

# Under a virtual display a real mouse also drags across the window while the script drives.
touches=0
window() {
  if command -v xvfb-run >/dev/null 2>&1 && command -v xauth >/dev/null 2>&1; then
    if command -v xdotool >/dev/null 2>&1; then touches=1; fi
    xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
      ALSOFT_DRIVERS=null "$0" "$@" & game=$!
      if command -v xdotool >/dev/null 2>&1; then
        sleep 2
        xdotool mousemove 400 300 mousedown 1 sleep 0.3 mousemove 500 320 sleep 0.3 mouseup 1 || true
      fi
      wait "$game"' "$bin" "$@"
  else
    SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "$bin" "$@"
  fi
}

window --assets "$src/assets" --data-dir "$work/window" --scene test/vehicle_trigger --seed 5 \
  --input "$src/assets/scenes/test/vehicle_trigger.input.json" --run-for 6 --record "$work/played.json" \
  --log "$work/window.log" --dump-state "$work/window.json" > /dev/null 2> "$work/window.err" \
  || fail "the window run failed" "$work/window.err"
[ -s "$work/played.json" ] || fail "no recording" "$work/window.err"
[ ! -e "$work/played.json.part" ] || fail "the recording was left half written"
python3 - "$work/played.json" "$touches" <<'PY' || fail "the recording is not a script of the run" "$work/played.json"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["seed"] == 5, r["seed"]
assert len(r["frames"]) > 60 and all(0 <= f <= 0.1 + 1e-6 for f in r["frames"])
axes = [e for e in r["events"] if "axis" in e]
assert len(axes) >= 5 and all("frame" in e for e in r["events"]), r["events"]
if sys.argv[2] == "1":
    assert any(e.get("pointer") == "down" for e in r["events"]) and any(e.get("pointer") == "up" for e in r["events"])
PY

ALSOFT_DRIVERS=null "$bin" --headless --assets "$src/assets" --data-dir "$work/replay" --scene test/vehicle_trigger \
  --input "$work/played.json" --log "$work/replay.log" --dump-state "$work/replay.json" > /dev/null 2> "$work/replay.err" \
  || fail "the replay failed" "$work/replay.err"
grep -q "gate: Truck entered" "$work/window.log" || fail "the truck never reached the gate in the window" "$work/window.log"
grep -q "gate: Truck entered" "$work/replay.log" || fail "the truck never reached the gate in the replay" "$work/replay.log"
cmp -s "$work/window.json" "$work/replay.json" || { diff "$work/window.json" "$work/replay.json" | head -20; fail "state dumps differ"; }
echo "record and replay: $(python3 -c "import json,sys; print(len(json.load(open(sys.argv[1]))['frames']))" "$work/played.json") frames replayed to the same dump"
